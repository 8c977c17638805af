#pragma once
// The tweened trap parts and their start: each holder keeps its object's tween rewound and
// paused from the moment the tile is taken from the pool; the resumer lets every tween below it
// run when the start signal comes.
#include "engine/scene/Component.h"

namespace brv {

class TweenResumer : public Component {
public:
    void OnMessage(std::string_view name, const MessageArg& arg) override;
    void Play();
};

// Moving blade drums' carriage.
class CwodAutoPlay : public Component {
public:
    void OnSpawned() override;
};

// Wall-blade holders.
class WallBladesAutoPlay : public Component {
public:
    void OnSpawned() override;
};

// Pressing walls.
class WallPressAutoPlay : public Component {
public:
    void OnSpawned() override;
};

}  // namespace brv
