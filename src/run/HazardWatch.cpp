/*
 * Foretells whether the knight's body would touch a moving hazard on its route, by playing the
 * hazards forward instead of waiting for the scene. Watch takes down the movers on the route's
 * tiles, Begin makes a Play holding what can still change, Step advances that Play as the knight
 * moves, and Meets asks what would touch the body at a given time. Swinging pendulums and rolling
 * cubes depend on time alone, so they keep nothing in the Play; held tweens, gates and gorks
 * answer to the knight and need Step first. Step and Meets leave the watch unchanged, so several
 * Plays can start from one Watch. Times count in seconds from the snapshot.
 */
#include "run/HazardWatch.h"

#include "core/Layers.h"
#include "core/Rotation.h"
#include "dungeon/PathTile.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"
#include "hazards/critters/Gork.h"
#include "hazards/critters/JellyCube.h"
#include "hazards/traps/AutoPlay.h"
#include "hazards/traps/Pendulum.h"
#include "hazards/traps/Portcullis.h"
#include "hazards/traps/TrapTrigger.h"
#include "hazards/traps/TweenStarters.h"
#include "run/FloorProbe.h"
#include "treasure/Spline.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace brv {
namespace {
constexpr float kBodyRadius = 0.25f;
// The knight's collision check looks this far ahead of its body along its way.
constexpr float kLookAhead = 0.5f;
// The knight's trigger box, over its feet.
constexpr glm::vec3 kTriggerCentre{0.0f, 0.9f, 0.0f}, kTriggerHalf{0.35f, 0.85f, 0.35f};
// How far ahead a cube's rolls are played out.
constexpr float kCubeHorizon = 3.6f;

// Turns first, then moves. No scale goes in, and Inverse relies on that.
glm::mat4 PlacedAt(glm::vec3 position, glm::quat rotation) {
    return glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(rotation);
}
glm::mat4 WorldOf(const GameObject& o) { return PlacedAt(o.transform.Position(), o.transform.Rotation()); }
// An object without a parent gets the identity, so its local position serves as its world
// position.
glm::mat4 ParentOf(const GameObject& o) { return o.Parent() ? WorldOf(*o.Parent()) : glm::mat4(1.0f); }
// Frames here are turns and moves only, so the inverse is the transpose's.
glm::mat4 Inverse(const glm::mat4& m) {
    // The turn is undone by its transpose, and the move is turned back and negated. With no turn
    // and a move of (3, 0, 0) the result moves by (-3, 0, 0). A scaled matrix would come out wrong
    // here.
    const glm::mat3 r = glm::transpose(glm::mat3(m));
    glm::mat4 out(r);
    out[3] = glm::vec4(-(r * glm::vec3(m[3])), 1.0f);
    return out;
}
// What can stop the body: an active collider on the hazard or wall layer that is no trigger.
bool Solid(const Collider& c) {
    const int layer = c.Object().Layer();
    return !c.isTrigger && c.IsActiveAndEnabled() && (layer == Layers::Hazard || layer == Layers::Wall);
}
// Turns about the vertical only, by a share of the angle still left. At factor 0.15 a gork 90
// degrees off is 76.5 off after one call and about 65 after two, so the turning rate hangs on the
// number of steps, not on dt.
void TurnToward(glm::quat& rotation, glm::vec3 from, glm::vec3 point, float factor) {
    glm::vec3 d = point - from;
    d.y = 0.0f;
    // A point straight above or below gives no direction, and normalizing a zero vector would
    // spoil the rotation.
    if (glm::length(d) < 0.00001f) return;
    rotation = glm::slerp(rotation, LookRotation(glm::normalize(d)), factor);
}
float LaneX(int lane) { return JellyCube::LanePosition(Lane(lane)).x; }
}  // namespace

// Triggers and automatic starts don't count: they only set tweens and gates going, and may remain
// in their lists when the mover itself was dropped for having no parts.
bool HazardWatch::Empty() const { return swings.empty() && tweens.empty() && gorks.empty() && cubes.empty() && gates.empty(); }

// True for objects whose motion is played out here, so a caller can tell them from things that
// stand still. Only the pointers are compared.
bool HazardWatch::Moves(const GameObject* object) const {
    return std::find(moving.begin(), moving.end(), object) != moving.end();
}

// Drops the former snapshot and takes a new one. Speed and factor are kept at 0.01 or more because
// start times are divided by them. The step given here is the time by which each call of Step
// moves the gorks, so the caller has to advance t at the same pace.
void HazardWatch::Watch(const std::vector<RouteStep>& route, float speed, float factor, float step) {
    runSpeed = std::max(speed, 0.01f);
    speedFactor = std::max(factor, 0.01f);
    dt = step;
    swings.clear();
    tweens.clear();
    triggers.clear();
    autoStarts.clear();
    gorks.clear();
    cubes.clear();
    gates.clear();
    moving.clear();
    for (const RouteStep& r : route)
        if (r.tile) WatchTile(*r.tile, route);
}

// Adds one tile's movers to the lists. Triggers and automatic starts are referred to by index,
// which stays valid because entries are only appended until the next Watch. The whole route comes
// along because a gork may charge beyond its own tile.
void HazardWatch::WatchTile(const PathTile& tile, const std::vector<RouteStep>& route) {
    const GameObject& root = tile.Object();
    // The parts a mover carries: its solid colliders, unless a nearer mover carries them.
    auto partsOf = [&](const GameObject& mover, auto nearer) {
        std::vector<Shape> parts;
        // Parts are stored relative to their mover, so Meets only has to work out one matrix per
        // mover and multiply each part's fromMover onto it.
        const glm::mat4 toMover = Inverse(WorldOf(mover));
        for (Collider* c : mover.GetComponentsInChildren<Collider>()) {
            if (!Solid(*c) || nearer(c->Object())) continue;
            Shape s;
            s.object = &c->Object();
            s.centre = c->center;
            if (c->shape == ColliderShape::Capsule && c->direction == 1) {
                s.capsule = true;
                s.radius = c->radius;
                // Half the length of the capsule's core line, without the round ends: height 2 and
                // radius 0.5 give 0.5. A capsule shorter than its two radii becomes a sphere
                // instead of getting a negative length.
                s.halfLength = std::max(0.0f, c->height / 2 - c->radius);
            } else if (c->shape == ColliderShape::Sphere) {
                s.capsule = true;
                s.radius = c->radius;
            } else {
                s.half = c->shape == ColliderShape::Box ? c->size / 2.0f : glm::vec3(c->radius, c->height / 2, c->radius);
            }
            s.fromMover = toMover * WorldOf(c->Object());
            parts.push_back(s);
            moving.push_back(s.object);
        }
        return parts;
    };
    // Walks from the part up to the mover, stopping short of the mover itself. A tween or pendulum
    // met on the way owns the part, which keeps it from being placed by two movers at once.
    auto underTween = [&](const GameObject& mover) {
        return [&mover](const GameObject& part) {
            for (const GameObject* o = &part; o && o != &mover; o = o->Parent())
                if (o->GetComponent<Tween>() || o->GetComponent<Pendulum>()) return true;
            return false;
        };
    };

    // The swing is a pure function of time, so its clock, phase and amplitude are enough to place
    // it at any later moment.
    for (Pendulum* p : root.GetComponentsInChildren<Pendulum>()) {
        Swing s;
        s.parent = ParentOf(p->Object());
        s.local = p->GetTransform().LocalPosition();
        s.elapsed = p->elapsedTime;
        s.phase = p->initialAngle;
        s.angularVelocity = p->AngularVelocity;
        s.maxAngle = p->maxAngle;
        s.parts = partsOf(p->Object(), underTween(p->Object()));
        if (!s.parts.empty()) swings.push_back(std::move(s));
    }

    std::vector<AutoPlay*> autos = root.GetComponentsInChildren<AutoPlay>();
    std::vector<TrapTrigger*> volumes = root.GetComponentsInChildren<TrapTrigger>();
    for (Tween* t : root.GetComponentsInChildren<Tween>()) {
        // Only tweens that change position and are playing or held are followed. Others add no
        // parts to the moving list here.
        if (t->property != TweenProperty::Position || !(t->IsPlaying() || t->IsPaused())) continue;
        Moved m;
        m.tween = t;
        if (t->IsPaused()) {
            // Held until the start signal: the tile's own start or a volume's, whichever reaches it.
            const GameObject* resumer = &t->Object();
            while (resumer && !resumer->GetComponent<TweenResumer>()) resumer = resumer->Parent();
            if (!resumer) continue;
            // Tells whether the object holding the TweenResumer is the given one or lies beneath
            // it. A null top never matches, since the walk ends before comparing null.
            auto below = [&](const GameObject* top) {
                for (const GameObject* o = resumer; o; o = o->Parent())
                    if (o == top) return true;
                return false;
            };
            bool known = false;
            // Volumes are tried before automatic starts, and the first live one whose parent holds
            // the resumer wins. The loop over the AutoPlay parts then finds known set and adds
            // nothing.
            for (TrapTrigger* v : volumes) {
                const Collider* box = v->Object().GetComponent<Collider>();
                if (v->disabled || !box || !below(v->Object().Parent())) continue;
                triggers.push_back({Inverse(WorldOf(v->Object())), box->center, box->size / 2.0f});
                m.trigger = int(triggers.size()) - 1;
                known = true;
                break;
            }
            for (AutoPlay* a : autos) {
                if (known || !a->isActive || !below(&a->Object())) continue;
                if (a->started) {
                    // The delay is already running, so only its rest counts: delay 0.5, timer 0.2
                    // and factor 1.5 leave 0.2 seconds. An overdue start becomes zero.
                    m.startIn = std::max(0.0f, (a->delay - a->timer) / speedFactor);
                } else {
                    // Not started yet: Step works out the moment once the knight comes near
                    // enough, from this position and offset.
                    autoStarts.push_back({a->GetTransform().Position(), a->DelayOffset});
                    m.autoStart = int(autoStarts.size()) - 1;
                }
                known = true;
            }
            // Nothing will start it: it stands, and the sweeps see it.
            if (!known) continue;
        }
        m.parent = ParentOf(t->Object());
        m.localRotation = t->GetTransform().LocalRotation();
        m.localScale = t->GetTransform().LocalScale();
        m.parts = partsOf(t->Object(), underTween(t->Object()));
        if (!m.parts.empty()) tweens.push_back(std::move(m));
    }

    // Gates are found through the volume that drops them. A gate already falling keeps its speed
    // and the rest of its MoveTime; one with a live volume gets the whole MoveTime, to be used
    // when the knight enters.
    for (PortcullisTrigger* v : root.GetComponentsInChildren<PortcullisTrigger>()) {
        GameObject* gateObject = v->PortcullisGate.Get();
        PortcullisMove* gate = gateObject ? gateObject->GetComponent<PortcullisMove>() : nullptr;
        if (!gate || !gateObject->ActiveInHierarchy()) continue;
        Gate g;
        g.parent = ParentOf(*gateObject);
        g.local = gate->GetTransform().LocalPosition();
        g.localRotation = gate->GetTransform().LocalRotation();
        g.lowest = PortcullisMove::LowestLocalHeight;
        g.falling = gate->falling;
        g.velocity = gate->velocity;
        g.fallLeft = std::max(0.0f, gate->MoveTime - gate->moveTimer);
        const Collider* box = v->Object().GetComponent<Collider>();
        if (!v->disabled && box) {
            g.volume = v;
            g.fallLeft = gate->MoveTime;
            triggers.push_back({Inverse(WorldOf(v->Object())), box->center, box->size / 2.0f});
            g.trigger = int(triggers.size()) - 1;
        }
        if (!g.falling && !g.volume) continue;  // down already, or never to fall: it stands
        g.parts = partsOf(*gateObject, underTween(*gateObject));
        if (!g.parts.empty()) gates.push_back(std::move(g));
    }

    for (Gork* g : root.GetComponentsInChildren<Gork>()) {
        const Spline* spline = g->Patrol();
        const Collider* box = g->Object().GetComponent<Collider>();
        // A gork that is dead, idle in state None, or lacking a patrol or a collider isn't played
        // out, and isn't listed as moving either.
        if (g->isDead || !spline || !box || g->CurrentState == CritterState::None) continue;
        GorkView v;
        v.gork = g;
        v.object = &g->Object();
        // The patrol points are taken in world space, the space in which Step moves the gork.
        for (size_t i = 0; i < spline->Mapping.size(); ++i) v.patrol.push_back(spline->WorldSpacePositionForMapping(i));
        v.alertRange = g->AlertRange;
        v.boxCentre = box->center;
        v.boxHalf = box->size / 2.0f;
        for (const RouteStep& r : route) v.tiles.push_back(r.tile);
        moving.push_back(v.object);
        gorks.push_back(std::move(v));
    }

    for (JellyCube* j : root.GetComponentsInChildren<JellyCube>()) {
        const Collider* box = j->Object().GetComponent<Collider>();
        // A dead cube, or one that already holds the knight, is no longer an obstacle to foresee.
        if (j->isDead || j->CharacterTrapped || !box) continue;
        Cube c;
        c.parent = ParentOf(j->Object());
        c.local = j->GetTransform().LocalPosition();
        c.localRotation = j->GetTransform().LocalRotation();
        c.part.object = &j->Object();
        c.part.centre = box->center;
        c.part.half = box->size / 2.0f;
        // Every way its rolls may fall: at each of its decisions it stays, or rolls to a lane beside.
        struct Branch {
            // The path so far as (time, x) keys, then the time and place where the cube last came
            // to rest, the wait until its next decision, and its lane.
            CubePath path;
            float t, x, timer;
            int lane;
        };
        std::vector<Branch> open;
        Branch first{{}, 0.0f, c.local.x, j->LaneChangeTimer, int(j->CurrentLane)};
        first.path.keys.push_back({0.0f, c.local.x});
        const float speed = j->ShiftSpeed;
        // A roll under way is finished first. From x 0.5 to a target of 2 at speed 3 it arrives
        // after 0.5 seconds, and the wait for the next decision counts from there.
        if (j->isChangingLanes) {
            const float target = LaneX(int(j->NewLane));
            if (speed <= 0.0f) {
                first.t = kCubeHorizon;  // it never gets there
            } else {
                first.t = std::abs(target - c.local.x) / speed;
                first.x = target;
                first.lane = int(j->NewLane);
                first.path.keys.push_back({first.t, target});
            }
        }
        open.push_back(first);
        const float roll = speed > 0.0f ? JellyCube::LaneOffset / speed : kCubeHorizon;
        while (!open.empty()) {
            Branch b = std::move(open.back());
            open.pop_back();
            // Waiting at least one step makes time advance on every round, so the branching ends
            // even with a timer of zero.
            const float at = b.t + std::max(b.timer, dt);
            // A branch is finished when its next decision lies beyond the horizon or the cube
            // never changes lanes. Choices multiply quickly, so once more than 64 paths are kept
            // the remaining branches are closed as they stand, resting at their last key.
            if (at > kCubeHorizon || j->PercChanceToChangeLane <= 0 || c.paths.size() > 64) {
                c.paths.push_back(std::move(b.path));
                continue;
            }
            const float next = std::max(j->LaneChangeTimerMax, dt);
            // Staying put is a possibility unless the chance is 100. With a wait of 1 and a roll
            // of 0.5, a decision at 1.0 leads to the next at 2.0 after staying, but at 2.5 after
            // rolling.
            if (j->PercChanceToChangeLane < 100) open.push_back({b.path, at, b.x, next, b.lane});
            for (int dir : {-1, 1}) {
                const int lane = b.lane + dir;
                // Lanes run from 0 to 2, so a cube in an outer lane can only roll inwards.
                if (lane < 0 || lane > 2) continue;
                Branch r{b.path, at + roll, LaneX(lane), next, lane};
                // This key holds the cube at its old place until the roll begins. Without it,
                // Meets would blend from the previous key and let the cube drift through the whole
                // wait.
                r.path.keys.push_back({at, b.x});
                r.path.keys.push_back({at + roll, LaneX(lane)});
                open.push_back(std::move(r));
            }
        }
        moving.push_back(c.part.object);
        cubes.push_back(std::move(c));
    }
}

// Opens a fresh Play at time zero. A negative start time means not started. Gorks are read from
// the live objects here, not from the snapshot, so Begin belongs to the same moment as the Watch
// before it.
HazardWatch::Play HazardWatch::Begin() const {
    Play p;
    p.startAt.reserve(tweens.size());
    for (const Moved& m : tweens) p.startAt.push_back(m.trigger < 0 && m.autoStart < 0 ? m.startIn : -1.0f);
    p.autoDelayAt.assign(autoStarts.size(), -1.0f);
    // Holds the time the fall began and its speed. A gate already falling begins at zero, because
    // its height and remaining time were taken at the snapshot.
    for (const Gate& g : gates) p.gateFall.push_back(g.falling ? glm::vec2(0.0f, g.velocity) : glm::vec2(-1.0f, 0.0f));
    for (const GorkView& v : gorks) {
        Play::GorkState g;
        g.position = v.gork->GetTransform().Position();
        g.rotation = v.gork->GetTransform().Rotation();
        g.speed = v.gork->CurrentSpeed;
        g.alertTime = v.gork->alertTime;
        g.state = int(v.gork->CurrentState);
        g.current = v.gork->currentPatrolPoint;
        g.next = v.gork->nextPatrolPoint;
        p.gorks.push_back(g);
    }
    return p;
}

// Call once per step with t rising, before asking Meets about that t. Gorks move by dt on each
// call whatever t says, so a skipped or repeated call puts them out of place.
void HazardWatch::Step(Play& play, float t, const KnightAt& k, FloorProbe& floors) const {
    // Start signals: a volume the knight's trigger box enters, the tile's own start counting down.
    for (size_t i = 0; i < tweens.size(); ++i) {
        const Moved& m = tweens[i];
        // A start, once set, is final: the knight leaving the volume doesn't undo it.
        if (play.startAt[i] >= 0.0f) continue;
        if (m.trigger >= 0) {
            const Trigger& v = triggers[size_t(m.trigger)];
            const glm::vec3 q = glm::vec3(v.toLocal * glm::vec4(k.stage + kTriggerCentre, 1.0f)) - v.centre;
            // Two boxes overlap when their centres are no further apart on each axis than both
            // halves together. A volume 1.0 deep to each side is entered at 1.35, since the
            // knight's box adds 0.35. That box is taken along the volume's axes.
            if (glm::all(glm::lessThanEqual(glm::abs(q), v.half + kTriggerHalf))) play.startAt[i] = t;
        } else if (m.autoStart >= 0) {
            float& due = play.autoDelayAt[size_t(m.autoStart)];
            const AutoStart& a = autoStarts[size_t(m.autoStart)];
            if (due < 0.0f) {
                // The distance is counted along the two ground axes, not straight across. It is
                // measured only until due is set, which happens once.
                const float d = std::abs(k.root.x - a.position.x) + std::abs(k.root.z - a.position.z);
                // The time the knight needs to arrive plus the offset, shortened by the speed
                // factor. At distance 12, run speed 10, offset 0.3 and factor 1.5 the start is due
                // 1.0 second from t.
                if (d <= AutoPlay::startDistance) due = t + (d / runSpeed + a.offset) / speedFactor;
            }
            // The due time is recorded rather than t, or the motion would lag by up to a step.
            if (due >= 0.0f && t >= due) play.startAt[i] = due;
        }
    }
    for (size_t i = 0; i < gates.size(); ++i) {
        const Gate& g = gates[i];
        if (play.gateFall[i].x >= 0.0f || !g.volume) continue;
        const Trigger& v = triggers[size_t(g.trigger)];
        const glm::vec3 centre = k.stage + kTriggerCentre;
        const glm::vec3 q = glm::vec3(v.toLocal * glm::vec4(centre, 1.0f)) - v.centre;
        // The drop speed is asked for at the moment of entry, as it depends on where the knight is
        // and which way it heads.
        if (glm::all(glm::lessThanEqual(glm::abs(q), v.half + kTriggerHalf)))
            play.gateFall[i] = {t, g.volume->DropSpeed(centre, k.heading)};
    }
    // The gorks, step by step as their own physics step moves them.
    for (size_t i = 0; i < gorks.size(); ++i) {
        const GorkView& v = gorks[i];
        Play::GorkState& g = play.gorks[i];
        // Speeds up by one step's acceleration and never passes the cap; a speed above the cap is
        // cut to it at once.
        auto speedToward = [&](float cap) {
            if (g.speed < cap) g.speed += Gork::Acceleration * dt;
            g.speed = glm::clamp(g.speed, 0.0f, cap);
        };
        switch (CritterState(g.state)) {
            case CritterState::Wandering: {
                speedToward(Gork::WalkSpeed);
                float budget = dt * g.speed;
                const int count = int(v.patrol.size());
                glm::vec3 nextPoint = v.patrol[size_t(g.next)];
                while (budget > 0.0f) {
                    // Each round covers a fixed share of the stretch between two points, so a gork
                    // crosses a long stretch faster than a short one at the same speed. The budget
                    // may be overrun by less than one PatrolStep.
                    g.position += Gork::PatrolStep * (nextPoint - v.patrol[size_t(g.current)]);
                    budget -= Gork::PatrolStep;
                    if (glm::distance(g.position, nextPoint) < 0.1f) {
                        // Snapping to the point keeps small errors from adding up over rounds;
                        // after the last point the patrol goes on to the first.
                        g.position = nextPoint;
                        g.current = g.next;
                        g.next = g.next + 1 < count ? g.next + 1 : 0;
                        nextPoint = v.patrol[size_t(g.next)];
                    }
                }
                TurnToward(g.rotation, g.position, nextPoint, 0.15f);
                if (glm::distance(k.stage, g.position) < v.alertRange) {
                    g.state = int(CritterState::TargetAlert);
                    g.alertTime = Gork::AlertTime;
                    // The speed is kept while the gork stands alert and is what its charge starts
                    // from, subject to the cap on running.
                    g.speed = 8.0f;
                }
                break;
            }
            case CritterState::TargetAlert:
                TurnToward(g.rotation, g.position, k.stage, 0.45f);
                g.alertTime -= dt;
                if (g.alertTime < 0.0f) g.state = int(CritterState::Attacking);
                break;
            case CritterState::Attacking: {
                glm::vec3 aim = k.stage;
                // The aim is ahead of the knight by its heading, at the gork's own height, so the
                // charge stays level.
                aim.y = g.position.y;
                aim += k.heading;
                // It charges only where level floor lies just ahead of its feet.
                glm::vec3 forward = g.rotation * glm::vec3(0.0f, 0.0f, 1.0f);
                forward.y = 0.0f;
                const glm::vec3 probe = g.position + forward * 0.29f;
                const PathTile* under = nullptr;
                for (const PathTile* tile : v.tiles) {
                    const glm::vec3 c = tile->Position();
                    if (std::abs(probe.x - c.x) <= PathTile::TileSize / 2 && std::abs(probe.z - c.z) <= PathTile::TileSize / 2) {
                        under = tile;
                        break;
                    }
                }
                // Off the route's tiles there is no floor to ask about. The gork then stays where
                // it is but still turns toward its aim.
                const std::optional<float> floor = under ? floors.FloorAt(under, probe) : std::nullopt;
                if (floor && std::abs(*floor - g.position.y) < 0.03f) {
                    speedToward(Gork::RunSpeed);
                    const glm::vec3 d = aim - g.position;
                    if (glm::length(d) > 0.00001f) g.position += glm::normalize(d) * g.speed * dt;
                }
                TurnToward(g.rotation, g.position, aim, 0.35f);
                break;
            }
            case CritterState::None: break;
        }
    }
}

// The body is taken as nine spheres, three heights at three distances ahead, each widened by the
// margin. Moving their centres into the shape's own frame lets a turned shape be tested as if it
// were upright.
bool HazardWatch::TouchesBody(const Shape& s, const glm::mat4& world, const KnightAt& k, float margin) {
    const glm::mat4 toLocal = Inverse(world);
    const float reach = kBodyRadius + margin;
    // Its check looks ahead along the way the body moves: sideways too, while it shifts lanes.
    for (const float ahead : {0.0f, kLookAhead / 2, kLookAhead}) {
        const glm::vec3 feet = k.stage + k.motion * ahead;
        for (const float y : {k.bodyLow, (k.bodyLow + k.bodyHigh) / 2, k.bodyHigh}) {
            const glm::vec3 q = glm::vec3(toLocal * glm::vec4(feet + glm::vec3(0.0f, y, 0.0f), 1.0f)) - s.centre;
            float d;
            if (s.capsule) {
                // The nearest point on the capsule's core line. With halfLength 0.5 and a centre
                // at height 0.8, it is 0.5, leaving 0.3 of height between them.
                const float along = glm::clamp(q.y, -s.halfLength, s.halfLength);
                d = glm::length(q - glm::vec3(0.0f, along, 0.0f)) - s.radius;
            } else {
                // Distance to the box's surface, zero inside it. With half 0.5, a centre 0.7 out
                // along one axis is 0.2 away, which touches at margin 0 because the reach is 0.25.
                d = glm::length(glm::max(glm::abs(q) - s.half, glm::vec3(0.0f)));
            }
            if (d < reach) return true;
        }
    }
    return false;
}

// Returns the first object found to touch the body at t, or null when none does. The Play must
// have been stepped up to t, as gorks stand where the last Step left them.
GameObject* HazardWatch::Meets(const Play& play, float t, const KnightAt& k, float margin) const {
    for (const Swing& s : swings) {
        // The cosine takes radians: at a quarter turn of phase the angle is zero, at phase zero it
        // is maxAngle.
        const float angle = s.maxAngle * std::cos(s.angularVelocity * (s.elapsed + t) + s.phase);
        const glm::mat4 mover = s.parent * PlacedAt(s.local, QuatFromEuler(0.0f, 0.0f, angle));
        for (const Shape& part : s.parts)
            if (TouchesBody(part, mover * part.fromMover, k, margin)) return part.object;
    }
    for (size_t i = 0; i < tweens.size(); ++i) {
        const Moved& m = tweens[i];
        const float start = play.startAt[i];
        // Until its start a held tween is asked for its value after zero seconds, so it still
        // counts as an obstacle in its waiting place.
        const float run = start >= 0.0f && t > start ? t - start : 0.0f;
        const std::optional<glm::vec4> v = m.tween->ValueAfter(run);
        const glm::vec3 local = v ? glm::vec3(*v) : m.tween->GetTransform().LocalPosition();
        const glm::mat4 mover = m.parent * PlacedAt(local, m.localRotation);
        for (const Shape& part : m.parts)
            if (TouchesBody(part, mover * part.fromMover, k, margin)) return part.object;
    }
    for (size_t i = 0; i < gates.size(); ++i) {
        const Gate& g = gates[i];
        const glm::vec2 fall = play.gateFall[i];
        // From height 3 at drop speed 6, a gate is at 1.5 after 0.25 seconds. The fall ends when
        // its time runs out or at the lowest height, and a gate already below that isn't lifted
        // back up to it.
        glm::vec3 local = g.local;
        if (fall.x >= 0.0f && t > fall.x)
            local.y = std::max(std::min(g.lowest, g.local.y), g.local.y - fall.y * std::min(t - fall.x, g.fallLeft));
        const glm::mat4 mover = g.parent * PlacedAt(local, g.localRotation);
        for (const Shape& part : g.parts)
            if (TouchesBody(part, mover * part.fromMover, k, margin)) return part.object;
    }
    for (size_t i = 0; i < gorks.size(); ++i) {
        const GorkView& v = gorks[i];
        Shape box;
        box.centre = v.boxCentre;
        box.half = v.boxHalf;
        if (TouchesBody(box, PlacedAt(play.gorks[i].position, play.gorks[i].rotation), k, margin)) return v.object;
    }
    for (const Cube& c : cubes) {
        // One path that touches is enough. Which way the cube will roll can't be known, so each
        // way kept counts as if it were taken.
        for (const CubePath& p : c.paths) {
            // Past the last key the cube rests where that key put it.
            float x = p.keys.back().y;
            for (size_t i = 1; i < p.keys.size(); ++i)
                if (t < p.keys[i].x) {
                    const glm::vec2 a = p.keys[i - 1], b = p.keys[i];
                    // Blends between the keys around t: from (1.0, 0) to (1.5, 2), the cube is at
                    // x 1 when t is 1.25. Two keys at the same time would divide by zero, so the
                    // later one is taken.
                    x = b.x > a.x ? glm::mix(a.y, b.y, glm::clamp((t - a.x) / (b.x - a.x), 0.0f, 1.0f)) : b.y;
                    break;
                }
            const glm::mat4 world = c.parent * PlacedAt({x, c.local.y, c.local.z}, c.localRotation);
            if (TouchesBody(c.part, world, k, margin)) return c.part.object;
        }
    }
    return nullptr;
}

}  // namespace brv
