#pragma once
// The knight's steps, one at each foot contact of the run cycle (the run clip's "Footstep"
// events), left then right: they keep the pace the knight runs at, whatever the frame rate.
#include "engine/scene/Component.h"

namespace brv {

class Footsteps : public Component {
public:
    void OnMessage(std::string_view name, const MessageArg& arg) override;
    // Steps heard so far; the next is the left foot when even.
    int StepsTaken() const { return steps; }

private:
    int steps = 0;
};

}  // namespace brv
