// SPDX-License-Identifier: GPL-3.0-or-later
// Runs one kind of background job for a window: each Start runs plain job
// code (jobs/job.h) on the runner's one long-lived worker thread and brings its partial results and
// its result back to the context's thread. A newer Start asks the older runs
// to stop, and nothing of theirs is delivered after it; the newer run starts
// once they have. The runner's end, or its context's, asks every run to stop
// and joins the worker: a job must poll its stop
// token, and how often it does bounds how long a window takes to close.
#pragma once

#include <QObject>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include "jobs/job.h"
#include "jobs/qt/job_workers.h"

namespace fundscape {

template <class Result, class Partial = Result>
class JobRunner {
 public:
  // Called on the context's thread, only for the current generation. A
  // handler may Start or Cancel; it must not delete the runner or its context
  // (deleteLater does).
  struct Handlers {
    std::function<void(Result&&)> done;
    std::function<void(Partial&&)> partial;         // optional
    std::function<void(const std::string&)> failed;  // optional: what the job threw
  };
  // Runs on the worker thread: it gets copies, never the live state.
  using Work = std::function<Result(const JobControl<Partial>&)>;

  // Results arrive on `context`'s thread, the one every member is called from.
  explicit JobRunner(QObject* context) : workers_(context) {}

  // Starts a run and returns its generation; every earlier run is asked to stop.
  JobGeneration Start(Work work, Handlers handlers) {
    const JobGeneration generation = workers_.Advance();
    auto run = std::make_shared<Run>();
    run->handlers = std::move(handlers);
    jobs_detail::JobWorkers::Sender send = workers_.MakeSender();
    // The worker shares the run, handlers included, but only this thread calls
    // them, and it lets go of the run last, once the body has returned.
    workers_.Launch(generation, run,
                    [run, generation, send, work = std::move(work)](std::stop_token stop) {
                      Body(run, generation, send, work, std::move(stop));
                    });
    return generation;
  }

  // Makes the current run stale and asks it to stop; nothing of it is delivered.
  void Cancel() { workers_.Advance(); }

  JobGeneration Current() const { return workers_.Current(); }
  bool IsCurrent(JobGeneration generation) const { return workers_.IsCurrent(generation); }
  // Runs started and not yet over: stale runs still winding down count.
  std::size_t Threads() const { return workers_.Threads(); }

 private:
  // What a run's worker shares with the context's thread. The latest partial
  // result waits in `slot`; one queued delivery at a time takes it, so a
  // quick job cannot flood the event queue.
  struct Run {
    Handlers handlers;  // touched only on the context's thread
    std::mutex mutex;
    std::optional<Partial> slot;
    bool partialQueued = false;
    std::optional<Result> result;
    std::string error;
    bool finished = false;  // context's thread: the final delivery ran
  };

  static void Body(const std::shared_ptr<Run>& run, JobGeneration generation,
                   const jobs_detail::JobWorkers::Sender& send, const Work& work, std::stop_token stop) {
    auto post = [run, generation, send, stop](Partial&& partial) {
      if (stop.stop_requested()) return;
      bool queue = false;
      {
        const std::scoped_lock lock(run->mutex);
        run->slot = std::move(partial);
        queue = !std::exchange(run->partialQueued, true);
      }
      if (!queue) return;
      send(
          generation,
          [run] {
            std::optional<Partial> latest;
            {
              const std::scoped_lock lock(run->mutex);
              latest.swap(run->slot);
              run->partialQueued = false;
            }
            if (latest && !run->finished && run->handlers.partial)
              run->handlers.partial(std::move(*latest));
          });
    };
    const JobControl<Partial> control(stop, post);
    try {
      // A run made stale before its turn came is not worth starting.
      if (!stop.stop_requested()) run->result.emplace(work(control));
    } catch (const std::exception& e) {
      run->error = e.what()[0] != '\0' ? e.what() : "the job failed";
    } catch (...) {
      run->error = "the job failed";
    }
    send(
        generation,
        [run] {
          run->finished = true;
          if (run->result) {
            if (run->handlers.done) run->handlers.done(std::move(*run->result));
          } else if (run->handlers.failed) {
            run->handlers.failed(run->error);
          }
        });
  }

  jobs_detail::JobWorkers workers_;
};

}  // namespace fundscape
