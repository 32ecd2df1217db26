// Long work off the GUI thread: a job runs on a thread of its own and its
// result is delivered to `done` in the receiver's thread when it ends (not
// at all when the receiver is gone by then).
#pragma once

#include <QObject>
#include <QThread>

#include <functional>
#include <memory>

template <typename Result>
void runInBackground(QObject* receiver, std::function<Result()> job,
                     std::function<void(Result&)> done) {
  auto result = std::make_shared<Result>();
  QThread* thread = QThread::create([job = std::move(job), result]() { *result = job(); });
  QObject::connect(thread, &QThread::finished, receiver,
                   [done = std::move(done), result]() { done(*result); });
  QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
  thread->start();
}
