/*
 * Passes jobs to one worker through a single slot, guarded by a mutex and a condition variable
 * that both sides wait on. Work empties the slot, runs the job and stores its outcome, which Wait
 * and TakeFailure read. Under Emscripten, Submit runs the job itself, so nothing is ever left to
 * wait for.
 */
#include "progression/ProgressWriter.h"

namespace brv {

ProgressWriter::~ProgressWriter() { Finish(); }

#ifdef __EMSCRIPTEN__
// The web build has no threads: a save is written at once, on the main thread, and the
// browser's storage takes it after the frame.
void ProgressWriter::Submit(Job job) {
    Outcome outcome = job();
    if (!outcome.ok && !unreportedFailure) unreportedFailure = outcome.error;
    last = std::move(outcome);
}
ProgressWriter::Outcome ProgressWriter::Wait() { return last; }
std::optional<std::string> ProgressWriter::TakeFailure() {
    std::optional<std::string> failure = std::move(unreportedFailure);
    unreportedFailure.reset();
    return failure;
}
void ProgressWriter::Finish() {}
void ProgressWriter::Work() {}
#else
void ProgressWriter::Submit(Job job) {
    {
        const std::lock_guard lock(mutex);
        queued = std::move(job);
        if (!worker.joinable()) {
            // Finish leaves this set; a restarted worker would otherwise exit after one job yet
            // stay joinable, and later jobs would never run.
            stopping = false;
            worker = std::thread([this] { Work(); });
        }
    }
    changed.notify_all();
}

ProgressWriter::Outcome ProgressWriter::Wait() {
    std::unique_lock lock(mutex);
    // The slot is already empty while a job runs, so both conditions are needed.
    changed.wait(lock, [this] { return !queued && !writing; });
    return last;
}

std::optional<std::string> ProgressWriter::TakeFailure() {
    const std::lock_guard lock(mutex);
    std::optional<std::string> failure = std::move(unreportedFailure);
    // A moved-from optional still holds a value; without the reset the next call would report a
    // failure again.
    unreportedFailure.reset();
    return failure;
}

void ProgressWriter::Finish() {
    {
        std::unique_lock lock(mutex);
        changed.wait(lock, [this] { return !queued && !writing; });
        stopping = true;
    }
    changed.notify_all();
    // Joined without the mutex, which the worker needs to see the stop.
    if (worker.joinable()) worker.join();
}

void ProgressWriter::Work() {
    std::unique_lock lock(mutex);
    for (;;) {
        changed.wait(lock, [this] { return queued || stopping; });
        if (!queued) return;
        Job job = std::move(*queued);
        queued.reset();
        writing = true;
        // Unlocked so that Submit and TakeFailure need not wait for the job.
        lock.unlock();
        Outcome outcome = job();
        lock.lock();
        writing = false;
        // The first failure is kept until taken, even if later saves succeed.
        if (!outcome.ok && !unreportedFailure) unreportedFailure = outcome.error;
        last = std::move(outcome);
        changed.notify_all();
    }
}

#endif

}  // namespace brv
