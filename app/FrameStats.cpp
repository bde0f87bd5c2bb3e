/*
 * Collects per-frame costs in a histogram of frame times plus running sums and maxima. Percentiles
 * are worked out on request by walking the buckets, so recording a frame costs the same however
 * long the run is.
 */
#include "app/FrameStats.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace App
{
void FrameStats::AddFrame(double seconds, int drawCalls, long long triangles)
{
    // A negative or non-finite time still counts as a frame, with a time of 0.
    if (!std::isfinite(seconds) || seconds < 0.0)
        seconds = 0.0;
    // 0.0012345 s goes into bucket 123; 0.3 s would be 30000 and is held to the last, 24999.
    const auto bucket = std::min(static_cast<std::size_t>(seconds / BucketSeconds), BucketCount - 1);
    ++_buckets[bucket];
    ++_frames;
    _worstSeconds = std::max(_worstSeconds, seconds);
    _drawCallSum += drawCalls;
    _mostDrawCalls = std::max(_mostDrawCalls, drawCalls);
    _triangleSum += triangles;
    _mostTriangles = std::max(_mostTriangles, triangles);
}

void FrameStats::Clear()
{
    *this = FrameStats();
}

double FrameStats::PercentileMs(double fraction) const
{
    if (_frames == 0)
        return 0.0;
    fraction = std::clamp(fraction, 0.0, 1.0);
    // The smallest bucket with at least that share of the frames at or below it.
    const auto wanted =
        std::max<long long>(1, static_cast<long long>(std::ceil(fraction * static_cast<double>(_frames))));
    // For p50 of 3 frames wanted is 2, so the walk stops at the bucket holding the second fastest.
    // Bucket 123 answers with its upper edge, 1.24 ms, capped at the worst time. The last bucket
    // has no upper edge and answers with the worst.
    long long seen = 0;
    for (std::size_t i = 0; i < BucketCount; ++i)
    {
        seen += _buckets[i];
        if (seen >= wanted)
            return i + 1 == BucketCount
                       ? WorstMs()
                       : std::min(WorstMs(), (static_cast<double>(i) + 1.0) * BucketSeconds * 1000.0);
    }
    return WorstMs();
}

double FrameStats::MeanDrawCalls() const
{
    return _frames == 0 ? 0.0 : static_cast<double>(_drawCallSum) / static_cast<double>(_frames);
}

double FrameStats::MeanTriangles() const
{
    return _frames == 0 ? 0.0 : static_cast<double>(_triangleSum) / static_cast<double>(_frames);
}

std::string FrameStats::Format() const
{
    return fmt::format("frames {}  frame ms: p50 {:.2f}  p90 {:.2f}  p99 {:.2f}  worst {:.2f}\n"
                       "draw calls per frame: mean {:.1f}  most {}\n"
                       "triangles per frame: mean {:.0f}  most {}\n",
                       _frames, PercentileMs(0.5), PercentileMs(0.9), PercentileMs(0.99), WorstMs(),
                       MeanDrawCalls(), _mostDrawCalls, MeanTriangles(), _mostTriangles);
}
} // namespace App
