#pragma once
// Runs the cooperative tasks and the delayed calls of one scene. A task or call belongs to an
// owner (a scene object or component, or nothing); when the owner is destroyed the task ends
// without being resumed again.
#include "engine/scene/Handle.h"
#include "engine/time/Task.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace brv {

class GameTime;

using TaskId = uint64_t;

class TaskScheduler {
public:
    explicit TaskScheduler(const GameTime& time) : time(time) {}
    ~TaskScheduler();
    TaskScheduler(const TaskScheduler&) = delete;
    TaskScheduler& operator=(const TaskScheduler&) = delete;

    // The task runs up to its first wait at once.
    TaskId Start(Entity* owner, Task task);
    // Calls `fn` after `seconds` of game time (or real time).
    TaskId Invoke(Entity* owner, double seconds, std::function<void()> fn, bool realTime = false);
    void Stop(TaskId id);
    void StopAllOf(const Entity* owner);
    void Clear();  // ends every task at once
    bool IsRunning(TaskId id) const;
    size_t Count() const;
    // The game clock was set forward (or back) by `delta`: game-time waits keep what they had left.
    void ShiftGameTime(double delta);

    // Frame loop: after Update, resume what is due; at the end of the frame, the
    // end-of-frame waits.
    void RunFrame();
    void RunEndOfFrame();

private:
    struct Entry {
        TaskId id = 0;
        Task::Handle coroutine;        // empty for a delayed call
        std::function<void()> call;
        uint32_t ownerIndex = 0, ownerGeneration = 0;
        bool hasOwner = false;
        double remaining = 0.0;
        WaitKind kind = WaitKind::None;
        std::function<bool()> condition;
        int64_t startedFrame = -1;
        bool finished = false;
    };
    bool OwnerAlive(const Entry& e) const;
    void Resume(Entry& e);
    void Advance(Entry& e, bool endOfFrame);
    void Collect();

    const GameTime& time;
    std::vector<Entry> entries;
    std::vector<Entry> incoming;  // started while running, joined after
    TaskId nextId = 1;
    bool running = false;
};

}  // namespace brv
