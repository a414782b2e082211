// SPDX-License-Identifier: GPL-3.0-or-later
// The threads and the delivery queue behind JobRunner (job_runner.h), apart
// from the result types. Use JobRunner; this is its untyped half.
#pragma once

#include <QPointer>
#include <cstddef>
#include <functional>
#include <memory>
#include <stop_token>

#include "jobs/job.h"

class QObject;

namespace fundscape::jobs_detail {

class JobReceiver;
struct JobShared;

class JobWorkers {
 public:
  // Deliveries run on `context`'s thread; call every member from that thread.
  explicit JobWorkers(QObject* context);
  ~JobWorkers();  // requests stop of every worker and joins them
  JobWorkers(const JobWorkers&) = delete;
  JobWorkers& operator=(const JobWorkers&) = delete;

  // Makes every earlier generation stale and asks its workers to stop.
  JobGeneration Advance();
  bool IsCurrent(JobGeneration generation) const;
  JobGeneration Current() const;

  // Runs `body` on the runner's worker thread, after the runs launched
  // before it. `keep` and `body` are let go on this thread, after the body's
  // deliveries.
  void Launch(JobGeneration generation, std::shared_ptr<void> keep, std::function<void(std::stop_token)> body);

  // The sender a worker queues its deliveries with. `deliver` runs on the
  // context's thread if `generation` is still the current one there and the
  // context still exists.
  using Sender = std::function<void(JobGeneration generation, std::function<void()> deliver)>;
  Sender MakeSender() const;

  // Runs launched whose body has not yet returned and been let go.
  std::size_t Threads() const;

 private:
  std::shared_ptr<JobShared> shared_;
  QPointer<JobReceiver> receiver_;
};

}  // namespace fundscape::jobs_detail
