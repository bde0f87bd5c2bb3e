/*
 * Turns a curve into evenly spaced vertices and answers queries on the resulting polyline. The
 * constructor samples the curve finely, measures it and walks the samples to place the vertices;
 * AssignTransformed instead takes them from another path. Both finish by rebuilding distances and
 * tangents, which must match the points one for one. A distance query first maps its input onto
 * the path with ResolveDistance, then PlaceAt finds the span and the blend within it. Time queries
 * scale by the length and take the same route, while closest-point queries share one search over
 * the spans.
 */
#include "engine/path/VertexPath.h"

#include "engine/core/Log.h"
#include "engine/core/Math.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

namespace Engine
{
namespace
{
// Dense enough that the polyline under the vertices follows the curve closely.
constexpr int SamplesPerSpacing = 10;
// Bounds the work on one segment, however long it is or however fine the spacing.
constexpr int MaxSamplesPerSegment = 10000;
constexpr float MinSpacing = 0.001f;
constexpr int MaxVertices = 100000;

// The curve as a fine polyline with running lengths.
struct DenseCurve
{
    std::vector<glm::vec3> points;
    std::vector<float> distances;
};

// Needs at least one anchor, since the first one seeds both lists. The lists stay the same length,
// and each distance is the running length up to the point of the same index.
DenseCurve Sample(const BezierPath& curve, float spacing)
{
    DenseCurve dense;
    dense.points.push_back(curve.Anchors().front());
    dense.distances.push_back(0.0f);
    for (int s = 0; s < curve.NumSegments(); ++s)
    {
        glm::vec3 p[4];
        curve.GetSegment(s, p);
        const float netLength =
            glm::length(p[1] - p[0]) + glm::length(p[2] - p[1]) + glm::length(p[3] - p[2]);
        // A cubic is no shorter than its chord and no longer than its control net, so their mean
        // is a fair guess. A net of 12 and a chord of 10 give 11, which at a spacing of 0.25 asks
        // for 440 samples.
        const float estimate = (netLength + glm::length(p[3] - p[0])) * 0.5f;
        const int samples = std::clamp(static_cast<int>(std::ceil(estimate / spacing * SamplesPerSpacing)), 8,
                                       MaxSamplesPerSegment);
        // Starts at 1 because the segment's first point is already in the list, as the last point
        // of the segment before or as the first anchor.
        for (int i = 1; i <= samples; ++i)
        {
            const glm::vec3 point = curve.Evaluate(s, static_cast<float>(i) / static_cast<float>(samples));
            dense.distances.push_back(dense.distances.back() + glm::length(point - dense.points.back()));
            dense.points.push_back(point);
        }
    }
    return dense;
}
} // namespace

VertexPath::VertexPath(const BezierPath& curve, float spacing, glm::vec3 up)
    : _up(up), _closed(curve.IsClosed())
{
    // Without anchors the path stays empty with length 0, a state the queries check for.
    if (curve.Anchors().empty())
        return;
    // Written as a negation so that NaN, which fails every comparison, is replaced too, along with
    // zero and negative spacing.
    if (!(spacing >= MinSpacing))
    {
        Log::Warning("VertexPath: vertex spacing {} is too small; using {}", spacing, MinSpacing);
        spacing = MinSpacing;
    }
    const DenseCurve dense = Sample(curve, spacing);
    const float total = dense.distances.back();
    // Widens the spacing rather than cutting the path short: a length of 200 at 0.001 would need
    // 200000 steps, so the spacing becomes 0.002.
    if (total / spacing > static_cast<float>(MaxVertices))
    {
        const float wider = total / static_cast<float>(MaxVertices);
        Log::Warning("VertexPath: spacing {} gives more than {} vertices over {}; using {}", spacing,
                     MaxVertices, total, wider);
        spacing = wider;
    }
    // Rounding to whole steps makes the spacing even right up to the end: a length of 10 at 0.3
    // gives 33 steps of about 0.303. At least one step keeps both ends of a very short path.
    const int steps = std::max(1, static_cast<int>(std::lround(total / spacing)));
    // All samples coincide, so a single vertex stands for the path; the loop below needs a
    // positive length and at least two samples.
    if (total <= 0.0f)
    {
        _points.push_back(dense.points.front());
        RebuildDistances();
        RebuildTangents();
        return;
    }
    _points.reserve(static_cast<std::size_t>(steps) + 1);
    std::size_t j = 0;
    for (int k = 0; k <= steps; ++k)
    {
        const float wanted = total * static_cast<float>(k) / static_cast<float>(steps);
        // The wanted distance only grows, so j never has to go back and one pass over the samples
        // serves all vertices. Stopping at the last but one sample keeps j + 1 valid.
        while (j + 2 < dense.distances.size() && dense.distances[j + 1] < wanted)
            ++j;
        const float span = dense.distances[j + 1] - dense.distances[j];
        const float t = span > 0.0f ? std::clamp((wanted - dense.distances[j]) / span, 0.0f, 1.0f) : 0.0f;
        _points.push_back(glm::mix(dense.points[j], dense.points[j + 1], t));
    }
    _points.back() = dense.points.back(); // end exactly on the last anchor
    RebuildDistances();
    RebuildTangents();
}

void VertexPath::AssignTransformed(const VertexPath& source, const glm::mat4& matrix)
{
    _points.resize(source._points.size());
    for (std::size_t i = 0; i < _points.size(); ++i)
        _points[i] = glm::vec3(matrix * glm::vec4(source._points[i], 1.0f));
    // With w = 0 the up vector is turned and scaled but not moved by the translation.
    _up = Math::SafeNormalize(glm::vec3(matrix * glm::vec4(source._up, 0.0f)));
    _closed = source._closed;
    // Lengths cannot be copied from the source, because the matrix may scale them, and unevenly by
    // direction.
    RebuildDistances();
    RebuildTangents();
}

void VertexPath::RebuildDistances()
{
    _distances.resize(_points.size());
    float distance = 0.0f;
    for (std::size_t i = 0; i < _points.size(); ++i)
    {
        if (i > 0)
            distance += glm::length(_points[i] - _points[i - 1]);
        _distances[i] = distance;
    }
    _length = distance;
}

// Each tangent runs from the previous vertex to the next, which smooths the corner between two
// spans. The ends of an open path have just one neighbour and use their own position for the
// other.
void VertexPath::RebuildTangents()
{
    const std::size_t count = _points.size();
    _tangents.resize(count);
    if (count < 2)
    {
        if (count == 1)
            _tangents[0] = Math::Forward;
        return;
    }
    for (std::size_t i = 0; i < count; ++i)
    {
        glm::vec3 before = _points[i > 0 ? i - 1 : 0];
        glm::vec3 after = _points[i + 1 < count ? i + 1 : count - 1];
        // A loop's first and last vertex are the same place: look across the seam.
        if (_closed && count > 2)
        {
            // With five vertices, 0 and 4 coincide, so both look from vertex 3 to vertex 1 and get
            // the same tangent, leaving no jump in direction at the seam.
            if (i == 0)
                before = _points[count - 2];
            if (i == count - 1)
                after = _points[1];
        }
        _tangents[i] = Math::SafeNormalize(after - before);
    }
}

glm::vec3 VertexPath::GetPoint(int index) const
{
    if (index < 0 || index >= NumPoints())
    {
        Log::Warning("VertexPath: no vertex {} in a path of {}", index, NumPoints());
        // Falls back to the nearer end, or to the origin when there are no vertices.
        return _points.empty() ? glm::vec3(0.0f) : _points[index < 0 ? 0 : _points.size() - 1];
    }
    return _points[static_cast<std::size_t>(index)];
}

float VertexPath::ResolveDistance(float distance, EndOfPathInstruction end) const
{
    // NaN and infinite distances go to the start, as does everything on a path without length, so
    // no wrapping is done with a zero length.
    if (_length <= 0.0f || !std::isfinite(distance))
        return 0.0f;
    // On a path of length 10, a distance of 12 becomes 2 with Loop, 8 with Reverse and 10 with
    // Stop.
    switch (end)
    {
    case EndOfPathInstruction::Loop:
        return Math::Repeat(distance, _length);
    case EndOfPathInstruction::Reverse:
        return Math::PingPong(distance, _length);
    case EndOfPathInstruction::Stop:
        break;
    }
    return std::clamp(distance, 0.0f, _length);
}

// Expects a distance already within the path. With fewer than two vertices there is no span, so
// callers deal with those paths before using the result.
VertexPath::Place VertexPath::PlaceAt(float resolved) const
{
    if (_points.size() < 2)
        return {};
    // The first vertex beyond the distance ends the span it lies in.
    auto after = std::upper_bound(_distances.begin(), _distances.end(), resolved);
    std::size_t index =
        after == _distances.begin() ? 0 : static_cast<std::size_t>(after - _distances.begin()) - 1;
    // At the full length no vertex lies beyond, so the index would be the last vertex. Pulling it
    // back one gives the last span with fraction 1 and keeps index + 1 valid for callers.
    index = std::min(index, _points.size() - 2);
    const float span = _distances[index + 1] - _distances[index];
    const float fraction = span > 0.0f ? std::clamp((resolved - _distances[index]) / span, 0.0f, 1.0f) : 0.0f;
    return {static_cast<int>(index), fraction};
}

glm::vec3 VertexPath::GetPointAtDistance(float distance, EndOfPathInstruction end) const
{
    if (_points.empty())
        return glm::vec3(0.0f);
    if (_points.size() == 1)
        return _points[0];
    const Place place = PlaceAt(ResolveDistance(distance, end));
    const std::size_t i = static_cast<std::size_t>(place.index);
    return glm::mix(_points[i], _points[i + 1], place.fraction);
}

glm::vec3 VertexPath::GetDirectionAtDistance(float distance, EndOfPathInstruction end) const
{
    if (_points.empty())
        return Math::Forward;
    if (_points.size() == 1)
        return _tangents[0];
    const Place place = PlaceAt(ResolveDistance(distance, end));
    const std::size_t i = static_cast<std::size_t>(place.index);
    // Blending the tangents turns the direction gradually along a span instead of switching at
    // each vertex.
    const glm::vec3 direction = Math::SafeNormalize(glm::mix(_tangents[i], _tangents[i + 1], place.fraction));
    // Two opposite tangents (a hairpin) blend to nothing; the span itself still points somewhere.
    return direction != glm::vec3(0.0f) ? direction : Math::SafeNormalize(_points[i + 1] - _points[i]);
}

glm::quat VertexPath::GetRotationAtDistance(float distance, EndOfPathInstruction end) const
{
    return Math::LookRotation(GetDirectionAtDistance(distance, end), _up);
}

glm::vec3 VertexPath::GetPointAtTime(float time, EndOfPathInstruction end) const
{
    // Time is a fraction of the length and may exceed 1: on a path of length 8, a time of 1.25
    // means distance 10, which Loop wraps to 2.
    return GetPointAtDistance(time * _length, end);
}

glm::vec3 VertexPath::GetDirectionAtTime(float time, EndOfPathInstruction end) const
{
    return GetDirectionAtDistance(time * _length, end);
}

glm::quat VertexPath::GetRotationAtTime(float time, EndOfPathInstruction end) const
{
    return GetRotationAtDistance(time * _length, end);
}

float VertexPath::ClosestDistance(glm::vec3 point, glm::vec3* closest) const
{
    if (_points.empty())
    {
        if (closest)
            *closest = glm::vec3(0.0f);
        return 0.0f;
    }
    // Start from the nearest vertex, so that the pass below can rule out
    // nearly every span at once.
    std::size_t nearest = 0;
    float bestSquared = glm::dot(point - _points[0], point - _points[0]);
    for (std::size_t i = 1; i < _points.size(); ++i)
    {
        const float squared = glm::dot(point - _points[i], point - _points[i]);
        // Strictly less, so on a tie the earlier vertex wins.
        if (squared < bestSquared)
        {
            bestSquared = squared;
            nearest = i;
        }
    }
    float best = std::sqrt(bestSquared);
    float bestDistance = _distances[nearest];
    glm::vec3 bestPoint = _points[nearest];
    for (std::size_t i = 0; i + 1 < _points.size(); ++i)
    {
        const glm::vec3 a = _points[i];
        const glm::vec3 toPoint = point - a;
        // No point of a span lies nearer than its start minus its length, so
        // most spans are ruled out without projecting onto them.
        const float span = _distances[i + 1] - _distances[i];
        // With a best of 2 and a span of 0.5, a start more than 2.5 away cannot lead to anything
        // nearer.
        const float reach = best + span;
        if (glm::dot(toPoint, toPoint) > reach * reach)
            continue;
        const glm::vec3 ab = _points[i + 1] - a;
        const float spanSquared = glm::dot(ab, ab);
        // Projects the point onto the span and holds it between the two ends; a span of no length
        // uses its start, avoiding a division by zero.
        const float t =
            spanSquared > 0.0f ? std::clamp(glm::dot(toPoint, ab) / spanSquared, 0.0f, 1.0f) : 0.0f;
        const glm::vec3 onSpan = a + ab * t;
        const float squared = glm::dot(point - onSpan, point - onSpan);
        if (squared < bestSquared)
        {
            bestSquared = squared;
            // Kept in step with bestSquared, so each improvement also tightens the test that skips
            // later spans.
            best = std::sqrt(squared);
            bestPoint = onSpan;
            bestDistance = _distances[i] + span * t;
        }
    }
    if (closest)
        *closest = bestPoint;
    return bestDistance;
}

float VertexPath::GetClosestDistanceAlongPath(glm::vec3 point) const
{
    return ClosestDistance(point, nullptr);
}

float VertexPath::GetClosestTimeOnPath(glm::vec3 point) const
{
    return _length > 0.0f ? ClosestDistance(point, nullptr) / _length : 0.0f;
}

glm::vec3 VertexPath::GetClosestPointOnPath(glm::vec3 point) const
{
    glm::vec3 closest;
    ClosestDistance(point, &closest);
    return closest;
}
} // namespace Engine
