/*
 * Runs posted functions one after the other, in posting order, as queued calls to an object that
 * lives on its own thread.
 */
#include "shell/applications_thread.h"

namespace parlex::shell {

ApplicationsThread::ApplicationsThread(std::function<void()> started) : worker_(new QObject) {
    thread_.setObjectName(QStringLiteral("applications"));
    worker_->moveToThread(&thread_);
    QObject::connect(&thread_, &QThread::finished, worker_, &QObject::deleteLater);
    thread_.start();
    if (started) post(std::move(started));
}

ApplicationsThread::~ApplicationsThread() {
    // Quitting is queued like any work, so what was posted earlier runs first.
    post([] { QThread::currentThread()->quit(); });
    thread_.wait();
}

void ApplicationsThread::post(std::function<void()> work) {
    QMetaObject::invokeMethod(worker_, std::move(work), Qt::QueuedConnection);
}

}  // namespace parlex::shell
