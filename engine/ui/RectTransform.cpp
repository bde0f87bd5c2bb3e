/*
 * Computes where a UI rectangle lies on the screen from its anchors, pivot, offset, scale and
 * rotation. ComputeFrame does the work by recursing through the parent rectangles up to a canvas,
 * and the public queries all derive their answers from its Frame. A Frame keeps the upright layout
 * apart from the accumulated turn, so layout stays axis-aligned and the turn is applied only when
 * points are mapped to or from the screen.
 */
#include "engine/ui/RectTransform.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>

namespace Engine
{
void RectTransform::Stretch()
{
    anchorMin = {0.0f, 0.0f};
    anchorMax = {1.0f, 1.0f};
    anchoredPosition = {0.0f, 0.0f};
    sizeDelta = {0.0f, 0.0f};
}

// The walk does not stop at the first match, so with nested canvases the outermost one is
// returned.
Canvas* RectTransform::GetCanvas() const
{
    Canvas* found = nullptr;
    for (const Transform* t = &GetTransform(); t; t = t->GetParent())
        if (Canvas* c = t->GetSceneObject().GetComponent<Canvas>())
            found = c;
    return found;
}

void RectTransform::OnCreate()
{
    if (Canvas* canvas = GetSceneObject().GetComponent<Canvas>())
        _ownCanvas = canvas;
}

void RectTransform::RefreshParentLinks() const
{
    const Transform* p = GetTransform().GetParent();
    // A null _linkedParent can mean "no parent" or "never looked up"; _linksValid tells them
    // apart.
    if (_linksValid && p == _linkedParent)
        return;
    _linkedParent = p;
    _linksValid = true;
    _parentRect = p ? p->GetSceneObject().GetComponent<RectTransform>() : nullptr;
    _parentCanvas = p ? p->GetSceneObject().GetComponent<Canvas>() : nullptr;
}

RectTransform::Frame RectTransform::ComputeFrame() const
{
    const glm::vec3 s3 = GetTransform().GetLocalScale();
    const glm::vec2 ownScale{s3.x, s3.y};
    RefreshParentLinks();
    const RectTransform* parentRect = _parentRect.Get();

    // A canvas object is the root: it covers the whole screen.
    if (const Canvas* canvas = _ownCanvas.Get(); canvas && !parentRect)
        return {canvas->GetScreenRect(), canvas->ScaleFactor()};

    // With neither a parent rectangle nor a parent canvas, layout falls back to a default Rect at
    // scale 1.
    Frame parent{Rect{}, 1.0f};
    if (parentRect)
        parent = parentRect->ComputeFrame();
    else if (const Canvas* c = _parentCanvas.Get())
        parent = {c->GetScreenRect(), c->ScaleFactor()};

    const glm::vec2 parentSize = parent.rect.Size();
    const glm::vec2 cornerMin = parent.rect.Min() + parentSize * anchorMin;
    const glm::vec2 cornerMax = parent.rect.Min() + parentSize * anchorMax;
    // Example: in a 1920 x 1080 parent at scale 2, centred anchors and pivot, sizeDelta 100 and an
    // x offset of 10 give a size of 200 and a pivot point of (980, 540), so x runs from 880 to
    // 1080.
    const glm::vec2 size = (cornerMax - cornerMin) + sizeDelta * parent.scale;
    const glm::vec2 pivotPoint =
        cornerMin + (cornerMax - cornerMin) * pivot + anchoredPosition * parent.scale;

    const glm::vec2 scaledSize = size * ownScale;
    Rect rect = Rect::FromMinMax(pivotPoint - scaledSize * pivot,
                                 pivotPoint + scaledSize * (glm::vec2(1.0f) - pivot));
    // Only a uniform scale carries into the children's units; a squash (a
    // punch on one axis) is visible on this rectangle's own children through
    // the parent rectangle they anchor to.
    const float chainScale = parent.scale * (ownScale.x + ownScale.y) * 0.5f;
    // Starts from the parent's turn, so an unturned child of a turned parent is still drawn and
    // hit turned.
    Frame frame{rect, chainScale, parent.toScreen, parent.rotated};
    if (const float degrees = GetRotation(); degrees != 0.0f)
    {
        // About the pivot: move it to the origin, turn, move it back.
        const float c = std::cos(glm::radians(degrees)), s = std::sin(glm::radians(degrees));
        // glm takes the values column by column; the third column is the shift that keeps the
        // pivot fixed. For 90 degrees about (100, 50) it is (150, -50), and (110, 50) lands on
        // (100, 60).
        const glm::mat3 turn{c,
                             s,
                             0.0f,
                             -s,
                             c,
                             0.0f,
                             pivotPoint.x - c * pivotPoint.x + s * pivotPoint.y,
                             pivotPoint.y - s * pivotPoint.x - c * pivotPoint.y,
                             1.0f};
        // The own turn applies first, in upright layout coordinates, then the parent's. The other
        // order would turn about the wrong point.
        frame.toScreen = parent.toScreen * turn;
        frame.rotated = true;
    }
    return frame;
}

float RectTransform::GetRotation() const
{
    const glm::quat q = GetTransform().GetLocalRotation();
    // Returns exactly zero for an unturned object, which keeps ComputeFrame on its path without
    // matrices.
    if (q.x == 0.0f && q.y == 0.0f && q.z == 0.0f)
        return 0.0f;
    // Where the turn carries the rectangle's x axis, seen on the screen plane.
    const glm::vec3 x = q * glm::vec3(1.0f, 0.0f, 0.0f);
    return glm::degrees(std::atan2(x.y, x.x));
}

// Replaces the whole local rotation, so any tilt about x or y is lost. GetRotation reads the angle
// back within -180 to 180: 270 comes back as about -90.
void RectTransform::SetRotation(float degrees)
{
    GetTransform().SetLocalRotation(glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 0.0f, 1.0f)));
}

glm::vec2 RectTransform::Placement::ToScreen(glm::vec2 point) const
{
    return rotated ? glm::vec2(toScreen * glm::vec3(point, 1.0f)) : point;
}

RectTransform::Placement RectTransform::GetPlacement() const
{
    const Frame f = ComputeFrame();
    return {f.rect, f.toScreen, f.rotated};
}

bool RectTransform::ContainsScreenPoint(glm::vec2 screenPoint) const
{
    const Frame f = ComputeFrame();
    if (!f.rotated)
        return f.rect.Contains(screenPoint);
    // Takes the point back into the upright layout instead of turning the rectangle. The map holds
    // only turns and shifts, so it can be inverted.
    return f.rect.Contains(glm::vec2(glm::inverse(f.toScreen) * glm::vec3(screenPoint, 1.0f)));
}

Rect RectTransform::GetScreenRect() const
{
    const Frame f = ComputeFrame();
    if (!f.rotated)
        return f.rect;
    const Placement placed{f.rect, f.toScreen, true};
    const glm::vec2 corners[4] = {
        placed.ToScreen(f.rect.Min()), placed.ToScreen({f.rect.Max().x, f.rect.Min().y}),
        placed.ToScreen(f.rect.Max()), placed.ToScreen({f.rect.Min().x, f.rect.Max().y})};
    // The bounds grow with the turn: a 100 x 100 square at 45 degrees spans about 141 each way.
    glm::vec2 lo = corners[0], hi = corners[0];
    for (const glm::vec2& corner : corners)
    {
        lo = glm::min(lo, corner);
        hi = glm::max(hi, corner);
    }
    return Rect::FromMinMax(lo, hi);
}

Rect RectTransform::GetCanvasRect() const
{
    const Frame f = ComputeFrame();
    const Canvas* canvas = GetCanvas();
    // Canvas units of the upright layout: a turn does not move the anchors.
    const float scale = canvas ? canvas->ScaleFactor() : 1.0f;
    // Divides by the canvas factor alone, so scales set on the objects remain in the result.
    return Rect::FromMinMax(f.rect.Min() / scale, f.rect.Max() / scale);
}

glm::vec2 RectTransform::GetLocalSize() const
{
    const Frame f = ComputeFrame();
    const glm::vec3 s = GetTransform().GetLocalScale();
    // Takes the object's own average scale back out of the chain. With scale (2, 1) in a parent at
    // 2, a 100 x 100 rectangle covers 400 x 200 pixels and f.scale is 3; 3 / 1.5 = 2, and both
    // axes come back to 100. Zero divisors become 1, so a fully shrunken object reports size 0 and
    // not NaN.
    const float scale = f.scale / ((s.x + s.y) * 0.5f == 0.0f ? 1.0f : (s.x + s.y) * 0.5f);
    return f.rect.Size() / glm::vec2(s.x == 0.0f ? 1.0f : s.x, s.y == 0.0f ? 1.0f : s.y) /
           (scale == 0.0f ? 1.0f : scale);
}
} // namespace Engine
