// Threads of one run: the element jobs of a pass run on all of them, and a
// job may hand parts of its work (the outward walks of its table) to the
// threads that have no job left. Every job and part writes only its own
// results; the caller commits them in its own order.
#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace erd {

class WorkPool {
 public:
  // threads >= 1: the calling thread and threads - 1 more.
  explicit WorkPool(int threads);
  ~WorkPool();
  WorkPool(const WorkPool&) = delete;
  WorkPool& operator=(const WorkPool&) = delete;

  int threads() const { return threads_; }

  // Runs job(i, thread) for i = 0..n-1 on all threads (thread 0 is the
  // caller), in any order; returns when all have ended.
  void runJobs(int n, const std::function<void(int, int)>& job);

  // Inside a job on `thread`: runs part(k, thread') for k = 0..n-1, helped
  // by the threads that are free; returns when all parts have ended.
  void runParts(int n, const std::function<void(int, int)>& part, int thread);

 private:
  struct Group {
    const std::function<void(int, int)>* fn;
    int n, next, remaining;
  };
  bool runOnePart(std::unique_lock<std::mutex>& lock, int thread);
  void workerLoop(int thread);

  int threads_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::vector<Group*> groups_;  // groups with parts not yet handed out
  const std::function<void(int, int)>* job_ = nullptr;
  int jobCount_ = 0, jobNext_ = 0, jobDone_ = 0;
  bool quit_ = false;
  std::vector<std::thread> workers_;
};

// The cores this process may run on (taskset narrows them), at least 1.
int usableCores();

// Threads for a run: TARVEX_THREADS when it holds a positive number,
// otherwise usableCores().
int threadsFromEnvironment();

}  // namespace erd
