/*
 * Plays a plan of lane presses and a jump or slide forward from a snapshot of the knight, and
 * reports what first ends the run or, if nothing does, how far it looked. Begin has to come first:
 * it syncs the physics bodies and stores the snapshot, route, turn times, mimics and hazards. Run
 * leaves those as they are and works on its own Sim, so several plans can be compared after one
 * Begin, as long as the world has not moved since. Moving hazards and mimics are tested at each
 * time step, while walls and lava are tested by a body sweep over three steps at a time.
 */
#include "run/KnightForecast.h"

#include "core/Layers.h"
#include "core/MathUtils.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/time/GameTime.h"
#include "hazards/critters/Mimic.h"
#include "knight/Character.h"
#include "knight/TriggerVolumes.h"
#include "run/FloorProbe.h"

#include <algorithm>
#include <cmath>

namespace brv {
namespace {
// At 20 units a second and steps of 0.02 s, one sweep covers about 1.2 units. A larger number
// saves casts but cuts corners more, since a sweep is a straight line between its two ends.
constexpr int kStepsPerSweep = 3;
constexpr float kHalfTile = PathTile::TileSize / 2;
constexpr float kPressGap = 0.1f;  // the autopilot's lane presses come this far apart

// A vector with almost no horizontal part would divide by zero, so it falls back to +z.
glm::vec3 Flat(glm::vec3 v) {
    v.y = 0.0f;
    const float l = glm::length(v);
    return l > 1e-6f ? v / l : glm::vec3(0.0f, 0.0f, 1.0f);
}
// Facing +z gives +x, so a positive lateral offset lies to the knight's right.
glm::vec3 RightOf(glm::vec3 heading) { return {heading.z, 0.0f, -heading.x}; }
float FlatDistance(glm::vec3 a, glm::vec3 b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }

// The knight's collision capsule above its feet: standing and sliding.
struct Body {
    // Heights of the end spheres' centres. With the 0.25 radius a standing body spans 0.75 to 1.5
    // above the feet and a sliding one 0.25 to 1.0, so a bar whose underside is at 1.2 is passed
    // only by sliding.
    float low, high;
};
constexpr Body kStanding{1.0f, 1.25f}, kSliding{0.5f, 0.75f};
constexpr float kBodyRadius = 0.25f;
// The bite is judged over a few frames either side of the moment it is due: the jaws close on
// a frame of the game's, not of the forecast's.
constexpr float kBiteSlack = 0.04f;

// Unlike Flat this keeps the length, so it suits positions as well as directions.
glm::vec3 Ground(glm::vec3 v) { return {v.x, 0.0f, v.z}; }
}  // namespace

KnightSnapshot KnightSnapshot::Of(const Character& knight, float slideLeft, float gravityFactor) {
    KnightSnapshot s;
    s.root = knight.GetTransform().Position();
    s.heading = Flat(knight.GetTransform().Forward());
    const glm::vec3 stage = knight.CharStagePosition();
    // The body's offset from the centre line is measured rather than taken from the lane, so a
    // snapshot made halfway through a lane shift carries on from there.
    s.lateral = glm::dot(stage - s.root, RightOf(s.heading));
    s.lane = int(knight.CurrentLane);
    s.newLane = int(knight.NewLane);
    s.laneWidth = knight.LaneWidth;
    // Lanes 0, 1 and 2 lie at minus one lane width, zero and plus one lane width.
    s.lateralTarget = float(s.newLane - 1) * s.laneWidth;
    s.changingLanes = knight.isChangingLanes;
    s.y = stage.y;
    s.speed = knight.CurrentRunSpeed;
    s.runSpeed = knight.RunSpeed;
    s.acceleration = knight.Acceleration;
    s.jumpForwardSpeed = knight.JumpForwardSpeed;
    // Mana madness wins over rampage when both are on; the factors are not multiplied together.
    s.speedFactor = knight.ManaMad ? knight.ManaSpeedFactor : (knight.Rampaging ? knight.RampageSpeedFactor : 1.0f);
    s.shiftFactor = (knight.AgileMode && !knight.ManaMad) ? knight.ShiftSpeedFactor * knight.AgileLaneShiftFactor
                                                          : knight.ShiftSpeedFactor;
    // Vertical speed counts downward as positive: a jump starts negative and gravity adds to it.
    s.verticalSpeed = knight.VerticalSpeed;
    s.gravity = knight.GravityAccel;
    s.gravityFactor = gravityFactor;
    s.jumpSpeed = knight.JumpSpeed;
    s.maxFallSpeed = knight.MaxFallSpeed;
    s.fallThresh = knight.FallThresh;
    s.jumping = knight.Jumping;
    s.falling = knight.Falling;
    s.sliding = knight.isSliding();
    s.agile = knight.AgileMode;
    s.manaMad = knight.ManaMad;
    s.slideLeft = s.sliding ? slideLeft : 0.0f;
    s.slideTime = knight.SlideTime;
    // The forecast steps by the game's fixed step, so speeds and thresholds add up over the same
    // intervals as in the game.
    s.dt = knight.GetScene().Time().FixedDeltaTime();
    return s;
}

// All that changes during one Run. Times count from the start of the forecast, and a negative
// entered, moveEnd, mimicOpenAt or mimicBiteAt means it has not happened. The anchor is where the
// last sweep ended.
struct KnightForecast::Sim {
    KnightSnapshot k;
    size_t tile = 0;
    std::vector<float> entered;
    std::vector<char> turned;
    float t = 0.0f;
    glm::vec3 anchor{0.0f};
    int steps = 0;
    int turns = 0;
    int pressesLeft = 0, pressDir = 0;
    float nextPressAt = 0.0f;
    bool verticalPending = false;
    float moveEnd = -1.0f;
    bool moveStarted = false;
    bool moveEndsOnLanding = false;
    std::vector<float> mimicOpenAt, mimicBiteAt;  // negative: not yet, or none

    // The root stays on the centre line; the body is the root shifted sideways by the lateral
    // offset, at the height k.y, since the root's own height cancels out.
    glm::vec3 Stage() const { return k.root + RightOf(k.heading) * k.lateral + glm::vec3(0.0f, k.y - k.root.y, 0.0f); }
};

void KnightForecast::Begin(const KnightSnapshot& knight, const std::vector<RouteStep>& r, float lag,
                           std::vector<float> ready) {
    // Bodies follow their objects once here; the sweeps then ask the world directly, since
    // nothing moves while the forecast looks.
    scene.Physics().SyncTransforms();
    start = knight;
    route = r;
    turnLag = lag;
    turnReady = std::move(ready);
    // Steps the caller gave no time for get -1, so Run falls back to the corner's entry time plus
    // the lag.
    turnReady.resize(route.size(), -1.0f);
    mimics = WatchMimics(route);
    hazards.Watch(route, knight.runSpeed, knight.speedFactor, knight.dt);
}

bool KnightForecast::IsMimic(const GameObject* object) const {
    for (const MimicView& m : mimics)
        if (m.object == object) return true;
    return false;
}

// Has to run at each step, as it also records when a chest opens and when its bite falls due, and
// later steps depend on both.
bool KnightForecast::MeetsMimic(Sim& s, float margin, Forecast& out) const {
    const glm::vec3 stage = s.Stage();
    const glm::vec3 feet = Ground(stage);
    const Body body = s.k.sliding ? kSliding : kStanding;
    for (size_t i = 0; i < mimics.size(); ++i) {
        const MimicView& m = mimics[i];
        float& openAt = s.mimicOpenAt[i];
        float& biteAt = s.mimicBiteAt[i];
        const glm::vec3 at = Ground(m.position);
        // A chest opens once: the stretch before it, longer the faster the knight's full run
        // speed, is tested only while openAt is negative.
        if (openAt < 0.0f &&
            MathUtils::DoesPointGoNearLine(at, at + m.forward * (s.k.runSpeed * Mimic::LookAheadFactor), feet,
                                           Mimic::ProximityDistance)) {
            openAt = s.t;
            biteAt = s.t + m.biteDelay;
        }
        // The box, raised once open, against the body's upright capsule.
        const glm::vec3 centre = m.boxCentre + glm::vec3(0.0f, openAt >= 0.0f ? 1.0f : 0.0f, 0.0f);
        // Moving the feet into the chest's own frame lets the box be tested along its axes however
        // the chest is turned.
        const glm::vec3 q = m.Local(stage);
        const float dx = std::max(0.0f, std::abs(q.x - centre.x) - m.boxHalf.x);
        const float dz = std::max(0.0f, std::abs(q.z - centre.z) - m.boxHalf.z);
        const float low = q.y + body.low, high = q.y + body.high;
        // The vertical gap between the capsule's core and the box, zero where they overlap. With a
        // box from 0 to 1 and feet at 1.5, the standing core starts at 2.5, so the gap is 1.5 and
        // the knight clears it.
        const float dy = std::max({0.0f, (centre.y - m.boxHalf.y) - high, low - (centre.y + m.boxHalf.y)});
        const float r = kBodyRadius + margin;
        bool hit = dx * dx + dy * dy + dz * dz < r * r;
        // The bite takes whoever is upright in front of the jaws.
        if (!hit && biteAt >= 0.0f && std::abs(s.t - biteAt) <= kBiteSlack && !s.k.sliding)
            hit = MathUtils::DoesPointGoNearLine(at, at + m.forward * Mimic::BiteReach, feet, Mimic::BiteWidth + margin);
        if (hit) {
            out.end = Forecast::End::Collision;
            out.object = m.object;
            return true;
        }
    }
    return false;
}

// Looks only at the tile before, the current one and the next, so a later part of the route
// passing the same spot is not mistaken for the ground here. On a shared edge the earlier tile
// wins; off all three the result is null.
const PathTile* KnightForecast::TileUnder(const Sim& s, glm::vec3 point) const {
    // The index is unsigned, so stepping back from tile 0 would wrap round.
    const size_t from = s.tile > 0 ? s.tile - 1 : 0;
    for (size_t i = from; i < route.size() && i <= s.tile + 1; ++i) {
        const glm::vec3 c = route[i].tile->Position();
        if (std::abs(point.x - c.x) <= kHalfTile + 0.01f && std::abs(point.z - c.z) <= kHalfTile + 0.01f)
            return route[i].tile;
    }
    return nullptr;
}

// Turns the knight if its path over this step passed within 0.5 of one of the corner's nine lane
// points. Otherwise nothing changes and Run tries again on the next step. The step's turn must not
// be None, as anything but Left is taken as right.
bool KnightForecast::TryTurn(Sim& s, size_t index, glm::vec3 fromStage) const {
    const RouteStep& step = route[index];
    const PathTile& tile = *step.tile;
    const glm::vec3 centre = tile.Position();
    const glm::vec3 to = s.Stage();
    const glm::vec3 a(fromStage.x, 0.0f, fromStage.z), b(to.x, 0.0f, to.z);
    for (int i = 0; i < 9; ++i) {
        const glm::vec3 p = centre + s.k.laneWidth * PathTile::LaneOffset(tile.TileOrientation, i);
        if (!MathUtils::DoesPointGoNearLine(a, b, glm::vec3(p.x, 0.0f, p.z), 0.5f)) continue;
        // As the knight turns: onto the centre row of its column, facing the branch, in the
        // lane that row becomes.
        const int row = i / 3, column = i % 3;
        const bool left = step.turn == TurnChoice::Left;
        const CardinalDirection out = left ? PathTile::LeftOf(tile.TileOrientation) : PathTile::RightOf(tile.TileOrientation);
        const float y = s.k.y;
        // Indices run row by row, three to a row, so 3 + column is the middle row of the column
        // the knight was crossing.
        s.k.root = centre + s.k.laneWidth * PathTile::LaneOffset(tile.TileOrientation, 3 + column);
        s.k.root.y = centre.y;
        s.k.heading = Flat(PathTile::PositionOffsetForDirection(out));
        // The row along the old heading becomes the lane along the new one, mirrored for a left
        // turn: row 0 becomes lane 2 turning left and lane 0 turning right.
        s.k.lane = s.k.newLane = left ? 2 - row : row;
        // The body snaps to the middle of its new lane, and a shift still under way is dropped
        // with the old heading.
        s.k.lateral = s.k.lateralTarget = float(s.k.lane - 1) * s.k.laneWidth;
        s.k.changingLanes = false;
        s.k.y = y;
        s.turned[index] = 1;
        ++s.turns;
        return true;
    }
    return false;
}

// Tests the stretch from the anchor to the body's present place, using the posture at its end for
// the whole of it.
bool KnightForecast::Sweep(Sim& s, float margin, Forecast& out) const {
    const glm::vec3 to = s.Stage();
    const glm::vec3 delta = to - s.anchor;
    const float length = glm::length(delta);
    const glm::vec3 from = s.anchor;
    // The anchor moves on before the tests, so successive sweeps join end to end.
    s.anchor = to;
    // Too short a move has no usable direction, and dividing by its length would spoil the cast.
    if (length < 1e-4f) return false;
    const glm::vec3 dir = delta / length;
    const Body body = s.k.sliding ? kSliding : kStanding;
    PhysicsScene& physics = scene.Physics();
    ++sweeps;
    const glm::vec3 p1 = from + glm::vec3(0.0f, body.low, 0.0f), p2 = from + glm::vec3(0.0f, body.high, 0.0f);
    const uint32_t solid = LayerMask({Layers::Wall, Layers::Hazard});
    if (auto hit = physics.World().CapsuleCast(p1, p2, kBodyRadius + margin, dir, length, solid)) {
        Collider* c = PhysicsScene::ColliderOf(hit->userData);
        // What moves is played out on its own: a mimic's box rises when the chest snaps open,
        // a blade swings, a ram thrusts, a gork charges.
        if (c && PlayedOut(&c->Object())) {
            c = nullptr;
            // The part found may hide a wall further along the same stretch, so the other hits are
            // searched for something that is not played out elsewhere.
            for (const Hit& h : physics.World().CapsuleCastAll(p1, p2, kBodyRadius + margin, dir, length, solid)) {
                Collider* other = PhysicsScene::ColliderOf(h.userData);
                if (other && !PlayedOut(&other->Object())) {
                    c = other;
                    break;
                }
            }
        }
        if (c) {
            out.end = Forecast::End::Collision;
            out.object = &c->Object();
            return true;
        }
    }
    // Lava takes the knight by the middle of its body.
    const PathTile* under = TileUnder(s, to);
    if (under && floors.HasLava(*under)) {
        // Both ends of the capsule coincide, which makes it a sphere of radius 0.35 one unit above
        // the feet.
        const glm::vec3 m = from + glm::vec3(0.0f, 1.0f, 0.0f);
        for (const Hit& hit : physics.World().CapsuleCastAll(m, m, 0.35f + margin, dir, length,
                                                             LayerMask({Layers::Trigger}), true)) {
            Collider* c = PhysicsScene::ColliderOf(hit.userData);
            // Other volumes share the trigger layer, so only those carrying a LavaTrigger end the
            // run.
            if (c && c->Object().GetComponent<LavaTrigger>()) {
                out.end = Forecast::End::Lava;
                out.object = &c->Object();
                return true;
            }
        }
    }
    return false;
}

// Each step runs in a fixed order: forward motion and tile entry, turn, lane shift, gestures,
// gravity and floor, slide timer, then the collision tests. The tests come last so that they see
// the posture and place the step ended with.
Forecast KnightForecast::Run(const ForecastPlan& plan, float horizon, float margin, float commitAfterMove) const {
    Forecast out;
    Sim s;
    s.k = start;
    s.entered.assign(route.size(), -1.0f);
    s.turned.assign(route.size(), 0);
    // With no route there is nothing to judge: the answer is Clear with time 0, and route[0] below
    // is not touched.
    if (route.empty()) return out;
    // A corner the knight has already taken must not be turned a second time.
    if (route[0].tile->TurnPerformed) s.turned[0] = 1;
    s.entered[0] = 0.0f;
    s.anchor = s.Stage();
    s.pressesLeft = std::abs(plan.laneSteps);
    s.pressDir = plan.laneSteps > 0 ? 1 : -1;
    s.nextPressAt = plan.laneAt;
    s.verticalPending = plan.vertical != VerticalMove::None;
    s.mimicOpenAt.assign(mimics.size(), -1.0f);
    s.mimicBiteAt.assign(mimics.size(), -1.0f);
    for (size_t i = 0; i < mimics.size(); ++i)
        if (mimics[i].open) {
            // A chest already open starts with its box raised, and its bite is timed from now
            // rather than from a new opening.
            s.mimicOpenAt[i] = 0.0f;
            s.mimicBiteAt[i] = mimics[i].biteIn;
        }
    KnightSnapshot& k = s.k;
    const float dt = k.dt;
    HazardWatch::Play play = hazards.Begin();
    // The knight on the first tile it has not entered yet counts from the root.
    const bool onRoute = FlatDistance(k.root, route[0].tile->Position()) <= kHalfTile + 0.5f;

    while (s.t < horizon) {
        s.t += dt;
        ++s.steps;
        // Forward.
        if (k.speed < k.runSpeed) k.speed = std::min(k.runSpeed, k.speed + k.acceleration * dt);
        const glm::vec3 before = s.Stage();
        // The rampage or mana factor speeds the forward run only; the lane shift below uses the
        // plain speed.
        k.root += k.heading * ((k.jumping ? k.jumpForwardSpeed : k.speed) * dt * k.speedFactor);
        if (s.tile + 1 < route.size() && FlatDistance(k.root, route[s.tile + 1].tile->Position()) < kHalfTile) {
            ++s.tile;
            s.entered[s.tile] = s.t;
        } else if (onRoute || s.tile > 0) {
            const glm::vec3 c = route[s.tile].tile->Position();
            // Half a unit past the tile's edge without reaching the next tile means the path went
            // elsewhere, as after a missed corner. The dot product spares a knight still coming
            // towards the centre.
            if (FlatDistance(k.root, c) > kHalfTile + 0.5f && glm::dot(k.root - c, k.heading) > 0.0f) {
                if (s.tile + 1 >= route.size()) break;  // beyond what is known
                out.end = Forecast::End::OffPath;
                out.time = s.t;
                out.turnsBefore = s.turns;
                return out;
            }
        }
        const RouteStep& step = route[s.tile];
        if (step.turn != TurnChoice::None && !s.turned[s.tile]) {
            float ready = turnReady[s.tile];
            // A corner entered at 0.50 s with a lag of 0.20 s is tried from 0.70 s on, at each
            // step until the turn succeeds.
            if (ready < 0.0f && s.entered[s.tile] >= 0.0f) ready = s.entered[s.tile] + turnLag;
            if (ready >= 0.0f && s.t >= ready) TryTurn(s, s.tile, before);
        }
        // Lane shift under way.
        if (k.changingLanes) {
            const float dir = float(k.newLane - k.lane);
            // At speed 20, factor 2.25 and steps of 0.02 s the body moves 0.9 a step, so a lane of
            // 3.33 goes 0.9, 1.8, 2.7, and the fourth step would overshoot and snaps to the
            // target.
            const float next = k.lateral + dir * k.shiftFactor * k.speed * dt;
            if (std::abs(next - k.lateralTarget) <= 0.1f || (next - k.lateralTarget) * dir > 0.0f) {
                k.lateral = k.lateralTarget;
                k.changingLanes = false;
                k.lane = k.newLane;
            } else {
                k.lateral = next;
            }
        }
        // The plan's gestures, taken as the knight takes intents: one at a time, none while
        // shifting lanes.
        if (!k.changingLanes) {
            if (s.pressesLeft > 0 && s.t >= s.nextPressAt) {
                --s.pressesLeft;
                s.nextPressAt = s.t + kPressGap;
                const int lane = k.lane + s.pressDir;
                // A press beyond the outer lane is used up without effect: from lane 2 a press to
                // the right asks for lane 3 and nothing moves.
                if (lane >= 0 && lane <= 2) {
                    k.newLane = lane;
                    k.lateralTarget = float(lane - 1) * k.laneWidth;
                    k.changingLanes = true;
                }
            } else if (s.verticalPending && s.t >= plan.verticalAt) {
                s.verticalPending = false;
                s.moveStarted = true;
                // Read before the gesture changes the state: a jump, or a slide made in the air,
                // is over on landing, while a slide on the floor is over when its time runs out.
                s.moveEndsOnLanding = plan.vertical == VerticalMove::Jump || k.jumping || k.falling;
                if (plan.vertical == VerticalMove::Jump) {
                    k.sliding = false;
                    k.slideLeft = 0.0f;
                    if (k.jumping || k.falling) {
                        // A second jump in the air gives no new lift; it only lightens gravity,
                        // which lengthens the flight until landing restores it.
                        if (k.agile && !k.manaMad) k.gravityFactor = 0.75f;
                    } else {
                        // With a jump speed of -17 and gravity 36, the first step of 0.02 s leaves
                        // -16.28 and lifts the body by 0.33; the rise ends just under 4 units up
                        // after about 0.47 s.
                        k.verticalSpeed = k.jumpSpeed;
                        k.jumping = true;
                    }
                } else if ((k.jumping || k.falling) && k.agile) {
                    k.gravityFactor = 3.0f;
                    // Cancelling the rise makes the drop begin at once instead of after the rest
                    // of the climb.
                    if (k.verticalSpeed < 0.0f) k.verticalSpeed = 0.0f;
                } else if (!k.sliding && !k.falling) {
                    // A slide already running is not extended, and the move then ends with that
                    // slide.
                    k.sliding = true;
                    k.slideLeft = k.slideTime;
                }
            }
        }
        // Gravity and the floor.
        const glm::vec3 stage = s.Stage();
        const PathTile* under = TileUnder(s, stage);
        std::optional<float> floor = floors.FloorAt(under, stage);
        // The knight looks for its floor from a unit above its feet: a floor higher than that,
        // the far rim of a gap it is falling into, does not catch it.
        if (floor && *floor > k.y + 1.0f) floor.reset();
        // The height above the floor before this step's fall. With no floor it is made huge, so
        // the landing test below cannot pass.
        const float h = floor ? k.y - *floor : 1e9f;
        // Taken as falling until the landing test clears it, so between steps the flag tells
        // whether the knight is in the air.
        k.falling = true;
        k.verticalSpeed = std::min(k.maxFallSpeed, k.verticalSpeed + k.gravity * k.gravityFactor * dt);
        const float moved = -k.verticalSpeed * dt;
        k.y += moved;
        // Requiring downward speed keeps a jump from being ended by the floor it is just leaving.
        if (h + moved <= k.fallThresh && k.verticalSpeed > 0.0f) {
            if (s.moveStarted && s.moveEndsOnLanding && s.moveEnd < 0.0f && (k.jumping || k.falling))
                s.moveEnd = s.t;
            k.jumping = k.falling = false;
            k.verticalSpeed = 0.0f;
            k.gravityFactor = 1.0f;
        }
        // Gravity pulls on a standing knight too: from rest it sinks 0.0144 in a step of 0.02 s,
        // and the next step lifts it by that same depth. Without this it would sink further with
        // each step.
        if (h < 0.0f) k.y -= h;
        const float expected = under ? FloorProbe::ExpectedHeight(*under, stage) : route[s.tile].tile->Position().y;
        // Three units below the height expected here counts as lost, which leaves room for dips
        // and lower floors.
        if (k.y < expected - 3.0f) {
            out.end = Forecast::End::Fall;
            out.time = s.t;
            out.turnsBefore = s.turns;
            return out;
        }
        if (k.slideLeft > 0.0f) {
            k.slideLeft -= dt;
            if (k.slideLeft <= 0.0f) {
                k.sliding = false;
                if (s.moveStarted && !s.moveEndsOnLanding && s.moveEnd < 0.0f) s.moveEnd = s.t;
            }
        }
        if (!hazards.Empty()) {
            const Body body = k.sliding ? kSliding : kStanding;
            glm::vec3 moved = s.Stage() - before;
            // Downward motion is dropped, so a falling or settling knight is seen to move level.
            moved.y = std::max(0.0f, moved.y);
            const float length = glm::length(moved);
            const KnightAt at{k.root, s.Stage(), k.heading, length > 1e-4f ? moved / length : k.heading, body.low,
                              body.high};
            // The hazards have to be moved to this time before they are tested, since Meets reads
            // the state Step leaves in play.
            hazards.Step(play, s.t, at, floors);
            if (GameObject* hit = hazards.Meets(play, s.t, at, margin)) {
                out.end = Forecast::End::Collision;
                out.object = hit;
                out.time = s.t;
                out.turnsBefore = s.turns;
                return out;
            }
        }
        if (!mimics.empty() && MeetsMimic(s, margin, out)) {
            out.time = s.t;
            out.turnsBefore = s.turns;
            return out;
        }
        if (s.steps % kStepsPerSweep == 0 && Sweep(s, margin, out)) {
            out.time = s.t;
            out.turnsBefore = s.turns;
            return out;
        }
        // With a landing at 0.94 s and 0.3 s to commit, the run stops at about 1.24 s however long
        // the horizon; a negative commitAfterMove leaves the horizon in charge.
        if (commitAfterMove >= 0.0f && s.moveEnd >= 0.0f && s.t >= s.moveEnd + commitAfterMove) break;
    }
    // The loop can end between two sweeps, so the last one or two steps are swept here before the
    // plan counts as clear.
    if (Sweep(s, margin, out)) {
        out.time = s.t;
        out.turnsBefore = s.turns;
        return out;
    }
    out.time = s.t;
    out.turnsBefore = s.turns;
    return out;
}

}  // namespace brv
