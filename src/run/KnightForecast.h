#pragma once
// Where the knight will be over the next seconds if the player does this or that: its run,
// lane shifts, turns at the corners, jumps, slides and falls, stepped the way the knight steps
// them, with its body swept along the way against walls and hazards the way its own collision
// check sweeps it. What it meets there is what would meet the knight.
#include "run/HazardWatch.h"
#include "run/MimicWatch.h"
#include "run/RouteAhead.h"

#include <glm/glm.hpp>
#include <vector>

namespace brv {

class Character;
class FloorProbe;
class GameObject;
class Scene;

enum class VerticalMove { None, Jump, Slide };  // in the air: a longer jump, a quick drop

struct ForecastPlan {
    int laneSteps = 0;         // lane presses, right positive
    float laneAt = 0.0f;       // seconds until the first press
    VerticalMove vertical = VerticalMove::None;
    float verticalAt = 0.0f;   // seconds until the up or down gesture
};

struct Forecast {
    enum class End { Clear, Collision, Fall, Lava, OffPath };
    End end = End::Clear;
    float time = 0.0f;           // of the end, or how far it looked when clear
    GameObject* object = nullptr;
    int turnsBefore = 0;         // corners turned before the end
    bool Clear() const { return end == End::Clear; }
};

// The knight as the forecast starts from it.
struct KnightSnapshot {
    glm::vec3 root{0.0f}, heading{0.0f, 0.0f, 1.0f};
    float lateral = 0.0f, lateralTarget = 0.0f;  // stage offset from the centre line, right positive
    int lane = 1, newLane = 1;
    bool changingLanes = false;
    float y = 0.0f;
    float speed = 0.0f, runSpeed = 20.0f, acceleration = 1.0f, jumpForwardSpeed = 20.0f, speedFactor = 1.0f;
    float shiftFactor = 2.25f, laneWidth = 10.0f / 3.0f;
    float verticalSpeed = 0.0f, gravity = 36.0f, gravityFactor = 1.0f, jumpSpeed = -17.0f, maxFallSpeed = 120.0f;
    float fallThresh = 0.25f;
    bool jumping = false, falling = false, sliding = false, agile = true, manaMad = false;
    float slideLeft = 0.0f, slideTime = 1.0f;
    float dt = 0.02f;

    // Reads the knight; the slide's time left and the air's gravity are the caller's guesses,
    // since the knight keeps them to itself.
    static KnightSnapshot Of(const Character& knight, float slideLeft, float gravityFactor);
};

class KnightForecast {
public:
    KnightForecast(Scene& scene, FloorProbe& floors) : scene(scene), floors(floors) {}

    // `turnLag`: seconds from entering a corner to the turn gesture taking hold; `turnReady`
    // gives, per route step, the time from now the turn is already set for (negative: not yet).
    void Begin(const KnightSnapshot& knight, const std::vector<RouteStep>& route, float turnLag,
               std::vector<float> turnReady = {});

    // Plays the plan forward for `horizon` seconds, or until `commitAfterMove` seconds past the
    // end of its jump or slide. `margin` widens the knight's body all round.
    Forecast Run(const ForecastPlan& plan, float horizon, float margin, float commitAfterMove = -1.0f) const;

    int SweepCount() const { return sweeps; }
    const HazardWatch& Hazards() const { return hazards; }

private:
    struct Sim;
    bool Sweep(Sim& s, float margin, Forecast& out) const;
    bool MeetsMimic(Sim& s, float margin, Forecast& out) const;
    bool IsMimic(const GameObject* object) const;
    bool PlayedOut(const GameObject* object) const { return IsMimic(object) || hazards.Moves(object); }
    bool TryTurn(Sim& s, size_t index, glm::vec3 fromStage) const;
    const PathTile* TileUnder(const Sim& s, glm::vec3 point) const;

    Scene& scene;
    FloorProbe& floors;
    KnightSnapshot start;
    std::vector<RouteStep> route;
    std::vector<float> turnReady;
    std::vector<MimicView> mimics;
    HazardWatch hazards;
    float turnLag = 0.0f;
    mutable int sweeps = 0;
};

}  // namespace brv
