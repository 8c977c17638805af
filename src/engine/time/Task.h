#pragma once
// Cooperative tasks on the main thread, written as C++20 coroutines:
//
//   Task Door::Open() {
//       co_await WaitSeconds(0.75f);      // game time: stands still while the game is paused
//       co_await WaitRealSeconds(3.0f);   // real time
//       co_await WaitUntil([this] { return ready; });
//       co_await NextFrame();
//       co_await WaitEndOfFrame();
//   }
//   scene.Tasks().Start(this, Open());   // ends with its owner
//
// A task is resumed only by the frame loop; nothing runs on another thread.
#include "engine/time/Coroutine.h"
#include <exception>
#include <functional>
#include <utility>

namespace brv {

enum class WaitKind { None, NextFrame, GameSeconds, RealSeconds, EndOfFrame, Until };

struct WaitRequest {
    WaitKind kind = WaitKind::None;
    double seconds = 0.0;
    std::function<bool()> condition;
};

class Task {
public:
    struct promise_type {
        WaitRequest wait;
        Task get_return_object() { return Task(co::coroutine_handle<promise_type>::from_promise(*this)); }
        co::suspend_always initial_suspend() noexcept { return {}; }
        co::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = co::coroutine_handle<promise_type>;

    Task() = default;
    explicit Task(Handle h) : handle(h) {}
    Task(Task&& other) noexcept : handle(std::exchange(other.handle, {})) {}
    Task& operator=(Task&& other) noexcept {
        if (this != &other) {
            if (handle) handle.destroy();
            handle = std::exchange(other.handle, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() {
        if (handle) handle.destroy();
    }
    Handle Release() { return std::exchange(handle, {}); }

private:
    Handle handle;
};

struct WaitAwaiter {
    WaitRequest request;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle h) { h.promise().wait = std::move(request); }
    void await_resume() const noexcept {}
};

inline WaitAwaiter NextFrame() { return {{WaitKind::NextFrame, 0.0, {}}}; }
inline WaitAwaiter WaitSeconds(double gameSeconds) { return {{WaitKind::GameSeconds, gameSeconds, {}}}; }
inline WaitAwaiter WaitRealSeconds(double realSeconds) { return {{WaitKind::RealSeconds, realSeconds, {}}}; }
inline WaitAwaiter WaitEndOfFrame() { return {{WaitKind::EndOfFrame, 0.0, {}}}; }
inline WaitAwaiter WaitUntil(std::function<bool()> condition) {
    return {{WaitKind::Until, 0.0, std::move(condition)}};
}

}  // namespace brv
