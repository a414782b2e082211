// SPDX-License-Identifier: GPL-3.0-or-later
#include "jobs/qt/job_workers.h"

#include <QObject>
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
// JobWorkers, takes it and so stops and joins every worker with it.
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
    // Every worker is asked first, so they wind down side by side.
    for (Worker& w : workers_) w.thread.request_stop();
    for (Worker& w : workers_) w.thread.join();
    // Their queued deliveries are dropped with this object.
  }

  void Launch(JobGeneration generation, std::shared_ptr<void> keep, std::function<void(std::stop_token)> body) {
    Worker& w = workers_.emplace_back();
    w.generation = generation;
    w.keep = std::move(keep);
    w.thread = std::jthread(std::move(body));
  }

  void StopAll() {
    for (Worker& w : workers_) w.thread.request_stop();
  }

  // The worker's final delivery was queued: its thread is ending, or has.
  void Reap(JobGeneration generation) {
    for (auto it = workers_.begin(); it != workers_.end(); ++it) {
      if (it->generation != generation) continue;
      it->thread.join();
      workers_.erase(it);
      return;
    }
  }

  std::size_t Threads() const { return workers_.size(); }

 private:
  struct Worker {
    JobGeneration generation = 0;
    std::shared_ptr<void> keep;
    std::jthread thread;
  };
  std::shared_ptr<JobShared> shared_;
  std::list<Worker> workers_;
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
  return [shared = shared_](JobGeneration generation, std::function<void()> deliver, bool last) {
    const std::scoped_lock lock(shared->mutex);
    JobReceiver* receiver = shared->receiver;
    if (receiver == nullptr) return;
    QMetaObject::invokeMethod(
        receiver,
        [shared, receiver, generation, deliver = std::move(deliver), last] {
          if (last) receiver->Reap(generation);
          // Starts happen on this thread, so a run found stale here stays so.
          if (shared->generations.IsCurrent(generation)) deliver();
        },
        Qt::QueuedConnection);
  };
}

std::size_t JobWorkers::Threads() const { return receiver_ ? receiver_->Threads() : 0; }

}  // namespace fundscape::jobs_detail
