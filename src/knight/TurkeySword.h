#pragma once
// The turkey leg a rampaging knight holds in its sword hand. It shows its whole leg first and
// a more eaten one at every bite, up to four bites.
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

namespace brv {

class TurkeySword : public Component {
public:
    static constexpr int MaxBites = 4;

    std::string BaseLeg;            // template of the whole leg
    std::vector<std::string> Legs;  // templates of the leg after each bite, ever more eaten
    int Bites = 0;

    bool Configure(const nlohmann::json& fields, std::string* error) override;
    void Awake() override;
    void Bite();
    GameObject* ShownModel() const { return shown.Get(); }

private:
    void Show(const std::string& model);

    ObjectHandle shown;
    glm::vec3 placePosition{0.0f};
    glm::quat placeRotation{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace brv
