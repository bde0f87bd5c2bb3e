/*
 * Feeds hand-made frames into one statistics object and checks what it reports back: percentiles,
 * worst, mean, maxima and the formatted text. The second test covers no frames, unusable times, a
 * time beyond the buckets and clearing.
 */
#include "app/FrameStats.h"

#include <gtest/gtest.h>
#include <limits>

namespace
{
TEST(FrameStatsTest, PercentilesAreTheFrameTimesThatShareOfFramesStayedWithin)
{
    App::FrameStats stats;
    // 90 quick frames, 9 slower, one stall: the figures a run's tail hides in a mean.
    for (int i = 0; i < 90; ++i)
        stats.AddFrame(0.002, 10, 1000);
    for (int i = 0; i < 9; ++i)
        stats.AddFrame(0.008, 12, 1200);
    stats.AddFrame(0.1, 30, 5000);

    struct Case
    {
        double fraction;
        double ms;
    };
    // Of 100 frames, 90 lie within 2.01 ms, so 0.9 still answers 2.01, while 0.91 needs the 91st
    // frame and moves on to 8.01. Only 1.0 reaches the stall.
    for (const Case c : {Case{0.0, 2.01}, Case{0.5, 2.01}, Case{0.9, 2.01}, Case{0.91, 8.01},
                         Case{0.99, 8.01}, Case{1.0, 100.0}})
        EXPECT_NEAR(stats.PercentileMs(c.fraction), c.ms, 0.011) << c.fraction;
    EXPECT_EQ(stats.Frames(), 100);
    EXPECT_DOUBLE_EQ(stats.WorstMs(), 100.0);
    EXPECT_DOUBLE_EQ(stats.MeanDrawCalls(), (90 * 10 + 9 * 12 + 30) / 100.0);
    EXPECT_EQ(stats.MostDrawCalls(), 30);
    EXPECT_EQ(stats.MostTriangles(), 5000);
    EXPECT_NE(stats.Format().find("p99 8.01"), std::string::npos) << stats.Format();
}

TEST(FrameStatsTest, LongAndBrokenFrameTimesStayInRange)
{
    App::FrameStats stats;
    EXPECT_EQ(stats.PercentileMs(0.5), 0.0);
    stats.AddFrame(-1.0, 0, 0);
    stats.AddFrame(std::numeric_limits<double>::quiet_NaN(), 0, 0);
    stats.AddFrame(5.0, 0, 0); // past the last bucket
    EXPECT_EQ(stats.Frames(), 3);
    // The two broken times count as frames in the lowest bucket, which makes the median 0.01 ms.
    EXPECT_NEAR(stats.PercentileMs(0.5), 0.01, 1e-9);
    EXPECT_DOUBLE_EQ(stats.PercentileMs(1.0), 5000.0);
    stats.Clear();
    EXPECT_EQ(stats.Frames(), 0);
    EXPECT_EQ(stats.WorstMs(), 0.0);
}
} // namespace
