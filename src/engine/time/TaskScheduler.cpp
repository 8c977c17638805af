/*
 * Keeps waiting coroutines and delayed calls as entries and wakes each when its wait is over.
 * Start runs a task up to its first wait, Resume turns the request left in the promise into the
 * entry's kind and deadline, and Advance decides during RunFrame or RunEndOfFrame whether the
 * entry is due. During such a pass new entries go to `incoming` and stopped ones are only marked;
 * Collect settles both afterwards.
 */
#include "engine/time/TaskScheduler.h"

#include "engine/time/GameTime.h"

#include <algorithm>

namespace brv {

TaskScheduler::~TaskScheduler() { Clear(); }

// Both lists are emptied before a coroutine is destroyed, so a destructor in its frame that calls
// back into the scheduler does not meet a list being walked.
void TaskScheduler::Clear() {
    std::vector<Entry> dying;
    dying.swap(entries);
    for (Entry& e : incoming) dying.push_back(std::move(e));
    incoming.clear();
    for (Entry& e : dying)
        if (e.coroutine) e.coroutine.destroy();
}

// The generation tells the owner from a later entity in the same slot.
bool TaskScheduler::OwnerAlive(const Entry& e) const {
    return !e.hasOwner || EntityTable::Lookup(e.ownerIndex, e.ownerGeneration) != nullptr;
}

void TaskScheduler::Resume(Entry& e) {
    e.coroutine.resume();
    if (e.coroutine.done()) {
        e.finished = true;
        return;
    }
    WaitRequest& w = e.coroutine.promise().wait;
    e.kind = w.kind;
    e.condition = std::move(w.condition);
    e.startedFrame = time.FrameCount();
    switch (w.kind) {
        // `remaining` holds a point on the clock, not a countdown: a wait of 0.75 begun at 10.0
        // stores 10.75.
        case WaitKind::GameSeconds: e.remaining = time.PreciseTime() + w.seconds; break;
        case WaitKind::RealSeconds: e.remaining = time.RealtimeSinceStartup() + w.seconds; break;
        default: e.remaining = 0.0; break;
    }
    // Without the reset, a suspend that sets no request would repeat the old one; now it reads as
    // None, which Advance treats like NextFrame.
    w = WaitRequest{};
}

TaskId TaskScheduler::Start(Entity* owner, Task task) {
    Entry e;
    e.id = nextId++;
    e.coroutine = task.Release();
    if (!e.coroutine) return 0;
    if (owner) {
        e.hasOwner = true;
        e.ownerIndex = owner->SlotIndex();
        e.ownerGeneration = owner->SlotGeneration();
    }
    // The entry is still a local here, so a task that starts others before its first wait cannot
    // move it by growing a list.
    Resume(e);
    const TaskId id = e.id;
    if (e.finished) {
        e.coroutine.destroy();
        return id;
    }
    (running ? incoming : entries).push_back(std::move(e));
    return id;
}

TaskId TaskScheduler::Invoke(Entity* owner, double seconds, std::function<void()> fn, bool realTime) {
    Entry e;
    e.id = nextId++;
    e.call = std::move(fn);
    if (owner) {
        e.hasOwner = true;
        e.ownerIndex = owner->SlotIndex();
        e.ownerGeneration = owner->SlotGeneration();
    }
    e.kind = realTime ? WaitKind::RealSeconds : WaitKind::GameSeconds;
    e.remaining = (realTime ? time.RealtimeSinceStartup() : time.PreciseTime()) + seconds;
    e.startedFrame = time.FrameCount();
    const TaskId id = e.id;
    (running ? incoming : entries).push_back(std::move(e));
    return id;
}

// Moves game-time deadlines along with a clock that jumps: from 10 to 100, a delta of 90 turns
// 10.75 into 100.75 and leaves 0.75 to wait.
void TaskScheduler::ShiftGameTime(double delta) {
    for (auto* list : {&entries, &incoming})
        for (Entry& e : *list)
            if (e.kind == WaitKind::GameSeconds) e.remaining += delta;
}

void TaskScheduler::Stop(TaskId id) {
    for (auto* list : {&entries, &incoming})
        for (Entry& e : *list)
            if (e.id == id) e.finished = true;
    if (!running) Collect();
}

void TaskScheduler::StopAllOf(const Entity* owner) {
    if (!owner) return;
    for (auto* list : {&entries, &incoming})
        for (Entry& e : *list)
            if (e.hasOwner && e.ownerIndex == owner->SlotIndex() && e.ownerGeneration == owner->SlotGeneration())
                e.finished = true;
    if (!running) Collect();
}

bool TaskScheduler::IsRunning(TaskId id) const {
    for (const auto* list : {&entries, &incoming})
        for (const Entry& e : *list)
            if (e.id == id) return !e.finished && OwnerAlive(e);
    return false;
}

size_t TaskScheduler::Count() const {
    size_t n = 0;
    for (const auto* list : {&entries, &incoming})
        for (const Entry& e : *list)
            if (!e.finished && OwnerAlive(e)) ++n;
    return n;
}

void TaskScheduler::Advance(Entry& e, bool endOfFrame) {
    if (e.finished) return;
    if (!OwnerAlive(e)) {
        e.finished = true;
        return;
    }
    bool due = false;
    const bool laterFrame = time.FrameCount() > e.startedFrame;
    switch (e.kind) {
        case WaitKind::None:
        case WaitKind::NextFrame: due = !endOfFrame && laterFrame; break;
        case WaitKind::GameSeconds: due = !endOfFrame && time.PreciseTime() >= e.remaining; break;
        case WaitKind::RealSeconds: due = !endOfFrame && time.RealtimeSinceStartup() >= e.remaining; break;
        // Needs no later frame, so a wait begun during RunFrame ends in the same frame's
        // RunEndOfFrame.
        case WaitKind::EndOfFrame: due = endOfFrame; break;
        case WaitKind::Until: due = !endOfFrame && laterFrame && (!e.condition || e.condition()); break;
    }
    if (!due) return;
    if (e.coroutine) {
        Resume(e);
    } else {
        // Marked before the call, so IsRunning is already false for this id inside it.
        e.finished = true;
        if (e.call) e.call();
    }
}

void TaskScheduler::Collect() {
    // A coroutine handle does not free its frame, so the frame goes before the entry is erased.
    for (Entry& e : entries)
        if (e.finished && e.coroutine) {
            e.coroutine.destroy();
            e.coroutine = {};
        }
    entries.erase(std::remove_if(entries.begin(), entries.end(), [](const Entry& e) { return e.finished; }),
                  entries.end());
    // An entry stopped while in `incoming` moves over too; Advance skips it and the next Collect
    // removes it.
    for (Entry& e : incoming) entries.push_back(std::move(e));
    incoming.clear();
}

void TaskScheduler::RunFrame() {
    // While this is set, Start and Invoke leave `entries` alone and Stop does not collect, so the
    // reference Advance holds stays valid.
    running = true;
    // Index loop: tasks started while resuming go to `incoming` and wait for the next frame.
    for (size_t i = 0; i < entries.size(); ++i) Advance(entries[i], false);
    running = false;
    Collect();
}

void TaskScheduler::RunEndOfFrame() {
    running = true;
    for (size_t i = 0; i < entries.size(); ++i) Advance(entries[i], true);
    running = false;
    Collect();
}

}  // namespace brv
