/*
 * Runs a job to completion on a dedicated QThread whose stack size is set before it starts.
 * Exceptions are turned into a status and message instead of escaping the thread.
 */
#include "host/stack_thread.h"

#include <QThread>

#include <exception>
#include <memory>

namespace orv::host {

StackThreadResult runOnStackThread(std::size_t stackBytes, const std::function<void()>& job) {
    StackThreadResult result;
    // job and result are captured by reference; both outlive the thread because the function waits
    // for it before returning.
    std::unique_ptr<QThread> thread(QThread::create([&job, &result] {
        try {
            job();
        } catch (const std::exception& e) {
            result.status = StackThreadResult::Status::threw;
            result.message = e.what();
        } catch (...) {
            result.status = StackThreadResult::Status::threw;
            result.message = "unknown error";
        }
    }));
    thread->setStackSize(static_cast<uint>(stackBytes));
    thread->start();
    // A thread that could not be created is neither running nor finished.
    if (!thread->isRunning() && !thread->isFinished()) {
        result.status = StackThreadResult::Status::couldNotStart;
        return result;
    }
    thread->wait();
    return result;
}

}  // namespace orv::host
