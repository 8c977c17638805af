#include "run/Autopilot.h"

#include "dungeon/PathNetwork.h"
#include "engine/platform/Platform.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/time/GameTime.h"
#include "knight/Character.h"
#include "knight/InputManager.h"
#include "run/GameMaster.h"
#include "treasure/Loot.h"
#include "ui/MenuGUICamera.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

namespace brv {
namespace {
constexpr float kHorizon = 2.0f;      // seconds looked ahead
constexpr float kPlain = 0.08f;       // the body's margin when it must be
constexpr float kComfort = 0.15f;     // and when there is room for it
constexpr float kCommit = 0.35f;      // a move must leave this long clear after it ends
constexpr float kMaxLead = 1.3f;      // no jump or slide is begun further ahead of a hazard
constexpr float kWindowStep = 0.06f;  // the moments tried for a move
constexpr float kPressGap = 0.1f;     // between lane presses
constexpr double kSettle = 0.05;      // after a gesture, until the knight shows its effect
constexpr float kEmergency = 0.35f;   // what is nearer than this gets the best there is
constexpr double kStartPause = 0.6;   // a breath before tapping to run
constexpr double kTapRetry = 1.0;
constexpr double kClearLookAgain = 0.025;

// A separate stream for the autopilot, so nothing it draws is taken from the game's.
uint64_t StreamSeed(uint64_t runSeed) { return runSeed * 0x9E3779B97F4A7C15ull + 0x5A17u; }

int MoveIndex(VerticalMove m) { return int(m); }
}  // namespace

Autopilot::Autopilot(Scene& s, Options o)
    : scene(s),
      options(o),
      random(StreamSeed(o.seed)),
      emitter(o.style),
      floors(s),
      routeAhead(random),
      forecast(s, floors) {
    if (const Platform* platform = scene.Services().platform) {
        const glm::ivec2 size = platform->ScreenSize();
        if (size.x > 0 && size.y > 0) emitter.SetScreenSize(glm::vec2(size));
    }
}

void Autopilot::SetPlaying(bool on) {
    if (playing == on) return;
    playing = on;
    emitter.Clear();
    busyUntil = 0.0;
    waitingSince = -1.0;
}

void Autopilot::Feed(double now, std::vector<InputEvent>& events) {
    if (!playing) return;
    if (restored) TakeUpRestored(now);
    lastFeed = now;
    Think(now);
    const int before = emitter.EmittedCount();
    emitter.Emit(now, events);
    if (emitter.EmittedCount() == before) return;
    stats.gestures += emitter.EmittedCount() - before;
    // Up in the air stretches the jump, down drops it: the knight's gravity the forecast needs.
    if (const Character* knight = Character::SharedInstance; knight && (knight->Jumping || knight->Falling) &&
                                                             knight->AgileMode && !knight->ManaMad) {
        if (emitter.LastGesture() == Gesture::Up) airGravity = knight->AgileExtendJumpGravityFactor;
        if (emitter.LastGesture() == Gesture::Down) airGravity = knight->AgileDropQuickGravityFactor;
    }
}

nlohmann::json Autopilot::Status() const {
    return {{"skill", {{"reaction", options.skill.reaction}, {"error_rate", options.skill.errorRate}}},
            {"gestures", stats.gestures},
            {"taps", stats.taps},
            {"turns", stats.turns},
            {"jumps", stats.jumps},
            {"slides", stats.slides},
            {"lane_shifts", stats.laneShifts},
            {"loot_shifts", stats.lootShifts},
            {"misses", stats.misses},
            {"late", stats.late},
            {"emergencies", stats.emergencies}};
}

void Autopilot::Act(const std::vector<Planned>& gestures, double now, Kind kind, bool fallible) {
    double lag = options.skill.reaction;
    if (fallible && options.skill.errorRate > 0.0f && random.Value() < options.skill.errorRate) {
        if (random.Value() < 0.5f) {
            // Missed: it takes the player a moment to notice nothing happened.
            ++stats.misses;
            busyUntil = now + lag + 0.15;
            return;
        }
        lag += random.Range(0.1f, 0.35f);
        ++stats.late;
    }
    double last = 0.0;
    for (const Planned& p : gestures) {
        emitter.Schedule(p.gesture, now + lag + p.offset);
        last = std::max(last, p.offset);
    }
    // A touch swipe takes two more frames to lift.
    const double touch = emitter.GetStyle() == GestureEmitter::Style::Touch ? 0.04 : 0.0;
    busyUntil = now + lag + last + kSettle + touch;
    switch (kind) {
        case Kind::Tap: ++stats.taps; break;
        case Kind::Turn: ++stats.turns; break;
        case Kind::Lanes: ++stats.laneShifts; break;
        case Kind::Loot: ++stats.lootShifts; break;
        case Kind::Vertical: break;
    }
    for (const Planned& p : gestures) {
        if (p.gesture == Gesture::Up) ++stats.jumps;
        if (p.gesture == Gesture::Down) ++stats.slides;
    }
    for (double& w : windowOpen) w = -1.0;
}

void Autopilot::Think(double now) {
    Character* knight = Character::SharedInstance;
    InputManager* input = InputManager::SharedInstance;
    GameMaster* master = GameMaster::SharedInstance;
    if (!knight || !input) return;
    if (master && master->Paused) return;
    Observe(*knight, scene.Time().PreciseTime());
    if (now < busyUntil || !emitter.Idle()) return;

    switch (knight->Mode) {
        case CharacterMode::Hold: {
            // Tap to run once the game waits in staging.
            const GameMode mode = master ? master->CurrentGameMode : GameMode::Staging;
            if (mode == GameMode::Menu) {
                // Back from the menu as a player would: Enter clicks its run button once the
                // camera has arrived.
                const MenuGUICamera* camera = MenuGUICamera::SharedInstance;
                if (!camera || !camera->IsZoomedIn || camera->Flying()) {
                    waitingSince = -1.0;
                    return;
                }
                if (waitingSince < 0.0) waitingSince = now;
                if (now - waitingSince < kStartPause || now - lastTap < kTapRetry) return;
                lastTap = now;
                Act({{Gesture::Confirm, 0.0}}, now, Kind::Tap, false);
                return;
            }
            if (mode != GameMode::Staging && mode != GameMode::None) {
                waitingSince = -1.0;
                return;
            }
            if (waitingSince < 0.0) waitingSince = now;
            if (now - waitingSince < kStartPause + options.skill.reaction || now - lastTap < kTapRetry) return;
            lastTap = now;
            routeAhead.Forget();
            Act({{Gesture::Tap, 0.0}}, now, Kind::Tap, false);
            return;
        }
        case CharacterMode::Dead: {
            if (!options.restartAfterDeath || knight->ResurrectionPending()) return;
            if (!master || master->CurrentGameMode != GameMode::GameOver || master->RestartAllowedCountDown > 0.0f) return;
            if (waitingSince < 0.0) waitingSince = now;
            if (now - waitingSince < kStartPause || now - lastTap < kTapRetry) return;
            lastTap = now;
            Act({{Gesture::Tap, 0.0}}, now, Kind::Tap, false);
            return;
        }
        case CharacterMode::Run:
            waitingSince = -1.0;
            ThinkRun(now, *knight, *input);
            return;
    }
}

void Autopilot::Observe(const Character& knight, double gameNow) {
    // What the knight keeps to itself, read off what it does.
    const bool sliding = knight.isSliding();
    if (sliding && !wasSliding) slideStartedAt = gameNow;
    wasSliding = sliding;
    if (!knight.Jumping && !knight.Falling) airGravity = 1.0f;
}

void Autopilot::ThinkRun(double now, Character& knight, InputManager& input) {
    if (input.InitialInputTimer > 0.0f) return;  // gestures are lost at the start of a run
    if (knight.RezTimer > 0.0f) return;
    const PathNetwork* path = PathNetwork::SharedInstance;
    if (!path) return;
    floors.ForgetRemoved();
    const std::vector<RouteStep> route = routeAhead.Build(knight, *path, 8);
    if (route.empty()) return;

    // At a corner: the turn first, and nothing else until it is taken.
    PathTile* current = knight.currentTile.Get();
    if (current && route[0].tile == current && knight.allowTurns && !current->TurnPerformed &&
        route[0].turn != TurnChoice::None) {
        const bool left = route[0].turn == TurnChoice::Left;
        const InputIntention want = left ? InputIntention::TurnLeft : InputIntention::TurnRight;
        if (input.Intent != want) Act({{left ? Gesture::Left : Gesture::Right, 0.0}}, now, Kind::Turn);
        return;
    }
    // Mana madness dodges by itself; only the corners are the player's.
    if (knight.ManaMad) return;
    Decide(now, knight, route);
}

bool Autopilot::FindWindow(VerticalMove move, int laneSteps, float latest, double gameNow, Window& out) {
    const float first = laneSteps == 0 ? 0.0f : float(std::abs(laneSteps)) * kPressGap + 0.02f;
    for (const float margin : {kComfort, kPlain}) {
        float a = -1.0f, b = -1.0f;
        for (float d = first; d <= latest + 1e-4f; d += kWindowStep) {
            const Forecast f = forecast.Run({laneSteps, 0.0f, move, d}, kHorizon + d, margin, kCommit);
            if (f.Clear()) {
                if (a < 0.0f) a = d;
                b = d;
            } else if (a >= 0.0f) {
                break;
            }
        }
        if (a < 0.0f) continue;
        out.move = move;
        out.laneSteps = laneSteps;
        out.comfortable = margin == kComfort;
        out.close = gameNow + b + kWindowStep / 2;
        double open = gameNow + a;
        // Open already: it may have opened earlier, when it was first seen ahead.
        double& seen = windowOpen[MoveIndex(move)];
        if (a <= first + 1e-4f && seen >= 0.0 && seen <= open && gameNow - windowSeenAt < 0.2) open = seen;
        if (a > first + 1e-4f || seen < 0.0 || gameNow - windowSeenAt >= 0.2) seen = open;
        out.open = open;
        return true;
    }
    return false;
}

bool Autopilot::Decide(double now, Character& knight, const std::vector<RouteStep>& route) {
    const double gameNow = scene.Time().PreciseTime();
    const float slideLeft = std::max(0.0f, knight.SlideTime - float(gameNow - slideStartedAt));
    const KnightSnapshot snapshot = KnightSnapshot::Of(knight, slideLeft, airGravity);
    forecast.Begin(snapshot, route, options.skill.reaction + 0.05f);

    const Forecast base = forecast.Run({}, kHorizon, kPlain);
    if (base.Clear()) {
        windowSeenAt = -1.0;
        for (double& w : windowOpen) w = -1.0;
        if (SeekLoot(now, knight, route)) return true;
        // Two seconds ahead are clear: the next look can wait a frame.
        busyUntil = now + kClearLookAgain;
        return false;
    }
    // Lanes form anew at a corner: what lies past it waits for the turn.
    if (base.turnsBefore > 0) return false;
    const float hit = base.time;
    const int heading = int(knight.NewLane);
    // At a corner a sideways gesture is a turn; lanes wait until it is passed.
    const bool lanesFree = !knight.allowTurns;

    auto laneOrder = [&] {
        std::vector<int> steps;
        for (int d : {-1, 1, -2, 2})
            if (heading + d >= 0 && heading + d <= 2) steps.push_back(d);
        // Equal distances: whichever way, by the autopilot's own draw.
        if (steps.size() >= 2 && std::abs(steps[0]) == std::abs(steps[1]) && random.Range(0, 2) == 1)
            std::swap(steps[0], steps[1]);
        return steps;
    };
    const std::vector<int> lanes = lanesFree ? laneOrder() : std::vector<int>{};

    // 1. A lane that is comfortably clear: move over now.
    for (int steps : lanes) {
        if (forecast.Run({steps, 0.0f, VerticalMove::None, 0.0f}, kHorizon, kComfort).Clear()) {
            std::vector<Planned> presses;
            for (int i = 0; i < std::abs(steps); ++i) presses.push_back({LaneGesture(steps), i * kPressGap});
            Act(presses, now, Kind::Lanes);
            return true;
        }
    }
    if (hit > kMaxLead) return false;  // too far yet for a jump or a slide

    // 2. A jump or a slide in this lane, in the middle of the moments that clear it.
    windowSeenAt = windowSeenAt < 0.0 ? gameNow : windowSeenAt;
    Window best;
    bool found = false;
    for (VerticalMove move : {VerticalMove::Slide, VerticalMove::Jump}) {
        Window w;
        if (!FindWindow(move, 0, hit, gameNow, w)) continue;
        const bool better = !found || (w.comfortable && !best.comfortable) ||
                            (w.comfortable == best.comfortable && w.close - w.open > best.close - best.open + 1e-3);
        if (better) {
            best = w;
            found = true;
        }
    }
    windowSeenAt = gameNow;
    if (found) {
        const double centre = (best.open + best.close) / 2;
        const double frame = 1.0 / 60.0;
        if (gameNow + frame / 2 < centre) {
            // Look again a little before the moment comes.
            busyUntil = now + std::min(0.1, (centre - gameNow) / 2);
            return false;
        }
        Act({{best.move == VerticalMove::Jump ? Gesture::Up : Gesture::Down, 0.0}}, now, Kind::Vertical);
        return true;
    }
    // 3. A lane that is clear, if only just.
    for (int steps : lanes) {
        if (forecast.Run({steps, 0.0f, VerticalMove::None, 0.0f}, kHorizon, kPlain).Clear()) {
            std::vector<Planned> presses;
            for (int i = 0; i < std::abs(steps); ++i) presses.push_back({LaneGesture(steps), i * kPressGap});
            Act(presses, now, Kind::Lanes);
            return true;
        }
    }
    // 4. Another lane and a jump or a slide there.
    for (int steps : lanes) {
        for (VerticalMove move : {VerticalMove::Slide, VerticalMove::Jump}) {
            Window w;
            if (!FindWindow(move, steps, hit, gameNow, w)) continue;
            std::vector<Planned> plan;
            for (int i = 0; i < std::abs(steps); ++i) plan.push_back({LaneGesture(steps), i * kPressGap});
            const double at = std::max((w.open + w.close) / 2 - gameNow, double(std::abs(steps)) * kPressGap);
            plan.push_back({move == VerticalMove::Jump ? Gesture::Up : Gesture::Down, at});
            Act(plan, now, Kind::Lanes);
            return true;
        }
    }
    // 5. Too close for anything clean: whatever keeps the knight going longest. Until then,
    // with nothing found, look again a few frames on rather than every frame.
    if (hit > kEmergency) {
        busyUntil = now + 0.05;
        return false;
    }
    ForecastPlan bestPlan;
    float bestTime = hit;
    bool any = false;
    auto consider = [&](const ForecastPlan& p) {
        const Forecast f = forecast.Run(p, kHorizon, 0.0f, kCommit);
        const float t = f.Clear() ? 1e9f : f.time;
        if (t > bestTime + 1e-4f) {
            bestTime = t;
            bestPlan = p;
            any = true;
        }
    };
    for (VerticalMove move : {VerticalMove::Jump, VerticalMove::Slide}) consider({0, 0.0f, move, 0.0f});
    for (int steps : lanes) consider({steps, 0.0f, VerticalMove::None, 0.0f});
    if (!any) return false;
    ++stats.emergencies;
    std::vector<Planned> plan;
    for (int i = 0; i < std::abs(bestPlan.laneSteps); ++i) plan.push_back({LaneGesture(bestPlan.laneSteps), i * kPressGap});
    if (bestPlan.vertical != VerticalMove::None)
        plan.push_back({bestPlan.vertical == VerticalMove::Jump ? Gesture::Up : Gesture::Down, 0.0});
    Act(plan, now, Kind::Lanes);
    return true;
}

bool Autopilot::SeekLoot(double now, const Character& knight, const std::vector<RouteStep>& route) {
    if (knight.allowTurns || knight.isChangingLanes) return false;
    const glm::vec3 root = knight.GetTransform().Position();
    glm::vec3 heading = knight.GetTransform().Forward();
    heading.y = 0.0f;
    if (glm::length(heading) < 1e-4f) return false;
    heading = glm::normalize(heading);
    const glm::vec3 right(heading.z, 0.0f, -heading.x);
    const float feet = knight.CharStagePosition().y;
    float worth[3] = {0.0f, 0.0f, 0.0f};
    auto count = [&](glm::vec3 p, float value) {
        const float along = glm::dot(p - root, heading);
        if (along < 4.0f || along > 40.0f || p.y - feet > 1.6f) return;  // behind, far, or out of reach
        const float lateral = glm::dot(p - root, right);
        const int lane = int(std::lround(lateral / knight.LaneWidth)) + 1;
        if (lane < 0 || lane > 2 || std::abs(lateral - float(lane - 1) * knight.LaneWidth) > 1.0f) return;
        worth[lane] += value;
    };
    for (size_t i = 0; i < route.size() && i < 3; ++i) {
        const PathTile* tile = route[i].tile;
        // Past a corner the lanes are the branch's.
        if (i > 0 && route[i - 1].turn != TurnChoice::None) break;
        if (GameObject* trailObject = tile->TreasureTrail.Get())
            if (const TreasureTrail* trail = trailObject->GetComponent<TreasureTrail>())
                for (const Loot* loot : trail->LootObjects())
                    if (loot->Object().ActiveInHierarchy()) count(loot->GetTransform().Position(), float(loot->lootValue));
        if (GameObject* pickup = tile->pickup.Get(); pickup && pickup->ActiveInHierarchy())
            count(pickup->transform.Position(), 5.0f);
    }
    const int heading0 = int(knight.NewLane);
    int bestLane = heading0;
    for (int lane = 0; lane < 3; ++lane)
        if (worth[lane] > worth[bestLane] + 0.5f) bestLane = lane;
    if (bestLane == heading0) return false;
    const int steps = bestLane - heading0;
    if (!forecast.Run({steps, 0.0f, VerticalMove::None, 0.0f}, kHorizon, kComfort).Clear()) return false;
    std::vector<Planned> presses;
    for (int i = 0; i < std::abs(steps); ++i) presses.push_back({LaneGesture(steps), i * kPressGap});
    Act(presses, now, Kind::Loot);
    return true;
}

}  // namespace brv
