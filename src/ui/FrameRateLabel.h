#pragma once
// The frame-rate display the options screen's hidden button switches on: a label on its
// object shows the frames per second, smoothed.
#include "engine/scene/Component.h"

#include <string>

namespace brv {

class FrameRateLabel : public Component {
public:
    static inline bool Shown = false;
    std::string Suffix = " FPS";

    bool Configure(const nlohmann::json& fields, std::string* error) override;
    void Update() override;

private:
    float smoothed = 0.0f;
    int lastShown = -1;
};

}  // namespace brv
