// SPDX-License-Identifier: GPL-3.0-or-later
#include "jobs/job.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

namespace fundscape {
namespace {

using namespace std::chrono_literals;
using Clock = PartialThrottle::Clock;

TEST(JobGenerations, EachAdvanceMakesTheEarlierOnesStale) {
  JobGenerations generations;
  EXPECT_FALSE(generations.IsCurrent(0)) << "no run yet";
  const JobGeneration first = generations.Advance();
  EXPECT_TRUE(generations.IsCurrent(first));
  const JobGeneration second = generations.Advance();
  EXPECT_GT(second, first);
  EXPECT_FALSE(generations.IsCurrent(first));
  EXPECT_TRUE(generations.IsCurrent(second));
  EXPECT_EQ(generations.Current(), second);
}

TEST(JobControl, PostsUntilStopIsRequested) {
  std::stop_source source;
  std::vector<int> posted;
  const JobControl<int> control(source.get_token(), [&](int&& v) { posted.push_back(v); });
  control.Post(1);
  EXPECT_FALSE(control.StopRequested());
  source.request_stop();
  EXPECT_TRUE(control.StopRequested());
  EXPECT_TRUE(control.StopToken().stop_requested());
  control.Post(2);
  EXPECT_EQ(posted, std::vector<int>{1});
  // A control without a poster (a job run in place) takes posts and drops them.
  JobControl<int>(std::stop_token{}).Post(3);
}

// A throttle of 3 units first, then 100 ms, asked after each unit at the given times.
TEST(PartialThrottle, FirstAfterTheCountThenAtMostOncePerInterval) {
  struct Step {
    std::size_t done;
    Clock::duration at;
    bool due;
  };
  const std::vector<Step> steps = {
      {1, 0ms, false},    {2, 500ms, false},  // the count, not the clock, brings the first
      {3, 501ms, true},   {4, 502ms, false},   {5, 600ms, false},
      {6, 601ms, true},   // 100 ms after the first
      {7, 650ms, false},  {8, 900ms, true},    // a long unit: due at once, then 100 ms on from it
      {9, 999ms, false},  {10, 1000ms, true},
  };
  Clock::time_point now{};
  PartialThrottle throttle(3, 100ms, [&] { return now; });
  for (const Step& s : steps) {
    now = Clock::time_point{} + s.at;
    EXPECT_EQ(throttle.Due(s.done), s.due) << "unit " << s.done;
  }
}

TEST(PartialThrottle, ReadsNoClockBeforeTheFirstPartial) {
  int reads = 0;
  PartialThrottle throttle(1000, 100ms, [&] {
    ++reads;
    return Clock::time_point{};
  });
  for (std::size_t i = 1; i < 1000; ++i) EXPECT_FALSE(throttle.Due(i));
  EXPECT_EQ(reads, 0);
  EXPECT_TRUE(throttle.Due(1000));
}

}  // namespace
}  // namespace fundscape
