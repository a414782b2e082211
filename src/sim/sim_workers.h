// SPDX-License-Identifier: GPL-3.0-or-later
// The engine's worker pool: threads started once and kept for the next run.
#pragma once

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <stop_token>
#include <thread>
#include <vector>

namespace fundscape {

// The run's threads, started once: Run(count, stop, fn) calls fn(index,
// worker) for every index 0..count-1 on all of them, the caller included, and
// returns when all are done; every worker reads the stop token before taking
// the next index.
class SimWorkers {
 public:
  explicit SimWorkers(int threads) : size_(std::max(1, threads)) {
    pool_.reserve(static_cast<std::size_t>(size_ - 1));
    for (int w = 1; w < size_; ++w) pool_.emplace_back([this, w](std::stop_token quit) { Loop(quit, w); });
  }
  ~SimWorkers() {
    for (auto& t : pool_) t.request_stop();
    {
      std::lock_guard lock(mutex_);
      ++generation_;
    }
    wake_.notify_all();
  }
  SimWorkers(const SimWorkers&) = delete;
  SimWorkers& operator=(const SimWorkers&) = delete;

  int Size() const { return size_; }

  template <class Fn>
  void Run(int count, const std::stop_token& stop, Fn&& fn) {
    if (count <= 0) return;
    if (size_ == 1 || count == 1) {
      for (int i = 0; i < count && !stop.stop_requested(); ++i) fn(i, 0);
      return;
    }
    {
      std::lock_guard lock(mutex_);
      job_ = [&fn](int i, int w) { fn(i, w); };
      stop_ = stop;
      count_ = count;
      next_.store(0, std::memory_order_relaxed);
      busy_.store(size_ - 1, std::memory_order_relaxed);
      ++generation_;
    }
    wake_.notify_all();
    Work(0);
    SpinWhile([this] { return busy_.load(std::memory_order_acquire) != 0; });
    std::unique_lock lock(mutex_);
    done_.wait(lock, [this] { return busy_.load(std::memory_order_acquire) == 0; });
    job_ = nullptr;
  }

 private:
  void Work(int worker) {
    for (;;) {
      if (stop_.stop_requested()) return;
      const int index = next_.fetch_add(1, std::memory_order_relaxed);
      if (index >= count_) return;
      job_(index, worker);
    }
  }
  // A run's phases follow each other closely (the paths, then their
  // figures), and a thread put to sleep takes long to wake: wait a few tens
  // of microseconds awake before sleeping.
  template <class Pred>
  static void SpinWhile(Pred&& waiting) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(50);
    for (int i = 1; waiting(); ++i) {
#if defined(__x86_64__) || defined(__i386__)
      __builtin_ia32_pause();
#endif
      if (i % 64 == 0 && std::chrono::steady_clock::now() >= until) return;
    }
  }
  void Loop(const std::stop_token& quit, int worker) {
    std::uint64_t seen = 0;
    for (;;) {
      SpinWhile([&] { return generation_.load(std::memory_order_acquire) == seen; });
      {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [&] { return generation_.load(std::memory_order_relaxed) != seen; });
        seen = generation_.load(std::memory_order_relaxed);
        if (quit.stop_requested()) return;
      }
      Work(worker);
      if (busy_.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        std::lock_guard lock(mutex_);
        done_.notify_one();
      }
    }
  }

  const int size_;
  std::mutex mutex_;
  std::condition_variable wake_, done_;
  std::atomic<std::uint64_t> generation_{0};  // written under the mutex; read awake without it
  std::function<void(int, int)> job_;
  std::stop_token stop_;
  int count_ = 0;
  std::atomic<int> busy_{0};
  std::atomic<int> next_{0};
  std::vector<std::jthread> pool_;  // last: joined before the members above go
};

}  // namespace fundscape
