/*
 * Runs one budget on a worker thread and keeps the result in the job. start() gives the request
 * the job's cancel flag and a progress callback. The worker writes m_budget, so it is read after
 * finished().
 */
#include "BudgetJob.h"

#include <QMetaObject>
#include <QPointer>
#include <QThread>

BudgetJob::BudgetJob(erd::layers::BudgetRequest request, erd::layers::Runner runner,
                     QObject* parent)
    : QObject(parent), m_request(std::move(request)), m_runner(std::move(runner)) {}

BudgetJob::~BudgetJob() {
  if (!m_thread) return;
  // Set before the wait, so the reruns can end early.
  m_cancel = true;
  m_thread->wait();
  delete m_thread;
}

void BudgetJob::start() {
  // m_thread stays set after the end, so a job runs once.
  if (m_running || m_thread) return;
  m_running = true;
  m_request.cancel = &m_cancel;
  // From the reruns' threads: queued to this job's thread (dropped once the
  // job is gone).
  m_request.progress = [this](int done, int total) {
    QMetaObject::invokeMethod(
        this, [this, done, total]() { emit progress(done, total); }, Qt::QueuedConnection);
  };
  m_thread = QThread::create([this]() { m_budget = erd::layers::runBudget(m_request, m_runner); });
  connect(m_thread, &QThread::finished, this, [this]() {
    m_running = false;
    emit finished();
  });
  m_thread->start();
}
