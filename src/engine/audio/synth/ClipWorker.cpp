/*
 * Readies clips of a sound bank away from the asking thread: Request queues a name and Work
 * prepares the names one at a time, in order. The queue and the stopping flag are shared, so both
 * are touched only under the mutex. In an Emscripten build Request prepares the clip itself before
 * returning.
 */
#include "engine/audio/synth/ClipWorker.h"

#include "engine/audio/synth/SoundBank.h"

namespace brv {

#ifdef __EMSCRIPTEN__
// No threads on the web: a clip asked for early is readied at once, on the asking thread.
ClipWorker::ClipWorker(const SoundBank& bank) : bank(bank) {}
ClipWorker::~ClipWorker() = default;
void ClipWorker::Request(std::string clipName) { bank.Prepare(clipName); }
void ClipWorker::Work() {}
#else
ClipWorker::ClipWorker(const SoundBank& bank) : bank(bank), thread([this] { Work(); }) {}

ClipWorker::~ClipWorker() {
    {
        std::lock_guard lock(mutex);
        stopping = true;
    }
    wake.notify_all();
    // The thread uses this object's members and the bank, so it must end before they go.
    thread.join();
}

void ClipWorker::Request(std::string clipName) {
    {
        std::lock_guard lock(mutex);
        queue.push_back(std::move(clipName));
    }
    wake.notify_one();
}

void ClipWorker::Work() {
    std::unique_lock lock(mutex);
    for (;;) {
        // Checking the condition under the lock catches a request made before the wait began.
        wake.wait(lock, [&] { return stopping || !queue.empty(); });
        if (stopping) return;
        const std::string name = std::move(queue.front());
        queue.pop_front();
        // Released while the clip is prepared, so that Request never waits for a render.
        lock.unlock();
        bank.Prepare(name);
        lock.lock();
    }
}

#endif

}  // namespace brv
