#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace App
{
// What the frames of a run cost: frame-time percentiles, draw calls and
// triangles, for `--stats` at the end of a run and the F3 overlay. Frame times
// go into fixed buckets of 10 microseconds (up to a quarter of a second, the
// rest in the last), so a run of any length records without allocating.
class FrameStats
{
public:
    void AddFrame(double seconds, int drawCalls, long long triangles);
    void Clear();

    long long Frames() const { return _frames; }
    // The frame time in milliseconds that `fraction` of the frames (0..1) did
    // not exceed, to the bucket's width; 0 with no frames.
    double PercentileMs(double fraction) const;
    double WorstMs() const { return _worstSeconds * 1000.0; }
    double MeanDrawCalls() const;
    int MostDrawCalls() const { return _mostDrawCalls; }
    double MeanTriangles() const;
    long long MostTriangles() const { return _mostTriangles; }

    // "frames 600  ms p50 1.23  p90 ... draw calls ... triangles ...", one line per topic.
    std::string Format() const;

private:
    static constexpr double BucketSeconds = 1e-5;
    static constexpr std::size_t BucketCount = 25000;

    std::array<std::uint32_t, BucketCount> _buckets{};
    long long _frames = 0;
    double _worstSeconds = 0.0;
    long long _drawCallSum = 0;
    int _mostDrawCalls = 0;
    long long _triangleSum = 0;
    long long _mostTriangles = 0;
};
} // namespace App
