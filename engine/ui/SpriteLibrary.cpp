/*
 * Draws the UI's sprites from formulas held in code. Each recipe is a signed distance function
 * over a square from -1 to 1 with y pointing up, built from a few primitives joined by Union and
 * Cut; Rasterise samples it at the pixel centres and turns distance into alpha. The SpriteLibrary
 * constructor rasterises the recipes and then cuts the weapon outlines into pieces, which needs
 * those outlines stored first. Find searches the finished sprites, while Names builds the matching
 * list of names from the recipes without drawing anything.
 */
#include "engine/ui/SpriteLibrary.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <numbers>
#include <string>

namespace Engine
{
namespace
{
using glm::vec2;

// Signed distances in sprite units (the sprite spans [-1, 1] on both axes);
// negative inside.
float Circle(vec2 p, vec2 c, float r)
{
    return glm::length(p - c) - r;
}

// The half extents include the rounding: the box is shrunk by the radius and the distance is then
// reduced by it, so the radius should not exceed the smaller half extent. For half 0.98 and radius
// 0.97, the point (1, 0) gives d = (0.99, -0.01) and a distance of 0.99 - 0.97 = 0.02.
float Box(vec2 p, vec2 c, vec2 half, float radius = 0.0f)
{
    vec2 d = glm::abs(p - c) - half + vec2(radius);
    // The first term measures points outside the shrunken box, the second is the negative depth
    // for points inside it; one of the two is zero.
    return glm::length(glm::max(d, vec2(0.0f))) + std::min(std::max(d.x, d.y), 0.0f) - radius;
}

// A line with round ends that reach r beyond a and b. The two points must differ, because their
// squared distance is a divisor.
float Segment(vec2 p, vec2 a, vec2 b, float r)
{
    vec2 pa = p - a, ba = b - a;
    // The position of the nearest point along the line, clamped so that points past an end measure
    // to that end.
    float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
    return glm::length(pa - ba * h) - r;
}

// Takes the distance to the nearest edge line, not to the nearest corner, so outside a sharp
// corner the value is smaller than the true distance. The sign is still right, which is what sets
// the outline.
float Triangle(vec2 p, vec2 a, vec2 b, vec2 c)
{
    auto edge = [&](vec2 e0, vec2 e1)
    {
        // The cross product over the edge length is the distance from the edge's line, positive on
        // its left.
        vec2 e = e1 - e0, w = p - e0;
        return (e.x * w.y - e.y * w.x) / glm::length(e);
    };
    // Winding-independent: inside when all edge tests agree.
    float d0 = edge(a, b), d1 = edge(b, c), d2 = edge(c, a);
    bool ccw = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x) > 0.0f;
    // Corners given clockwise put the inside on the right of each edge, so the signs are flipped.
    // The heart's triangle is such a case: its cross product is 1.8 * -1.05 = -1.89.
    if (!ccw)
    {
        d0 = -d0;
        d1 = -d1;
        d2 = -d2;
    }
    return -std::min({d0, d1, d2});
}

// The nearer shape wins, so a point inside either one is inside the result.
float Union(float a, float b)
{
    return std::min(a, b);
}
// Removes b from a: negating b swaps its inside and outside, and a point must then be inside both.
// The order of the arguments matters.
float Cut(float a, float b)
{
    return std::max(a, -b);
}

using Shape = std::function<float(vec2)>;

// One sprite to generate: a square of size pixels a side, with the same border on all four sides.
struct Recipe
{
    // A view, so it must refer to text that outlives the recipe; the table uses string literals,
    // and Names hands these views out.
    std::string_view name;
    int size;
    float border; // pixels kept unstretched when sliced
    Shape shape;
};

// The table is built on the first call and shared by the constructor and Names, so both go through
// it in the same order. A new sprite needs only a new entry with a name of its own.
const std::vector<Recipe>& Recipes()
{
    static const std::vector<Recipe> recipes = {
        {"solid", 8, 0.0f,
         [](vec2 p) {
             // Larger than the sprite, so no pixel comes near an edge and all are fully opaque.
             return Box(p, {0, 0}, {1.5f, 1.5f});
         }},
        {"rounded", 64, 24.0f,
         [](vec2 p) {
             // The corner takes 0.02 of margin plus 0.7 of radius, 0.72 * 32 = 23 pixels, which
             // fits in the 24 pixel border and so is not stretched.
             return Box(p, {0, 0}, {0.98f, 0.98f}, 0.7f);
         }},
        {"pill", 64, 30.0f,
         [](vec2 p) {
             return Box(p, {0, 0}, {0.98f, 0.98f}, 0.97f);
         }},
        {"circle", 64, 0.0f,
         [](vec2 p) {
             return Circle(p, {0, 0}, 0.96f);
         }},
        {"ring", 64, 0.0f,
         [](vec2 p) {
             // The absolute value of a distance, less a half thickness, turns an outline into a
             // band: here from radius 0.74 to 0.96. Other recipes use the same step for rings and
             // frames.
             return std::abs(Circle(p, {0, 0}, 0.85f)) - 0.11f;
         }},
        {"bullet", 64, 0.0f,
         [](vec2 p)
         {
             float body = Box(p, {0, -0.3f}, {0.28f, 0.55f}, 0.05f);
             float tip = Circle(p, {0, 0.25f}, 0.28f);
             float nose = Triangle(p, {-0.28f, 0.25f}, {0.28f, 0.25f}, {0, 0.95f});
             return Union(body, Union(Union(tip, nose), Box(p, {0, -0.9f}, {0.33f, 0.07f})));
         }},
        {"key", 64, 0.0f,
         [](vec2 p)
         {
             // The smaller circle makes the hole in the bow. It is cut before the union so that it
             // cannot bite into the shaft.
             float bow = Cut(Circle(p, {-0.5f, 0.35f}, 0.42f), Circle(p, {-0.5f, 0.35f}, 0.18f));
             float shaft = Segment(p, {-0.2f, 0.05f}, {0.75f, -0.75f}, 0.1f);
             float bit1 = Segment(p, {0.45f, -0.5f}, {0.7f, -0.25f}, 0.09f);
             float bit2 = Segment(p, {0.62f, -0.66f}, {0.87f, -0.42f}, 0.09f);
             return Union(Union(bow, shaft), Union(bit1, bit2));
         }},
        {"skull", 64, 0.0f,
         [](vec2 p)
         {
             float head = Union(Circle(p, {0, 0.15f}, 0.75f), Box(p, {0, -0.6f}, {0.42f, 0.3f}, 0.1f));
             float eyes = Union(Circle(p, {-0.3f, 0.1f}, 0.2f), Circle(p, {0.3f, 0.1f}, 0.2f));
             float nose = Triangle(p, {-0.09f, -0.3f}, {0.09f, -0.3f}, {0, -0.12f});
             float teeth =
                 Union(Box(p, {-0.14f, -0.75f}, {0.035f, 0.14f}), Box(p, {0.14f, -0.75f}, {0.035f, 0.14f}));
             // Eyes, nose and teeth are transparent holes, so whatever lies behind the image shows
             // through them.
             return Cut(Cut(Cut(head, eyes), nose), teeth);
         }},
        {"coin", 64, 0.0f,
         [](vec2 p)
         {
             float disc = Circle(p, {0, 0}, 0.95f);
             float rim = std::abs(Circle(p, {0, 0}, 0.72f)) - 0.05f;
             float mark = Box(p, {0, 0}, {0.12f, 0.42f}, 0.05f);
             // The rim and the mark are cut out of the disc, not drawn on it, since a sprite has
             // only one colour.
             return Cut(disc, Union(rim, mark));
         }},
        {"heart", 64, 0.0f,
         [](vec2 p)
         {
             float lobes = Union(Circle(p, {-0.42f, 0.3f}, 0.5f), Circle(p, {0.42f, 0.3f}, 0.5f));
             return Union(lobes, Triangle(p, {-0.9f, 0.15f}, {0.9f, 0.15f}, {0, -0.9f}));
         }},
        {"star", 64, 0.0f,
         [](vec2 p)
         {
             // Starts farther away than any point of the sprite can be, so the first Union
             // replaces it.
             float d = 10.0f;
             for (int i = 0; i < 5; ++i)
             {
                 // The five tips are 72 degrees apart, starting from straight up at 90 degrees.
                 float a = std::numbers::pi_v<float> * (0.5f + 0.4f * static_cast<float>(i));
                 float b = a + std::numbers::pi_v<float> * 0.8f;
                 float c = a + std::numbers::pi_v<float> * 1.2f;
                 // Each triangle joins a tip to two inner points at 108 degrees on either side of
                 // it; 0.6283 is 36 degrees in radians. For the tip at 90 degrees they lie at 198
                 // and 342.
                 d = Union(d, Triangle(p, {0.95f * std::cos(a), 0.95f * std::sin(a)},
                                       {0.36f * std::cos(b - 0.6283f), 0.36f * std::sin(b - 0.6283f)},
                                       {0.36f * std::cos(c + 0.6283f), 0.36f * std::sin(c + 0.6283f)}));
             }
             // The circle fills the middle between the five triangles.
             return Union(d, Circle(p, {0, 0}, 0.38f));
         }},
        {"lock", 64, 0.0f,
         [](vec2 p)
         {
             float body = Box(p, {0, -0.35f}, {0.7f, 0.55f}, 0.12f);
             // The box covers y from -0.7 to 0.3 and so removes the lower half of the ring,
             // leaving an arch.
             float shackle =
                 Cut(std::abs(Circle(p, {0, 0.3f}, 0.45f)) - 0.12f, Box(p, {0, -0.2f}, {1, 0.5f}));
             return Cut(Union(body, shackle), Circle(p, {0, -0.3f}, 0.14f));
         }},
        {"sniper", 128, 0.0f,
         [](vec2 p)
         {
             float barrel = Box(p, {0.45f, 0.08f}, {0.55f, 0.035f});
             float body = Box(p, {-0.2f, 0.02f}, {0.35f, 0.1f}, 0.03f);
             float stock = Triangle(p, {-0.55f, 0.1f}, {-0.98f, 0.12f}, {-0.98f, -0.22f});
             float scope = Box(p, {-0.1f, 0.24f}, {0.26f, 0.07f}, 0.06f);
             float grip = Box(p, {-0.38f, -0.15f}, {0.06f, 0.14f}, 0.03f);
             return Union(Union(barrel, body), Union(Union(stock, scope), grip));
         }},
        {"rocket", 128, 0.0f,
         [](vec2 p)
         {
             float tube = Box(p, {0.0f, 0.1f}, {0.85f, 0.13f}, 0.05f);
             float head = Triangle(p, {0.8f, 0.3f}, {0.8f, -0.1f}, {1.0f, 0.1f});
             float grip = Box(p, {-0.1f, -0.15f}, {0.06f, 0.16f}, 0.03f);
             float sight = Box(p, {0.25f, 0.3f}, {0.1f, 0.07f}, 0.02f);
             return Union(Union(tube, head), Union(grip, sight));
         }},
        {"rifle", 128, 0.0f,
         [](vec2 p)
         {
             float barrel = Box(p, {0.55f, 0.1f}, {0.4f, 0.04f});
             float body = Box(p, {0.0f, 0.06f}, {0.3f, 0.13f}, 0.03f);
             float magazine = Box(p, {0.1f, -0.22f}, {0.08f, 0.2f}, 0.03f);
             float stock = Box(p, {-0.55f, 0.02f}, {0.28f, 0.1f}, 0.05f);
             float grip = Box(p, {-0.18f, -0.16f}, {0.06f, 0.13f}, 0.03f);
             return Union(Union(barrel, body), Union(Union(magazine, stock), grip));
         }},
        {"arrow_left", 64, 0.0f,
         [](vec2 p) {
             return Union(Segment(p, {-0.5f, 0}, {0.3f, 0.6f}, 0.14f),
                          Segment(p, {-0.5f, 0}, {0.3f, -0.6f}, 0.14f));
         }},
        {"arrow_right", 64, 0.0f,
         [](vec2 p) {
             return Union(Segment(p, {0.5f, 0}, {-0.3f, 0.6f}, 0.14f),
                          Segment(p, {0.5f, 0}, {-0.3f, -0.6f}, 0.14f));
         }},
        {"hit_arrow", 256, 0.0f,
         // A wedge at the top of a ring with a point on it: turned about its
         // centre, it shows where a shot came from.
         [](vec2 p)
         {
             // Swapping the usual arguments of atan2 measures the angle from straight up, growing
             // clockwise.
             const float fromUp = std::atan2(p.x, p.y);
             const float fall = std::clamp(1.0f - std::abs(fromUp) / 0.55f, 0.0f, 1.0f);
             // The band is 0.068 to either side of the radius at the top and thins out sideways.
             // Once fall drops below 0.15 the half thickness is negative, so the ring vanishes
             // there.
             float arc = std::abs(Circle(p, {0, 0}, 0.8f)) - (0.08f * fall - 0.012f);
             float point = Triangle(p, {-0.15f, 0.85f}, {0.15f, 0.85f}, {0, 0.99f});
             return Union(arc, point);
         }},
        {"hit_dot", 64, 0.0f,
         [](vec2 p) {
             return Union(Circle(p, {0, 0}, 0.32f), std::abs(Circle(p, {0, 0}, 0.78f)) - 0.12f);
         }},
        {"pause", 64, 0.0f,
         [](vec2 p) {
             return Union(Box(p, {-0.32f, 0}, {0.16f, 0.7f}, 0.06f),
                          Box(p, {0.32f, 0}, {0.16f, 0.7f}, 0.06f));
         }},
        {"close", 64, 0.0f,
         [](vec2 p)
         {
             return Union(Segment(p, {-0.6f, -0.6f}, {0.6f, 0.6f}, 0.14f),
                          Segment(p, {-0.6f, 0.6f}, {0.6f, -0.6f}, 0.14f));
         }},
        {"check", 64, 0.0f,
         [](vec2 p)
         {
             return Union(Segment(p, {-0.65f, 0.0f}, {-0.2f, -0.5f}, 0.14f),
                          Segment(p, {-0.2f, -0.5f}, {0.7f, 0.55f}, 0.14f));
         }},
        {"play", 64, 0.0f,
         [](vec2 p) {
             // Subtracting 0.04 moves the three edges outwards; the corners stay sharp because
             // Triangle measures to edge lines.
             return Triangle(p, {-0.5f, 0.7f}, {-0.5f, -0.7f}, {0.75f, 0.0f}) - 0.04f;
         }},
        {"gear", 64, 0.0f,
         [](vec2 p)
         {
             float d = Circle(p, {0, 0}, 0.62f);
             for (int i = 0; i < 8; ++i)
             {
                 float a = std::numbers::pi_v<float> * 0.25f * static_cast<float>(i);
                 // Spokes at 45 degree steps reach 0.85 + 0.13 = 0.98 with their round ends; the
                 // part beyond the 0.62 disc shows as teeth.
                 d = Union(d, Segment(p, {0, 0}, {0.85f * std::cos(a), 0.85f * std::sin(a)}, 0.13f));
             }
             return Cut(d, Circle(p, {0, 0}, 0.25f));
         }},
        // Menu pictures: the switch knob's two states, a hollow tab and a
        // highlight frame (both sliced), the boss preview and the locations.
        {"knob_on", 64, 0.0f,
         [](vec2 p)
         {
             return Cut(Circle(p, {0, 0}, 0.96f), Union(Segment(p, {-0.4f, 0.0f}, {-0.12f, -0.3f}, 0.1f),
                                                        Segment(p, {-0.12f, -0.3f}, {0.42f, 0.32f}, 0.1f)));
         }},
        {"knob_off", 64, 0.0f,
         [](vec2 p) {
             return Cut(Circle(p, {0, 0}, 0.96f), Box(p, {0, 0}, {0.4f, 0.1f}, 0.08f));
         }},
        {"pill_outline", 64, 30.0f,
         [](vec2 p) {
             return std::abs(Box(p, {0, 0}, {0.9f, 0.9f}, 0.89f)) - 0.08f;
         }},
        {"frame", 64, 24.0f,
         [](vec2 p) {
             // The band's outer corner takes 0.02 of margin plus 0.7 of radius, 23 pixels, again
             // inside the 24 pixel border.
             return std::abs(Box(p, {0, 0}, {0.9f, 0.9f}, 0.62f)) - 0.08f;
         }},
        {"boss", 64, 0.0f,
         [](vec2 p)
         {
             float band = Box(p, {0, -0.45f}, {0.75f, 0.15f}, 0.05f);
             float crown = Triangle(p, {-0.75f, -0.35f}, {0.75f, -0.35f}, {0.0f, 0.55f});
             crown = Union(crown, Triangle(p, {-0.75f, -0.35f}, {-0.2f, -0.35f}, {-0.72f, 0.6f}));
             crown = Union(crown, Triangle(p, {0.2f, -0.35f}, {0.75f, -0.35f}, {0.72f, 0.6f}));
             float jewels = Union(Circle(p, {0.0f, 0.62f}, 0.1f),
                                  Union(Circle(p, {-0.72f, 0.68f}, 0.09f), Circle(p, {0.72f, 0.68f}, 0.09f)));
             return Cut(Union(Union(band, crown), jewels), Circle(p, {0.0f, -0.45f}, 0.07f));
         }},
        {"city", 64, 0.0f,
         [](vec2 p)
         {
             // The four towers have different heights but share a base line at y = -0.85.
             float d = Box(p, {-0.6f, -0.35f}, {0.22f, 0.5f});
             d = Union(d, Box(p, {-0.15f, -0.1f}, {0.2f, 0.75f}));
             d = Union(d, Box(p, {0.3f, -0.45f}, {0.2f, 0.4f}));
             d = Union(d, Box(p, {0.72f, -0.25f}, {0.18f, 0.6f}));
             float windows = 10.0f;
             for (int i = 0; i < 4; ++i)
                 windows =
                     Union(windows, Box(p, {-0.15f, 0.45f - 0.3f * static_cast<float>(i)}, {0.08f, 0.06f}));
             return Cut(d, windows);
         }},
        {"desert", 64, 0.0f,
         [](vec2 p)
         {
             float sun = Circle(p, {0.35f, 0.35f}, 0.3f);
             float dune = Circle(p, {-0.35f, -1.35f}, 1.0f);
             dune = Union(dune, Circle(p, {0.6f, -1.5f}, 1.0f));
             // The box removes everything below y = -0.9, which gives the dunes a flat foot.
             return Union(sun, Cut(dune, Box(p, {0, -1.9f}, {2.0f, 1.0f})));
         }},
        {"harbour", 64, 0.0f,
         [](vec2 p)
         {
             float ring = std::abs(Circle(p, {0, 0.62f}, 0.16f)) - 0.06f;
             float shaft = Box(p, {0, -0.05f}, {0.07f, 0.6f});
             float bar = Box(p, {0, 0.3f}, {0.35f, 0.06f}, 0.04f);
             // Here the box removes the upper half of the ring, above y = -0.15, and leaves the
             // curved arms.
             float hook =
                 Cut(std::abs(Circle(p, {0, -0.15f}, 0.6f)) - 0.07f, Box(p, {0, 0.3f}, {1.0f, 0.45f}));
             return Union(Union(ring, shaft), Union(bar, hook));
         }},
        {"snowflake", 64, 0.0f,
         [](vec2 p)
         {
             float d = 10.0f;
             for (int i = 0; i < 3; ++i)
             {
                 // Three full lines at 60 degree steps make the six arms.
                 float a = std::numbers::pi_v<float> / 3.0f * static_cast<float>(i);
                 vec2 dir{std::cos(a), std::sin(a)};
                 d = Union(d, Segment(p, -dir * 0.85f, dir * 0.85f, 0.07f));
                 for (float side : {-1.0f, 1.0f})
                 {
                     // The side picks one end of the line; two twigs start at 0.55 along that arm
                     // and lean outwards at 45 degrees.
                     vec2 tip = dir * 0.55f * side;
                     vec2 n{-dir.y, dir.x};
                     d = Union(d, Segment(p, tip, tip + (dir * side * 0.2f + n * 0.2f), 0.05f));
                     d = Union(d, Segment(p, tip, tip + (dir * side * 0.2f - n * 0.2f), 0.05f));
                 }
             }
             return d;
         }},
        {"reticle", 256, 0.0f,
         [](vec2 p)
         {
             float ring = std::abs(Circle(p, {0, 0}, 0.9f)) - 0.012f;
             // The bars run from 0.12 to 0.88 on each side, leaving a gap in the middle for the
             // dot. A half thickness of 0.006 is about 1.5 pixels in full at size 256; a smaller
             // sprite would fade such lines.
             float h = Union(Box(p, {-0.5f, 0}, {0.38f, 0.006f}), Box(p, {0.5f, 0}, {0.38f, 0.006f}));
             float v = Union(Box(p, {0, -0.5f}, {0.006f, 0.38f}), Box(p, {0, 0.5f}, {0.006f, 0.38f}));
             float dot = Circle(p, {0, 0}, 0.018f);
             float ticks = 10.0f;
             for (int i = 1; i <= 3; ++i)
                 ticks = Union(ticks, Box(p, {0, -0.12f * static_cast<float>(i)}, {0.04f, 0.004f}));
             return Union(Union(ring, Union(h, v)), Union(dot, ticks));
         }},
        {"scope", 256, 0.0f,
         // The dark mask around the lens: opaque outside the circle.
         [](vec2 p) {
             // The negated circle swaps inside and outside, so the lens is the transparent part.
             return -Circle(p, {0, 0}, 0.98f);
         }},
    };
    return recipes;
}

std::unique_ptr<Sprite> Rasterise(const Recipe& r)
{
    auto sprite = std::make_unique<Sprite>();
    sprite->name = std::string(r.name);
    sprite->width = sprite->height = r.size;
    // All channels start at 255 and only alpha is written below, so the edges fade without
    // changing colour.
    sprite->rgba.assign(static_cast<std::size_t>(r.size) * r.size * 4, 255);
    sprite->border = glm::vec4(r.border);
    // The width of one pixel in sprite units: 2 / 64 = 0.03125 for size 64.
    const float pixel = 2.0f / static_cast<float>(r.size);
    for (int y = 0; y < r.size; ++y)
        for (int x = 0; x < r.size; ++x)
        {
            // Adding 0.5 samples the pixel's centre. At size 64 the columns run from -0.984 to
            // 0.984, so the picture is symmetrical, and row 0 is the bottom.
            vec2 p{(static_cast<float>(x) + 0.5f) * pixel - 1.0f,
                   (static_cast<float>(y) + 0.5f) * pixel - 1.0f};
            float d = r.shape(p);
            // One pixel of anti-aliasing across the edge.
            float coverage = std::clamp(0.5f - d / pixel, 0.0f, 1.0f);
            // A centre exactly on the outline has d = 0, coverage 0.5 and alpha 128; half a pixel
            // further in it is 255, half a pixel out 0.
            sprite->rgba[(static_cast<std::size_t>(y) * r.size + x) * 4 + 3] =
                static_cast<std::uint8_t>(std::lround(coverage * 255.0f));
        }
    return sprite;
}

// The weapon silhouettes that are also won piece by piece.
constexpr std::string_view CutOutlines[] = {"sniper", "rocket", "rifle"};

// Which piece a pixel of a cut outline belongs to: slanted bands across the
// weapon, so the pieces look broken off rather than sliced. Every pixel
// belongs to exactly one piece.
int PieceAt(int x, int y, int size, int pieces)
{
    const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(size);
    const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(size) - 0.5f;
    // The slant moves the bands by up to 0.09 either way, so the sum can leave 0 to 1. With four
    // pieces, the bottom left pixel of a 128 sprite gives about -0.34 and floors to -1; the clamp
    // puts it in piece 0.
    const int piece = static_cast<int>(std::floor((u + 0.18f * v) * static_cast<float>(pieces)));
    return std::clamp(piece, 0, pieces - 1);
}

// One piece of an outline: the outline's own pixels inside the piece's band,
// nothing outside, so the pieces laid over each other give back the outline
// exactly.
std::unique_ptr<Sprite> CutPiece(const Sprite& outline, int piece, int pieces)
{
    // Copies the whole outline, so the piece keeps its size and lines up with the others.
    auto sprite = std::make_unique<Sprite>(outline);
    sprite->name = std::string(outline.name) + "_part_" + std::to_string(piece);
    for (int y = 0; y < outline.height; ++y)
        for (int x = 0; x < outline.width; ++x)
            if (PieceAt(x, y, outline.width, pieces) != piece)
                sprite->rgba[(static_cast<std::size_t>(y) * outline.width + x) * 4 + 3] = 0;
    return sprite;
}
} // namespace

SpriteLibrary::SpriteLibrary()
{
    for (const Recipe& r : Recipes())
        _sprites.push_back(Rasterise(r));
    for (std::string_view name : CutOutlines)
    {
        // Each name in CutOutlines must also be a recipe, because the result is used without a
        // null check. The pointer stays valid while pieces are added, since the list holds
        // pointers to the sprites and growing it does not move them.
        const Sprite* outline = Find(name);
        for (int piece = 0; piece < WeaponPieces; ++piece)
            _sprites.push_back(CutPiece(*outline, piece, WeaponPieces));
    }
}

// Goes through the sprites in order, so the first match wins, and an unknown name gives nullptr.
// The library keeps ownership of the sprite.
const Sprite* SpriteLibrary::Find(std::string_view name) const
{
    for (const auto& s : _sprites)
        if (s->name == name)
            return s.get();
    return nullptr;
}

const std::vector<std::string_view>& SpriteLibrary::Names()
{
    static const std::vector<std::string_view> names = []
    {
        std::vector<std::string_view> n;
        for (const Recipe& r : Recipes())
            n.push_back(r.name);
        // Static, because the returned list holds views into these strings and they must outlive
        // the lambda.
        static std::vector<std::string> pieces;
        for (std::string_view name : CutOutlines)
            for (int piece = 0; piece < WeaponPieces; ++piece)
                pieces.push_back(std::string(name) + "_part_" + std::to_string(piece));
        // Views are taken only once all the strings are in place; a vector that grows moves its
        // strings, and a view of a short one would then dangle.
        for (const std::string& piece : pieces)
            n.push_back(piece);
        return n;
    }();
    return names;
}
} // namespace Engine
