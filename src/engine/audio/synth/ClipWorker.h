#pragma once
// One background thread that readies clips of a sound bank in the order they are asked for,
// so that a clip asked for before the bank was readied never renders on the asking thread.
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

namespace brv {

class SoundBank;

class ClipWorker {
public:
    explicit ClipWorker(const SoundBank& bank);
    ~ClipWorker();  // finishes the clip at hand, drops the rest
    ClipWorker(const ClipWorker&) = delete;
    ClipWorker& operator=(const ClipWorker&) = delete;

    void Request(std::string clipName);

private:
    void Work();

    const SoundBank& bank;
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::string> queue;
    bool stopping = false;
    std::thread thread;  // last: starts once the rest is set up
};

}  // namespace brv
