// SPDX-License-Identifier: GPL-3.0-or-later
#include "jobs/qt/job_workers.h"

#include <QObject>
#include <algorithm>
#include <condition_variable>
#include <list>
#include <mutex>
#include <thread>
#include <utility>

namespace fundscape::jobs_detail {

// What the workers share with the context's thread. `receiver` is cleared,
// under the lock, before the receiver goes, so no worker queues to it after.
struct JobShared {
  std::mutex mutex;
  JobReceiver* receiver = nullptr;
  JobGenerations generations;
};

// Lives as a child of the context: whichever goes first, the context or the
// JobWorkers, takes it and so stops and joins the worker with it. One worker
// thread, started with the first run, runs every run in turn; a run that a
// newer one made stale is asked to stop, so the newer waits only for its end.
class JobReceiver : public QObject {
 public:
  JobReceiver(QObject* context, std::shared_ptr<JobShared> shared) : QObject(context), shared_(std::move(shared)) {
    const std::scoped_lock lock(shared_->mutex);
    shared_->receiver = this;
  }

  ~JobReceiver() override {
    {
      const std::scoped_lock lock(shared_->mutex);
      shared_->receiver = nullptr;
    }
    {
      const std::scoped_lock lock(mutex_);
      quit_ = true;
      for (Run& r : runs_) r.stop.request_stop();
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
    // Runs not yet started never start; theirs and the finished runs' state
    // goes here, on this thread, with their queued deliveries.
  }

  void Launch(JobGeneration generation, std::shared_ptr<void> keep, std::function<void(std::stop_token)> body) {
    {
      const std::scoped_lock lock(mutex_);
      Run& r = runs_.emplace_back();
      r.generation = generation;
      r.keep = std::move(keep);
      r.body = std::move(body);
    }
    if (!worker_.joinable()) worker_ = std::thread([this] { Work(); });
    wake_.notify_one();
  }

  void StopAll() {
    const std::scoped_lock lock(mutex_);
    for (Run& r : runs_) r.stop.request_stop();
  }

  // The run's body returned, its final delivery ahead of this: what it holds
  // is let go here, on the context's thread.
  void Reap(JobGeneration generation) {
    std::list<Run> done;
    {
      const std::scoped_lock lock(mutex_);
      for (auto it = runs_.begin(); it != runs_.end(); ++it) {
        if (it->generation != generation || it->state != State::Finished) continue;
        done.splice(done.end(), runs_, it);
        break;
      }
    }
  }

  std::size_t Threads() const {
    const std::scoped_lock lock(mutex_);
    return runs_.size();
  }

 private:
  enum class State { Queued, Running, Finished };
  struct Run {
    JobGeneration generation = 0;
    std::shared_ptr<void> keep;
    std::function<void(std::stop_token)> body;
    std::stop_source stop;
    State state = State::Queued;
  };

  void Work() {
    std::unique_lock lock(mutex_);
    for (;;) {
      auto next = runs_.end();
      wake_.wait(lock, [&] {
        next = std::find_if(runs_.begin(), runs_.end(), [](const Run& r) { return r.state == State::Queued; });
        return quit_ || next != runs_.end();
      });
      if (quit_) return;
      // The list's nodes stay put while the lock is released; only Reap, after
      // the run finished, removes one.
      next->state = State::Running;
      const std::stop_token stop = next->stop.get_token();
      const std::function<void(std::stop_token)>& body = next->body;
      const JobGeneration generation = next->generation;
      lock.unlock();
      body(stop);
      lock.lock();
      next->state = State::Finished;
      QueueReap(generation);
    }
  }

  void QueueReap(JobGeneration generation) {
    const std::scoped_lock lock(shared_->mutex);
    if (shared_->receiver == nullptr) return;
    QMetaObject::invokeMethod(this, [this, generation] { Reap(generation); }, Qt::QueuedConnection);
  }

  std::shared_ptr<JobShared> shared_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::list<Run> runs_;
  bool quit_ = false;
  std::thread worker_;
};

JobWorkers::JobWorkers(QObject* context)
    : shared_(std::make_shared<JobShared>()), receiver_(new JobReceiver(context, shared_)) {}

JobWorkers::~JobWorkers() { delete receiver_.data(); }

JobGeneration JobWorkers::Advance() {
  const JobGeneration generation = shared_->generations.Advance();
  if (receiver_) receiver_->StopAll();
  return generation;
}

bool JobWorkers::IsCurrent(JobGeneration generation) const { return shared_->generations.IsCurrent(generation); }

JobGeneration JobWorkers::Current() const { return shared_->generations.Current(); }

void JobWorkers::Launch(JobGeneration generation, std::shared_ptr<void> keep,
                        std::function<void(std::stop_token)> body) {
  // With the context gone nothing could receive the result: the job never runs.
  if (receiver_) receiver_->Launch(generation, std::move(keep), std::move(body));
}

JobWorkers::Sender JobWorkers::MakeSender() const {
  return [shared = shared_](JobGeneration generation, std::function<void()> deliver) {
    const std::scoped_lock lock(shared->mutex);
    JobReceiver* receiver = shared->receiver;
    if (receiver == nullptr) return;
    QMetaObject::invokeMethod(
        receiver,
        [shared, generation, deliver = std::move(deliver)] {
          // Starts happen on this thread, so a run found stale here stays so.
          if (shared->generations.IsCurrent(generation)) deliver();
        },
        Qt::QueuedConnection);
  };
}

std::size_t JobWorkers::Threads() const { return receiver_ ? receiver_->Threads() : 0; }

}  // namespace fundscape::jobs_detail
