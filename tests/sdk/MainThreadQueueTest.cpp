/*
 * Pins down the timing and threading rules of the main-thread queue that the other SDK tests build
 * on. Pump takes an absolute time, while Post takes a delay.
 */
#include "sdk/MainThreadQueue.h"

#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace
{
TEST(MainThreadQueueTest, RunsDueTasksInDueOrderThenPostingOrder)
{
    Sdk::MainThreadQueue queue;
    std::vector<std::string> ran;
    queue.Post([&] { ran.push_back("late"); }, 2.0);
    queue.Post([&] { ran.push_back("first"); }, 1.0);
    queue.Post([&] { ran.push_back("second"); }, 1.0);
    queue.Post([&] { ran.push_back("now"); });
    // Three of the four tasks are due at 1.0, and Pump returns how many it ran. The two with equal
    // due times keep their posting order.
    EXPECT_EQ(queue.Pump(1.0), 3u);
    EXPECT_EQ(ran, (std::vector<std::string>{"now", "first", "second"}));
    EXPECT_EQ(queue.PendingCount(), 1u);
    queue.Pump(1.5);
    EXPECT_EQ(ran.size(), 3u);
    queue.Pump(2.0);
    EXPECT_EQ(ran.back(), "late");
}

TEST(MainThreadQueueTest, DelaysCountFromTheLastPump)
{
    Sdk::MainThreadQueue queue;
    queue.Pump(10.0);
    bool ran = false;
    queue.Post([&] { ran = true; }, 0.5);
    // The delay starts at the last pumped time, so the task is due at 10.0 + 0.5 = 10.5, not at
    // 0.5.
    queue.Pump(10.4);
    EXPECT_FALSE(ran);
    queue.Pump(10.5);
    EXPECT_TRUE(ran);
}

TEST(MainThreadQueueTest, TasksPostedWhilePumpingWaitForTheNextPump)
{
    Sdk::MainThreadQueue queue;
    int runs = 0;
    // A std::function is needed because the lambda refers to itself by name. If a pump also ran
    // tasks posted during it, this one would keep it going forever.
    std::function<void()> again = [&]
    {
        ++runs;
        queue.Post(again);
    };
    queue.Post(again);
    queue.Pump(0.0);
    EXPECT_EQ(runs, 1);
    queue.Pump(0.0);
    EXPECT_EQ(runs, 2);
}

TEST(MainThreadQueueTest, WorkerThreadsPostToTheMainThread)
{
    Sdk::MainThreadQueue queue;
    const auto mainThread = std::this_thread::get_id();
    std::thread::id ranOn;
    std::thread worker([&] { queue.Post([&] { ranOn = std::this_thread::get_id(); }); });
    // Joining first guarantees that the task is queued before the pump.
    worker.join();
    queue.Pump(0.0);
    EXPECT_EQ(ranOn, mainThread);
}

TEST(MainThreadQueueTest, TimeNeverRunsBackwards)
{
    Sdk::MainThreadQueue queue;
    queue.Pump(5.0);
    queue.Pump(1.0);
    EXPECT_EQ(queue.Now(), 5.0);
}
} // namespace
