#pragma once

#include <QThread>
#include <functional>

#include "bridge/command_bridge.h"

namespace parlex::shell {

// The thread on which the calls that touch other applications run, one after the other: they wait
// for the user to let go of keys, for other programs to answer on the clipboard and the
// accessibility bus, and for windows to become active. The pages and the windows stay responsive
// meanwhile. Work posted before the thread ends is done before it ends.
class ApplicationsThread : public bridge::ApplicationsThread {
public:
    // `started` runs first on the new thread: what the work uses must be made there.
    explicit ApplicationsThread(std::function<void()> started = {});
    ~ApplicationsThread() override;

    void post(std::function<void()> work) override;

private:
    QThread thread_;
    QObject* worker_;
};

}  // namespace parlex::shell
