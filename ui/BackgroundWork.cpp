#include "ui/BackgroundWork.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <atomic>
#include <exception>
#include <thread>

namespace zelvar {

void RunOffUiThread(const std::function<void()>& work) {
  QEventLoop loop;
  std::atomic<bool> done{false};
  std::exception_ptr failure;
  std::thread worker([&] {
    try {
      work();
    } catch (...) {
      failure = std::current_exception();
    }
    done = true;
    QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
  });
  // A quit that arrived before exec is still queued, so the loop ends either way.
  if (!done) loop.exec();
  worker.join();
  if (failure) std::rethrow_exception(failure);
}

void PostToUiThread(QObject* context, std::function<void()> task) {
  QMetaObject::invokeMethod(context, std::move(task), Qt::QueuedConnection);
}

void WaitProcessingEvents(int ms) {
  if (ms <= 0) {
    QCoreApplication::processEvents();
    return;
  }
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

}  // namespace zelvar
