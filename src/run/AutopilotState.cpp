// The autopilot's state across a saved and resumed run: what it has in mind is kept beside the
// run's snapshot, so that the resumed session plays on as the session that was left would have.
#include "dungeon/PathMaster.h"
#include "run/Autopilot.h"
#include "run/GameMaster.h"

#include <nlohmann/json.hpp>

namespace brv {
namespace {
// The headless frame, for a state taken up on a session's first frame.
constexpr double kFrame = 1.0 / 60.0;
}  // namespace

nlohmann::json GestureEmitter::Save(double now) const {
    nlohmann::json due = nlohmann::json::array();
    for (const Due& d : queue) due.push_back({int(d.gesture), d.at - now});
    return {{"due", due},          {"touching", int(touching)}, {"touch_phase", touchPhase},
            {"last_emitted", lastEmitted < 0.0 ? 1.0 : lastEmitted - now},
            {"emitted", emitted}, {"last", int(last)}};
}

void GestureEmitter::Restore(const nlohmann::json& saved, double base) {
    queue.clear();
    for (const nlohmann::json& d : saved.at("due")) queue.push_back({Gesture(d.at(0).get<int>()), base + d.at(1).get<double>()});
    touching = Gesture(saved.at("touching").get<int>());
    touchPhase = saved.at("touch_phase").get<int>();
    const double since = saved.at("last_emitted").get<double>();
    lastEmitted = since > 0.0 ? -1.0 : base + since;
    emitted = saved.at("emitted").get<int>();
    last = Gesture(saved.at("last").get<int>());
}

std::vector<std::pair<int32_t, TurnChoice>> RouteAhead::Choices() const {
    std::vector<std::pair<int32_t, TurnChoice>> out;
    for (const auto& [id, c] : choices) out.emplace_back(id, c.turn);
    return out;
}

void RouteAhead::Adopt(const TileHandle& tile, TurnChoice turn) {
    if (const PathTile* t = tile.Get()) choices[t->Spec.UniqueID] = {tile, turn};
}

nlohmann::json Autopilot::SaveState(double now) const {
    const RandomGenerator::State r = random.GetState();
    nlohmann::json choices = nlohmann::json::array();
    for (const auto& [id, turn] : routeAhead.Choices()) choices.push_back({id, int(turn)});
    // Times on the frame clock are kept as seconds from now; game times as they are, since the
    // run's own clock comes back with the run.
    auto fromNow = [now](double t) { return t - now; };
    return {{"random", {r.s[0], r.s[1], r.s[2], r.s[3]}},
            {"emitter", emitter.Save(now)},
            {"choices", choices},
            {"busy_until", fromNow(busyUntil)},
            {"waiting_since", waitingSince < 0.0 ? 1.0 : fromNow(waitingSince)},
            {"last_tap", fromNow(lastTap)},
            {"was_sliding", wasSliding},
            {"slide_started_at", slideStartedAt},
            {"air_gravity", airGravity},
            {"last_run_tiles", lastRunTiles},
            {"window_open", {windowOpen[0], windowOpen[1], windowOpen[2]}},
            {"window_seen_at", windowSeenAt},
            {"stats",
             {stats.gestures, stats.taps, stats.turns, stats.jumps, stats.slides, stats.laneShifts, stats.lootShifts,
              stats.misses, stats.late, stats.emergencies}}};
}

bool Autopilot::RestoreState(const nlohmann::json& saved, std::string* error) {
    // Checked whole here, so that taking it up later cannot fail half-way.
    try {
        if (saved.at("random").size() != 4 || saved.at("window_open").size() != 3 || saved.at("stats").size() != 10)
            throw std::runtime_error("lists of the wrong length");
        GestureEmitter probe;
        probe.Restore(saved.at("emitter"), 0.0);
        for (const nlohmann::json& c : saved.at("choices")) (void)c.at(0).get<int32_t>(), (void)c.at(1).get<int>();
        for (const char* key : {"busy_until", "waiting_since", "last_tap", "slide_started_at", "air_gravity",
                                "window_seen_at"})
            (void)saved.at(key).get<double>();
        (void)saved.at("was_sliding").get<bool>();
        (void)saved.at("last_run_tiles").get<int>();
        for (const nlohmann::json& v : saved.at("window_open")) (void)v.get<double>();
        for (const nlohmann::json& v : saved.at("stats")) (void)v.get<int>();
        for (const nlohmann::json& v : saved.at("random")) (void)v.get<uint32_t>();
    } catch (const std::exception& e) {
        if (error) *error = std::string("the autopilot's state cannot be read: ") + e.what();
        return false;
    }
    restored = std::make_shared<const nlohmann::json>(saved);
    return true;
}

void Autopilot::TakeUpRestored(double now) {
    // The resumed run comes back paused: the state is taken up on the first frame it runs, which
    // stands for the frame after the one it was saved on.
    if (const GameMaster* master = GameMaster::SharedInstance; master && master->Paused) return;
    const nlohmann::json saved = *restored;
    restored.reset();
    const double base = now - (lastFeed >= 0.0 ? now - lastFeed : kFrame);
    RandomGenerator::State r;
    for (int i = 0; i < 4; ++i) r.s[i] = saved["random"][size_t(i)].get<uint32_t>();
    random.SetState(r);
    emitter.Restore(saved["emitter"], base);
    routeAhead.Forget();
    if (const PathMaster* path = PathMaster::SharedInstance)
        for (const nlohmann::json& c : saved["choices"])
            for (const TileHandle& t : path->AllTiles)
                if (t && t->Spec.UniqueID == c[0].get<int32_t>()) routeAhead.Adopt(t, TurnChoice(c[1].get<int>()));
    busyUntil = base + saved["busy_until"].get<double>();
    const double waiting = saved["waiting_since"].get<double>();
    waitingSince = waiting > 0.0 ? -1.0 : base + waiting;
    lastTap = base + saved["last_tap"].get<double>();
    wasSliding = saved["was_sliding"].get<bool>();
    slideStartedAt = saved["slide_started_at"].get<double>();
    airGravity = saved["air_gravity"].get<float>();
    lastRunTiles = saved["last_run_tiles"].get<int>();
    for (int i = 0; i < 3; ++i) windowOpen[i] = saved["window_open"][size_t(i)].get<double>();
    windowSeenAt = saved["window_seen_at"].get<double>();
    int* counts[] = {&stats.gestures, &stats.taps,   &stats.turns,  &stats.jumps, &stats.slides,
                     &stats.laneShifts, &stats.lootShifts, &stats.misses, &stats.late,  &stats.emergencies};
    for (size_t i = 0; i < 10; ++i) *counts[i] = saved["stats"][i].get<int>();
}

}  // namespace brv
