// The run's threads: a pool of element jobs and shared walks.
#include "workpool.h"

#include <sched.h>

#include <cstdlib>
#include <string>
#include <system_error>

namespace erd {

// The caller counts as thread 0, so only threads_ - 1 workers start, numbered from 1; a request
// below 1 gives a pool of one.
WorkPool::WorkPool(int threads) : threads_(threads < 1 ? 1 : threads) {
  // A thread the system refuses (a process limit) leaves the pool smaller.
  for (int t = 1; t < threads_; ++t) {
    try {
      workers_.emplace_back([this, t] { workerLoop(t); });
    } catch (const std::system_error&) {
      // If 8 threads were asked for and the start of number 3 fails, threads_ becomes 3: the
      // caller and workers 1 and 2.
      threads_ = t;
      break;
    }
  }
}

WorkPool::~WorkPool() {
  {
    // A worker holds the mutex from its test of quit_ until it waits, so setting the flag under
    // the lock means the wake-up cannot be missed.
    std::lock_guard<std::mutex> lock(mutex_);
    quit_ = true;
  }
  wake_.notify_all();
  for (auto& w : workers_) w.join();
}

// Takes one part of the oldest group that has parts left and runs it with
// the lock released; false when there is none.
bool WorkPool::runOnePart(std::unique_lock<std::mutex>& lock, int thread) {
  if (groups_.empty()) return false;
  Group* g = groups_.front();
  const int k = g->next++;
  // A group leaves the list when its last part is handed out, not when it ends; remaining keeps
  // its owner in runParts, and so the Group on that stack, until the part is done.
  if (g->next == g->n) groups_.erase(groups_.begin());
  lock.unlock();
  (*g->fn)(k, thread);
  lock.lock();
  if (--g->remaining == 0) wake_.notify_all();
  return true;
}

void WorkPool::workerLoop(int thread) {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    if (quit_) return;
    // Parts go before new jobs, so jobs already begun are helped to finish first.
    if (runOnePart(lock, thread)) continue;
    if (job_ && jobNext_ < jobCount_) {
      const int i = jobNext_++;
      const auto* job = job_;
      lock.unlock();
      (*job)(i, thread);
      lock.lock();
      if (++jobDone_ == jobCount_) wake_.notify_all();
      continue;
    }
    wake_.wait(lock);
  }
}

void WorkPool::runJobs(int n, const std::function<void(int, int)>& job) {
  if (n <= 0) return;
  if (threads_ == 1) {
    for (int i = 0; i < n; ++i) job(i, 0);
    return;
  }
  std::unique_lock<std::mutex> lock(mutex_);
  job_ = &job;
  jobCount_ = n;
  jobNext_ = 0;
  jobDone_ = 0;
  wake_.notify_all();
  while (jobDone_ < jobCount_) {
    if (runOnePart(lock, 0)) continue;
    if (jobNext_ < jobCount_) {
      const int i = jobNext_++;
      lock.unlock();
      job(i, 0);
      lock.lock();
      // No notify is needed, because the caller itself is the one waiting for this count.
      ++jobDone_;
      continue;
    }
    wake_.wait(lock);
  }
  job_ = nullptr;
  jobCount_ = jobNext_ = jobDone_ = 0;
}

void WorkPool::runParts(int n, const std::function<void(int, int)>& part, int thread) {
  if (n <= 0) return;
  if (threads_ == 1) {
    for (int k = 0; k < n; ++k) part(k, thread);
    return;
  }
  // The group lives on this stack frame; returning before remaining reaches 0 would leave other
  // threads with a dangling pointer.
  Group g{&part, n, 0, n};
  std::unique_lock<std::mutex> lock(mutex_);
  groups_.push_back(&g);
  wake_.notify_all();
  while (g.remaining > 0) {
    // Own parts first, then those of other jobs, while own parts are out.
    if (g.next < g.n) {
      const int k = g.next++;
      if (g.next == g.n) {
        for (auto it = groups_.begin(); it != groups_.end(); ++it)
          if (*it == &g) {
            groups_.erase(it);
            break;
          }
      }
      lock.unlock();
      part(k, thread);
      lock.lock();
      --g.remaining;
      continue;
    }
    // While its own parts are out, the thread takes only parts, not a whole new job.
    if (runOnePart(lock, thread)) continue;
    wake_.wait(lock);
  }
}

int threadsFromEnvironment() {
  if (const char* v = std::getenv("TARVEX_THREADS")) {
    char* end = nullptr;
    const long n = std::strtol(v, &end, 10);
    // "8" gives 8; "", "8x", "0" and "2000" fall through to the core count.
    if (end != v && *end == '\0' && n >= 1 && n <= 1024) return static_cast<int>(n);
  }
  return usableCores();
}

int usableCores() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) {
    const int n = CPU_COUNT(&set);
    if (n >= 1) return n;
  }
  const unsigned cores = std::thread::hardware_concurrency();
  return cores >= 1 ? static_cast<int>(cores) : 1;
}

}  // namespace erd
