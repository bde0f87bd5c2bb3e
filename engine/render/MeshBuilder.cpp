/*
 * Builds each shape as a plain list of corner positions, three per triangle, with no indices and
 * no shared state. Build picks a shape function by kind; round shapes sweep a profile through
 * AddLathe, boxy ones go through AddBox, and both end in Quad, which appends the triangles. The
 * segment and ring counts are fixed, so a kind gives the same list on each call.
 */
#include "engine/render/MeshBuilder.h"

#include <cmath>
#include <numbers>

namespace Engine
{
namespace
{
using glm::vec3;
using Tris = std::vector<vec3>;

// Takes the corners in order around the edge and splits along a-c, so 4 corners become 6 vertices.
// Corners given crosswise would fold the face.
void Quad(Tris& t, vec3 a, vec3 b, vec3 c, vec3 d)
{
    // Counter-clockwise seen from outside in a left-handed space means
    // clockwise winding here; the renderer does not cull, so only the order
    // of the two triangles matters for consistency.
    t.insert(t.end(), {a, b, c, a, c, d});
}

// c is the centre and h the half extents. Corners 0 to 3 lie at -z, and adding 4 gives the same
// corner at +z.
void AddBox(Tris& t, vec3 c, vec3 h)
{
    const vec3 p[8] = {c + vec3(-h.x, -h.y, -h.z), c + vec3(h.x, -h.y, -h.z), c + vec3(h.x, h.y, -h.z),
                       c + vec3(-h.x, h.y, -h.z),  c + vec3(-h.x, -h.y, h.z), c + vec3(h.x, -h.y, h.z),
                       c + vec3(h.x, h.y, h.z),    c + vec3(-h.x, h.y, h.z)};
    Quad(t, p[0], p[1], p[2], p[3]); // back
    Quad(t, p[5], p[4], p[7], p[6]); // front
    Quad(t, p[4], p[0], p[3], p[7]); // left
    Quad(t, p[1], p[5], p[6], p[2]); // right
    Quad(t, p[3], p[2], p[6], p[7]); // top
    Quad(t, p[4], p[5], p[1], p[0]); // bottom
}

// A surface of revolution around y from a profile of (radius, height) pairs.
void AddLathe(Tris& t, const std::vector<std::pair<float, float>>& profile, int segments,
              vec3 offset = vec3(0.0f))
{
    const float step = 2.0f * std::numbers::pi_v<float> / static_cast<float>(segments);
    for (int s = 0; s < segments; ++s)
    {
        const float a0 = step * static_cast<float>(s), a1 = a0 + step;
        // Writing i + 1 < size keeps an empty or one-point profile from producing anything. Where
        // a radius is 0 two corners meet, so one of the quad's triangles has no area but still
        // counts: a sphere has 12 * 8 * 6 = 576 vertices.
        for (std::size_t i = 0; i + 1 < profile.size(); ++i)
        {
            auto [r0, y0] = profile[i];
            auto [r1, y1] = profile[i + 1];
            vec3 p00{r0 * std::cos(a0), y0, r0 * std::sin(a0)};
            vec3 p01{r0 * std::cos(a1), y0, r0 * std::sin(a1)};
            vec3 p10{r1 * std::cos(a0), y1, r1 * std::sin(a0)};
            vec3 p11{r1 * std::cos(a1), y1, r1 * std::sin(a1)};
            Quad(t, p00 + offset, p01 + offset, p11 + offset, p10 + offset);
        }
    }
}

std::vector<std::pair<float, float>> SphereProfile(float radius, float centreY, int rings, bool lower,
                                                   bool upper)
{
    // Angles run from -90 degrees at the bottom pole to 90 at the top, and a missing half starts
    // or stops at the equator. The result has rings + 1 points, so rings must be above 0: 4 rings
    // of a lower half give -90, -67.5, -45, -22.5 and 0.
    std::vector<std::pair<float, float>> p;
    const float half = std::numbers::pi_v<float> * 0.5f;
    const float from = lower ? -half : 0.0f;
    const float to = upper ? half : 0.0f;
    for (int i = 0; i <= rings; ++i)
    {
        const float a = from + (to - from) * static_cast<float>(i) / static_cast<float>(rings);
        p.emplace_back(radius * std::cos(a), centreY + radius * std::sin(a));
    }
    return p;
}

Tris Sphere()
{
    Tris t;
    AddLathe(t, SphereProfile(0.5f, 0.0f, 8, true, true), 12);
    return t;
}

Tris Capsule()
{
    Tris t;
    auto p = SphereProfile(0.5f, -0.5f, 4, true, false);
    auto top = SphereProfile(0.5f, 0.5f, 4, false, true);
    // The lower arc ends at (0.5, -0.5) and the upper starts at (0.5, 0.5), so the span between
    // them becomes the straight side wall.
    p.insert(p.end(), top.begin(), top.end());
    AddLathe(t, p, 10);
    return t;
}

Tris Cylinder()
{
    Tris t;
    // Starting and ending at radius 0 closes the shape with flat caps.
    AddLathe(t, {{0.0f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {0.0f, 0.5f}}, 12);
    return t;
}

Tris Cone()
{
    Tris t;
    AddLathe(t, {{0.0f, -0.5f}, {0.5f, -0.5f}, {0.0f, 0.5f}}, 12);
    return t;
}

Tris Barrel()
{
    Tris t;
    AddLathe(t,
             {{0.0f, -0.5f},
              {0.42f, -0.5f},
              {0.47f, -0.35f},
              {0.5f, -0.1f},
              {0.5f, 0.1f},
              {0.47f, 0.35f},
              {0.42f, 0.5f},
              {0.0f, 0.5f}},
             10);
    return t;
}

// Body, cabin and four wheels in a 1 x 1 x 1 box: width x, height y, length z.
Tris Car()
{
    Tris t;
    AddBox(t, {0.0f, -0.1f, 0.0f}, {0.5f, 0.18f, 0.5f});
    // The cabin's underside, 0.25 - 0.17 = 0.08, meets the body's top, -0.1 + 0.18.
    AddBox(t, {0.0f, 0.25f, -0.05f}, {0.42f, 0.17f, 0.25f});
    const float wheelY = -0.3f;
    for (float x : {-0.45f, 0.45f})
        for (float z : {-0.32f, 0.32f})
        {
            // Wheels are short cylinders turned onto the x axis.
            Tris w;
            AddLathe(w, {{0.0f, -0.06f}, {0.16f, -0.06f}, {0.16f, 0.06f}, {0.0f, 0.06f}}, 8);
            // Swapping x and y lays the axle along x. The wheel centre is at y = -0.3 + 0.1 =
            // -0.2, so with radius 0.16 it reaches down to -0.36, below the body's underside at
            // -0.28.
            for (vec3& v : w)
                t.push_back(vec3(v.y + x, v.x + wheelY + 0.1f, v.z + z));
        }
    return t;
}

Tris Plane()
{
    Tris t;
    Quad(t, {-0.5f, 0.0f, -0.5f}, {-0.5f, 0.0f, 0.5f}, {0.5f, 0.0f, 0.5f}, {0.5f, 0.0f, -0.5f});
    return t;
}

Tris QuadXY()
{
    Tris t;
    Quad(t, {-0.5f, -0.5f, 0.0f}, {0.5f, -0.5f, 0.0f}, {0.5f, 0.5f, 0.0f}, {-0.5f, 0.5f, 0.0f});
    return t;
}
} // namespace

std::vector<glm::vec3> MeshBuilder::Build(MeshKind kind)
{
    switch (kind)
    {
    case MeshKind::Box:
    {
        Tris t;
        AddBox(t, vec3(0.0f), vec3(0.5f));
        return t;
    }
    case MeshKind::Sphere:
        return Sphere();
    case MeshKind::Capsule:
        return Capsule();
    case MeshKind::Cylinder:
        return Cylinder();
    case MeshKind::Plane:
        return Plane();
    case MeshKind::Cone:
        return Cone();
    case MeshKind::Car:
        return Car();
    case MeshKind::Barrel:
        return Barrel();
    case MeshKind::Quad:
        return QuadXY();
    }
    // Reached only by a value outside the enum, which yields an empty list.
    return {};
}
} // namespace Engine
