#pragma once
// The run's feedback that is looks only: the camera's kicks, the field-of-view push at power
// speed, the value of a pick-up flashed where it was taken, and the short slow motion of a death.
// Nothing here draws from the game's random stream or changes what the run does.
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

#include <glm/glm.hpp>

namespace brv {

class CameraComponent;
class Scene;

class RunJuice : public Component {
public:
    // The one strength for every camera kick, shake, field-of-view push and flash: 1 as
    // authored, 0 for reduced motion.
    static inline float MotionScale = 1.0f;
    // The scale in force: none at all while the player asks for reduced motion.
    static float Motion();
    // Set by the executable for sessions shown on a screen; headless sessions keep full-speed
    // time so their figures stay comparable.
    static inline bool DeathSlowMotion = false;

    float PowerFovKick = 8.0f;      // degrees at mana madness' speed (rampage gets its share)
    float FovKickSmoothTime = 0.35f;
    float SlowScale = 0.3f;         // time scale at the death's slowest
    float SlowSeconds = 0.8f;       // real seconds held slow
    float SlowRecoverSeconds = 0.35f;

    bool Configure(const nlohmann::json& fields, std::string* error) override;
    void Update() override;

    // A short knock of the run camera, `strength` units at most on each axis.
    static void Kick(float strength, float seconds = 0.16f);
    // Shows "+value" rising and fading at `at`; takes within a moment of each other add up.
    static void FlashValue(Scene& scene, glm::vec3 at, int value);

    // The time scale `realSeconds` into a death's slow motion (1 when it has passed).
    static float SlowMotionScale(float realSeconds, float slowScale, float holdSeconds, float recoverSeconds);
    float FovKick() const { return fovKick; }

private:
    CameraComponent* RunCameraView() const;
    float fovKick = 0.0f, fovVelocity = 0.0f;
    bool wasDead = false;
    float slowClock = -1.0f;  // real seconds into the slow motion; negative when none
    float setScale = 1.0f;    // the time scale last written here
};

// A flashed value: rises and fades, then removes its object.
class ValueFlash : public Component {
public:
    int Value = 0;
    float Age = 0.0f;
    float Lifetime = 0.7f;
    float RiseSpeed = 1.6f;
    void Add(int value);
    void Update() override;
};

}  // namespace brv
