// SPDX-License-Identifier: GPL-3.0-or-later
// Background jobs as plain code: a job gets copies of what it reads and a
// JobControl, polls the control's stop token, may post partial results and
// returns its result. Whoever runs it (jobs/qt/job_runner.h on the window)
// numbers the runs: a newer run makes every older one stale.
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <stop_token>
#include <utility>

namespace fundscape {

// 0 is no run; every start takes the next number.
using JobGeneration = std::uint64_t;

// The current run of one kind of job. The owner's thread advances it; any
// thread may ask whether a run is still the current one.
class JobGenerations {
 public:
  // Makes every earlier generation stale and returns the new current one.
  JobGeneration Advance() { return current_.fetch_add(1, std::memory_order_acq_rel) + 1; }
  JobGeneration Current() const { return current_.load(std::memory_order_acquire); }
  bool IsCurrent(JobGeneration generation) const { return generation != 0 && generation == Current(); }

 private:
  std::atomic<JobGeneration> current_{0};
};

// What a running job sees of its run: whether to stop, and where partial
// results go. Post may be called from the job's thread at any time; once stop
// is requested it drops what it is given.
template <class Partial>
class JobControl {
 public:
  using Poster = std::function<void(Partial&&)>;

  explicit JobControl(std::stop_token stop, Poster post = {}) : stop_(std::move(stop)), post_(std::move(post)) {}

  const std::stop_token& StopToken() const noexcept { return stop_; }
  bool StopRequested() const noexcept { return stop_.stop_requested(); }

  void Post(Partial partial) const {
    if (post_ && !stop_.stop_requested()) post_(std::move(partial));
  }

 private:
  std::stop_token stop_;
  Poster post_;
};

// When a job that counts units of work (paths, years) should post a partial
// result: first once `firstAfter` units are done, then at most once per
// `interval`. Ask it after each unit; it reads the clock only past the first.
class PartialThrottle {
 public:
  using Clock = std::chrono::steady_clock;

  PartialThrottle(std::size_t firstAfter, Clock::duration interval,
                  std::function<Clock::time_point()> now = &Clock::now)
      : firstAfter_(firstAfter), interval_(interval), now_(std::move(now)) {}

  bool Due(std::size_t done) {
    if (!posted_) {
      if (done < firstAfter_) return false;
      posted_ = true;
      last_ = now_();
      return true;
    }
    const Clock::time_point t = now_();
    if (t - last_ < interval_) return false;
    last_ = t;
    return true;
  }

 private:
  std::size_t firstAfter_;
  Clock::duration interval_;
  std::function<Clock::time_point()> now_;
  bool posted_ = false;
  Clock::time_point last_{};
};

}  // namespace fundscape
