// An uncertainty budget computed off the GUI thread: runBudget on a thread
// of its own, its progress and its end delivered by signal to the thread
// that made the job. Cancel asks the reruns to stop (those going end
// first); destroying the job cancels it and waits for the thread.
#pragma once

#include <QObject>
#include <atomic>
#include <memory>

#include "uncertaintybudget.h"

class QThread;

class BudgetJob : public QObject {
  Q_OBJECT
 public:
  BudgetJob(erd::layers::BudgetRequest request, erd::layers::Runner runner,
            QObject* parent = nullptr);
  ~BudgetJob() override;

  void start();
  void cancel() { m_cancel = true; }
  bool running() const { return m_running; }
  // The budget once finished() came.
  const erd::layers::Budget& budget() const { return m_budget; }

 signals:
  void progress(int done, int total);
  void finished();

 private:
  erd::layers::BudgetRequest m_request;
  erd::layers::Runner m_runner;
  erd::layers::Budget m_budget;
  std::atomic<bool> m_cancel{false};
  bool m_running = false;
  QThread* m_thread = nullptr;
};
