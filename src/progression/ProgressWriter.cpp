/*
 * Hands save jobs to one background thread through a single slot. Submit fills it, Work empties it
 * and runs the job unlocked, and Wait and Finish sleep until slot and job are done. One mutex
 * guards the slot, flags and results.
 */
#include "progression/ProgressWriter.h"

namespace brv {

ProgressWriter::~ProgressWriter() { Finish(); }

void ProgressWriter::Submit(Job job) {
    {
        const std::lock_guard lock(mutex);
        queued = std::move(job);
        if (!worker.joinable()) {
            // Left set by an earlier Finish, this would end the new worker after its first job.
            stopping = false;
            worker = std::thread([this] { Work(); });
        }
    }
    changed.notify_all();
}

ProgressWriter::Outcome ProgressWriter::Wait() {
    std::unique_lock lock(mutex);
    changed.wait(lock, [this] { return !queued && !writing; });
    return last;
}

std::optional<std::string> ProgressWriter::TakeFailure() {
    const std::lock_guard lock(mutex);
    std::optional<std::string> failure = std::move(unreportedFailure);
    // A moved-from optional still holds a value, so without this the next call would report a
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
        lock.unlock();
        Outcome outcome = job();
        lock.lock();
        writing = false;
        // Must precede the move below; an earlier failure not yet taken is kept.
        if (!outcome.ok && !unreportedFailure) unreportedFailure = outcome.error;
        last = std::move(outcome);
        changed.notify_all();
    }
}

}  // namespace brv
