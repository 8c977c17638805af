#pragma once
// What the autopilot knows of the hazards that move: the pendulums' swing, the tweened
// machinery (rams, the blade drums' carriage, wall presses, wall blades) with the moment its
// start signal will come, a portcullis that drops as the knight runs into its volume, the gorks' patrol, alert and charge, and where a jelly cube may have
// rolled by then. Each is read off its own state and timing when the forecast begins, then
// played forward step by step along with the knight of each plan, so a plan is judged against
// where each part will be rather than where it stands now. A jelly cube's rolls are drawn at
// random when their moment comes; every roll it could make counts.
#include "run/RouteAhead.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

namespace brv {

class FloorProbe;
class GameObject;
class Gork;

// The knight as the hazards see it at one step of a forecast.
struct KnightAt {
    glm::vec3 root{0.0f};     // its object, on the path's centre line
    glm::vec3 stage{0.0f};    // its body's feet
    glm::vec3 heading{0.0f, 0.0f, 1.0f};
    glm::vec3 motion{0.0f, 0.0f, 1.0f};  // the way its body moved this step (sideways while shifting lanes)
    float bodyLow = 1.0f, bodyHigh = 1.25f;  // centres of its capsule's end spheres above the feet
};

class HazardWatch {
public:
    // The forecast's own copy of what changes as the hazards play out.
    struct Play {
        struct GorkState {
            glm::vec3 position{0.0f};
            glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
            float speed = 0.0f, alertTime = 0.0f;
            int state = 0, current = 0, next = 0;
        };
        std::vector<GorkState> gorks;
        std::vector<float> startAt;  // per tweened mover: forecast time it runs from (-1 not yet)
        std::vector<float> autoDelayAt;  // per auto start not yet counting: its delay's end (-1)
        std::vector<glm::vec2> gateFall;  // per gate: (forecast time its fall began, speed); x < 0 not yet
    };

    // Reads the hazards on the route's tiles as they stand now. `speedFactor` is the knight's
    // (rampage, mana madness), by which the traps' start timers run faster.
    void Watch(const std::vector<RouteStep>& route, float runSpeed, float speedFactor, float dt);
    bool Empty() const;
    // A collider whose place the watch plays out (the sweeps leave it to the watch).
    bool Moves(const GameObject* object) const;

    Play Begin() const;
    // Moves the hazards on to forecast time `t`, the knight being where `k` says.
    void Step(Play& play, float t, const KnightAt& k, FloorProbe& floors) const;
    // What the knight's body, widened by `margin`, touches at forecast time `t`; the body is
    // taken as far ahead as the knight's own collision check looks.
    GameObject* Meets(const Play& play, float t, const KnightAt& k, float margin) const;

    // Counts of what is watched, for tests.
    size_t Movers() const { return swings.size() + tweens.size() + gorks.size() + cubes.size() + gates.size(); }

private:
    struct Shape {
        GameObject* object = nullptr;
        bool capsule = false;
        glm::vec3 centre{0.0f};  // in the part's own frame
        glm::vec3 half{0.5f};    // box
        float radius = 0.5f, halfLength = 0.0f;  // capsule: about its own y
        glm::mat4 fromMover{1.0f};  // the part's frame in its mover's frame
    };
    struct Swing {  // a pendulum: a turn about its local z
        glm::mat4 parent{1.0f};
        glm::vec3 local{0.0f};
        float elapsed = 0.0f, phase = 0.0f, angularVelocity = 1.0f, maxAngle = 60.0f;
        std::vector<Shape> parts;
    };
    struct Trigger {
        glm::mat4 toLocal{1.0f};
        glm::vec3 centre{0.0f}, half{0.5f};
    };
    struct Moved {  // something a position tween carries
        const class Tween* tween = nullptr;
        glm::mat4 parent{1.0f};
        glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 localScale{1.0f};
        float startIn = 0.0f;  // seconds until it runs; negative: it waits for a signal
        int trigger = -1;      // the volume whose entry starts it
        int autoStart = -1;    // the tile's own start, not yet counting
        std::vector<Shape> parts;
    };
    struct AutoStart {
        glm::vec3 position{0.0f};
        float offset = -1.0f;
    };
    struct GorkView {
        const Gork* gork = nullptr;
        std::vector<glm::vec3> patrol;
        float alertRange = 30.0f;
        glm::vec3 boxCentre{0.0f}, boxHalf{0.5f};
        GameObject* object = nullptr;
        std::vector<const PathTile*> tiles;  // its floor may be any of these
    };
    struct CubePath {  // one way the rolls may fall: local x by time
        std::vector<glm::vec2> keys;  // (time, x), x held after the last
    };
    struct Cube {
        glm::mat4 parent{1.0f};
        glm::vec3 local{0.0f};
        glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
        std::vector<CubePath> paths;
        Shape part;
    };

    struct Gate {  // a portcullis: drops when the volume before it is entered
        glm::mat4 parent{1.0f};
        glm::vec3 local{0.0f};
        glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
        float fallLeft = 0.0f;  // seconds of the fall still to come
        float velocity = 0.0f, lowest = 3.0f;
        bool falling = false;
        const class PortcullisTrigger* volume = nullptr;  // not yet entered
        int trigger = -1;
        std::vector<Shape> parts;
    };
    void WatchTile(const PathTile& tile, const std::vector<RouteStep>& route);
    static bool TouchesBody(const Shape& s, const glm::mat4& world, const KnightAt& k, float margin);

    float runSpeed = 20.0f, speedFactor = 1.0f, dt = 0.02f;
    std::vector<Swing> swings;
    std::vector<Moved> tweens;
    std::vector<Trigger> triggers;
    std::vector<AutoStart> autoStarts;
    std::vector<GorkView> gorks;
    std::vector<Cube> cubes;
    std::vector<Gate> gates;
    std::vector<const GameObject*> moving;
};

}  // namespace brv
