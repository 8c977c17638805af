#pragma once
// What the knight asks of the visual it wears during a rampage or mana madness. The visual's
// own component implements it; a visual without one is served by the knight directly, which
// plays the particles of its "EndingVisualization" child.
namespace brv {

class GameObject;

class PowerVisual {
public:
    virtual ~PowerVisual() = default;
    // The warning that the power is about to end: the ending particles and the pulse sound.
    virtual void PlayEndVisualization() = 0;
    // Only the ending particles (a smash during the power).
    virtual void PlayEndingParticles() = 0;
};

// The visual's implementation on the object, or nullptr.
PowerVisual* FindPowerVisual(GameObject* visual);

}  // namespace brv
