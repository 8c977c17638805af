#pragma once
// Notices, between two frames, that a run of the game began or ended (replays mark the one
// and save at the other).
namespace brv {

class RunWatch {
public:
    struct Change {
        bool began = false;
        bool ended = false;
    };
    // Call once after every frame.
    Change AfterFrame();
    bool Running() const { return running; }

private:
    bool running = false;
    int ended = 0;
};

}  // namespace brv
