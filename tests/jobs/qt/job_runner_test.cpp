// SPDX-License-Identifier: GPL-3.0-or-later
// The runner with real threads and the real event loop. Every wait here has a
// deadline, and so has every job: one that is never asked to stop ends anyway.
#include "jobs/qt/job_runner.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QThread>
#include <QWidget>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

namespace fundscape {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
constexpr auto kDeadline = 10s;

// Runs the event loop until `done` holds or the deadline passes.
bool PumpUntil(const std::function<bool()>& done, Clock::duration deadline = kDeadline) {
  const auto end = Clock::now() + deadline;
  while (!done()) {
    if (Clock::now() > end) return false;
    QApplication::processEvents(QEventLoop::AllEvents, 10);
    std::this_thread::sleep_for(1ms);
  }
  return true;
}

// Gives a stray delivery its chance to arrive.
void PumpFor(Clock::duration span) {
  PumpUntil([] { return false; }, span);
}

// Waits without the event loop, so nothing queued is delivered meanwhile.
bool WaitWithoutEvents(const std::atomic<bool>& flag) {
  const auto end = Clock::now() + kDeadline;
  while (!flag.load()) {
    if (Clock::now() > end) return false;
    std::this_thread::sleep_for(1ms);
  }
  return true;
}

// A job that works until it is asked to stop (or the deadline), then says so.
struct Endless {
  std::shared_ptr<std::atomic<bool>> started = std::make_shared<std::atomic<bool>>(false);
  std::shared_ptr<std::atomic<bool>> sawStop = std::make_shared<std::atomic<bool>>(false);
  int result = 0;

  template <class Partial>
  int operator()(const JobControl<Partial>& control) const {
    started->store(true);
    const auto end = Clock::now() + kDeadline;
    while (!control.StopRequested() && Clock::now() < end) std::this_thread::sleep_for(1ms);
    sawStop->store(control.StopRequested());
    return result;
  }
};

struct Deliveries {
  std::vector<int> done;
  std::vector<int> partial;
  std::vector<std::string> failed;
  QThread* thread = nullptr;

  JobRunner<int>::Handlers Handlers() {
    return {[this](int&& v) {
              thread = QThread::currentThread();
              done.push_back(v);
            },
            [this](int&& v) { partial.push_back(v); }, [this](const std::string& e) { failed.push_back(e); }};
  }
};

class JobRunnerTest : public ::testing::Test {
 protected:
  QObject context;
  Deliveries got;
};

TEST_F(JobRunnerTest, RunsOnAWorkerAndDeliversOnTheContextsThread) {
  JobRunner<int> runner(&context);
  std::atomic<QThread*> worker{nullptr};
  const JobGeneration generation = runner.Start(
      [&worker](const JobControl<int>&) {
        worker = QThread::currentThread();
        return 42;
      },
      got.Handlers());
  EXPECT_TRUE(runner.IsCurrent(generation));
  ASSERT_TRUE(PumpUntil([&] { return !got.done.empty() && runner.Threads() == 0; }));
  EXPECT_EQ(got.done, std::vector<int>{42});
  EXPECT_EQ(got.thread, context.thread());
  EXPECT_NE(worker.load(), context.thread());
  EXPECT_TRUE(got.failed.empty());
}

// The older run either is still working when the newer starts, or has already
// queued its result, which must then be dropped.
TEST_F(JobRunnerTest, ANewerRunStopsTheOlderWhoseResultIsNeverDelivered) {
  for (const bool olderFinishedFirst : {false, true}) {
    SCOPED_TRACE(olderFinishedFirst ? "older result already queued" : "older still working");
    Deliveries seen;
    JobRunner<int> runner(&context);
    Endless older{.result = 1};
    auto finished = std::make_shared<std::atomic<bool>>(false);
    JobRunner<int>::Work first = older;
    if (olderFinishedFirst) {
      first = [finished](const JobControl<int>&) {
        finished->store(true);
        return 1;
      };
    }
    const JobGeneration a = runner.Start(first, seen.Handlers());
    ASSERT_TRUE(WaitWithoutEvents(olderFinishedFirst ? *finished : *older.started));
    if (olderFinishedFirst) std::this_thread::sleep_for(20ms);  // its delivery is queued by now
    const JobGeneration b = runner.Start([](const JobControl<int>&) { return 2; }, seen.Handlers());
    EXPECT_FALSE(runner.IsCurrent(a));
    EXPECT_TRUE(runner.IsCurrent(b));
    ASSERT_TRUE(PumpUntil([&] { return !seen.done.empty() && runner.Threads() == 0; }));
    PumpFor(50ms);
    EXPECT_EQ(seen.done, std::vector<int>{2});
    if (!olderFinishedFirst) {
      EXPECT_TRUE(older.sawStop->load());
    }
  }
}

// Runs follow one another on one worker that outlives them: a short run pays
// for no thread, and a newer run starts only once the older it stopped ended.
TEST_F(JobRunnerTest, RunsShareOneLongLivedWorkerAndNeverOverlap) {
  JobRunner<int> runner(&context);
  auto workers = std::make_shared<std::vector<std::thread::id>>();
  auto running = std::make_shared<std::atomic<int>>(0);
  auto overlapped = std::make_shared<std::atomic<bool>>(false);
  auto job = [workers, running, overlapped](int value, bool untilStopped) {
    return [=](const JobControl<int>& control) {
      if (running->fetch_add(1) != 0) overlapped->store(true);
      workers->push_back(std::this_thread::get_id());  // one run at a time: no race
      const auto end = Clock::now() + kDeadline;
      while (untilStopped && !control.StopRequested() && Clock::now() < end) std::this_thread::sleep_for(1ms);
      running->fetch_sub(1);
      return value;
    };
  };
  runner.Start(job(1, false), got.Handlers());
  ASSERT_TRUE(PumpUntil([&] { return got.done.size() == 1 && runner.Threads() == 0; }));
  // One that waits to be stopped, and three newer ones started at once.
  runner.Start(job(2, true), got.Handlers());
  for (int v : {3, 4, 5}) runner.Start(job(v, false), got.Handlers());
  ASSERT_TRUE(PumpUntil([&] { return got.done.size() == 2 && runner.Threads() == 0; }));
  EXPECT_EQ(got.done, (std::vector<int>{1, 5}));
  EXPECT_FALSE(overlapped->load());
  ASSERT_GE(workers->size(), 2u) << "runs made stale before their turn need not run";
  for (const std::thread::id& id : *workers) EXPECT_EQ(id, workers->front());
  EXPECT_NE(workers->front(), std::this_thread::get_id());
}

TEST_F(JobRunnerTest, ACancelledRunStopsAndDeliversNothing) {
  JobRunner<int> runner(&context);
  Endless job;
  runner.Start(job, got.Handlers());
  ASSERT_TRUE(WaitWithoutEvents(*job.started));
  runner.Cancel();
  ASSERT_TRUE(PumpUntil([&] { return runner.Threads() == 0; }));
  PumpFor(50ms);
  EXPECT_TRUE(job.sawStop->load());
  EXPECT_TRUE(got.done.empty());
  EXPECT_TRUE(got.failed.empty());
}

TEST_F(JobRunnerTest, AJobThatThrowsReportsItsFailureInsteadOfAResult) {
  JobRunner<int> runner(&context);
  runner.Start([](const JobControl<int>&) -> int { throw std::runtime_error("no paths"); }, got.Handlers());
  ASSERT_TRUE(PumpUntil([&] { return !got.failed.empty(); }));
  EXPECT_EQ(got.failed, std::vector<std::string>{"no paths"});
  EXPECT_TRUE(got.done.empty());
}

// Posted far faster than the event loop takes them: the queue holds at most
// one delivery and it carries the latest, so the last one posted arrives,
// in order and before the result.
TEST_F(JobRunnerTest, PartialResultsArriveLatestFirstAndBeforeTheResult) {
  JobRunner<int> runner(&context);
  constexpr int kPosts = 20000;
  bool partialAfterDone = false;
  JobRunner<int>::Handlers handlers = got.Handlers();
  handlers.partial = [&](int&& v) {
    partialAfterDone = partialAfterDone || !got.done.empty();
    got.partial.push_back(v);
  };
  runner.Start(
      [](const JobControl<int>& control) {
        for (int i = 0; i < kPosts; ++i) control.Post(int(i));
        return kPosts;
      },
      handlers);
  ASSERT_TRUE(PumpUntil([&] { return !got.done.empty(); }));
  ASSERT_FALSE(got.partial.empty());
  EXPECT_LT(got.partial.size(), std::size_t(kPosts));
  EXPECT_TRUE(std::is_sorted(got.partial.begin(), got.partial.end()));
  EXPECT_EQ(std::adjacent_find(got.partial.begin(), got.partial.end()), got.partial.end()) << "a partial came twice";
  EXPECT_EQ(got.partial.back(), kPosts - 1);
  EXPECT_FALSE(partialAfterDone);
}

// A throttled job as a success rate would run one: the first partial after
// 1,000 units, then at most every 100 ms.
TEST_F(JobRunnerTest, AThrottledJobPostsItsFirstPartialAfterTheCount) {
  JobRunner<int> runner(&context);
  runner.Start(
      [](const JobControl<int>& control) {
        PartialThrottle throttle(1000, 100ms);
        for (int done = 1; done <= 1500; ++done)
          if (throttle.Due(std::size_t(done))) control.Post(int(done));
        return 1500;
      },
      got.Handlers());
  ASSERT_TRUE(PumpUntil([&] { return !got.done.empty(); }));
  ASSERT_FALSE(got.partial.empty());
  EXPECT_EQ(got.partial.front(), 1000);
}

TEST_F(JobRunnerTest, PartialsOfAStaleRunAreDropped) {
  JobRunner<int> runner(&context);
  bool newerStarted = false;
  bool staleArrived = false;
  JobRunner<int>::Handlers handlers = got.Handlers();
  handlers.partial = [&](int&& v) {
    staleArrived = staleArrived || newerStarted;
    got.partial.push_back(v);
  };
  runner.Start(
      [](const JobControl<int>& control) {
        const auto end = Clock::now() + kDeadline;
        for (int i = 0; !control.StopRequested() && Clock::now() < end; ++i) {
          control.Post(int(i));
          std::this_thread::sleep_for(100us);
        }
        return -1;
      },
      handlers);
  ASSERT_TRUE(PumpUntil([&] { return got.partial.size() >= 3; }));
  // Partials of the older run are queued right now; none may come through.
  std::this_thread::sleep_for(5ms);
  newerStarted = true;
  runner.Start([](const JobControl<int>&) { return 7; }, got.Handlers());
  ASSERT_TRUE(PumpUntil([&] { return !got.done.empty() && runner.Threads() == 0; }));
  EXPECT_FALSE(staleArrived);
  EXPECT_EQ(got.done, std::vector<int>{7});
}

// A window that owns a runner, closed while its job runs.
class Owner : public QWidget {
 public:
  Owner(Endless job, Deliveries& got) : runner(this) {
    setAttribute(Qt::WA_DeleteOnClose);
    runner.Start(job, got.Handlers());
  }
  JobRunner<int> runner;
};

TEST_F(JobRunnerTest, ClosingTheWindowStopsAndJoinsItsRunningJob) {
  Endless job;
  QPointer<Owner> window = new Owner(job, got);
  window->show();
  ASSERT_TRUE(WaitWithoutEvents(*job.started));
  window->close();
  ASSERT_TRUE(PumpUntil([&] { return window.isNull(); }));
  // The worker had seen its stop and ended before the window was gone.
  EXPECT_TRUE(job.sawStop->load());
  PumpFor(50ms);
  EXPECT_TRUE(got.done.empty());
}

// A runner kept elsewhere whose context goes first: the context takes the
// workers with it, and the runner starts nothing after.
TEST_F(JobRunnerTest, ARunnerWhoseContextIsGoneStopsItsJobsAndRunsNoMore) {
  auto owner = std::make_unique<QObject>();
  JobRunner<int> runner(owner.get());
  Endless job;
  runner.Start(job, got.Handlers());
  ASSERT_TRUE(WaitWithoutEvents(*job.started));
  owner.reset();
  EXPECT_TRUE(job.sawStop->load());
  EXPECT_EQ(runner.Threads(), 0u);
  auto ran = std::make_shared<std::atomic<bool>>(false);
  runner.Start(
      [ran](const JobControl<int>&) {
        ran->store(true);
        return 3;
      },
      got.Handlers());
  PumpFor(50ms);
  EXPECT_FALSE(ran->load());
  EXPECT_TRUE(got.done.empty());
}

}  // namespace
}  // namespace fundscape
