#pragma once
// Writes saves off the main thread, so a save's flushes never stall a frame. One worker takes
// the saves strictly in the order given; a save that has not started yet is dropped when a
// newer one arrives (the newer holds everything the older held). The worker only ever sees
// the job it is given, never the record itself.
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace brv {

class ProgressWriter {
public:
    struct Outcome {
        bool ok = true;
        std::string error;  // what went wrong, for the player
    };
    using Job = std::function<Outcome()>;

    ProgressWriter() = default;
    ProgressWriter(const ProgressWriter&) = delete;
    ProgressWriter& operator=(const ProgressWriter&) = delete;
    // Waits for the last save.
    ~ProgressWriter();

    // Queues the job, replacing a queued one that has not started. The worker starts on the
    // first job, so a manager that never saves costs no thread.
    void Submit(Job job);
    // Waits until every queued job is done; the outcome of the newest one.
    Outcome Wait();
    // The error of a failed save that nobody has asked about yet; never waits.
    std::optional<std::string> TakeFailure();
    // Waits for the last save and ends the worker; a later Submit starts a new one.
    void Finish();

private:
    void Work();

    std::mutex mutex;
    std::condition_variable changed;
    std::optional<Job> queued;
    bool writing = false;
    bool stopping = false;
    Outcome last;
    std::optional<std::string> unreportedFailure;
    std::thread worker;
};

}  // namespace brv
