/*
 * Replays a seed with the autopilot up to a moment shortly before a recorded death, then searches
 * for an input pattern that gets the knight past it. SeedGame owns one complete game; Candidates
 * lists the patterns to try from a given moment. ProbeDeath advances a single game from moment to
 * moment and forks it for each pattern, so a trial never disturbs the game it started from.
 * PatternPasses checks one known pattern in a fresh game, and RunDeathProbe prints the verdict.
 * The knight's state is read through Character::SharedInstance, which each forked process has for
 * itself.
 */
#include "app/DeathProbe.h"

#include "app/AutopilotSetup.h"
#include "app/DataRoot.h"
#include "core/Log.h"
#include "core/Random.h"
#include "dungeon/PathMaster.h"
#include "engine/app/Engine.h"
#include "engine/audio/BankSoundLibrary.h"
#include "engine/audio/synth/SoundBank.h"
#include "engine/time/GameTime.h"
#include "knight/Character.h"
#include "run/Autopilot.h"
#include "run/BrevarionGame.h"
#include "run/GameMaster.h"
#include "run/GestureEmitter.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <memory>
#include <map>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace brv {
namespace {
// A fixed step instead of measured time, so the replay does not depend on how fast the machine
// runs.
constexpr double kFrame = 1.0 / 60.0;
constexpr float kPressGap = 0.1f;

// One seed's game with the autopilot at the controls, as the fairness runs play it.
class SeedGame {
public:
    // Must succeed before any other method is called, since they all use the engine made here. The
    // random streams are seeded first, so that whatever is drawn while building already follows
    // the seed. On false, the reason is left to the failing loader or game build to put in error.
    bool Build(uint64_t seed, const CommandLine& cl, const SoundBank& bank, std::string* error) {
        SeedRandomStreams(seed);
        EngineOptions options;
        options.fixedFrameTime = kFrame;
        engine = std::make_unique<Engine>(MakeNullPlatform(), options);
        if (!engine->Templates().LoadFolder(SceneDataRoot() + "/templates", error) ||
            !engine->Templates().LoadClipFolder(SceneDataRoot() + "/animations", error))
            return false;
        sounds = std::make_unique<BankSoundLibrary>(bank, engine->Audio());
        engine->SetSoundLibrary(sounds.get());
        if (!game.Build(*engine, error)) return false;
        if (GameMaster* master = GameMaster::SharedInstance) master->OfferDailyGift = master->OfferStoreNag = false;
        pilot = std::make_unique<Autopilot>(engine->GetScene(), AutopilotOptionsFrom(cl, seed));
        engine->inputHook = [this](double now, std::vector<InputEvent>& events) { pilot->Feed(now, events); };
        return true;
    }
    double Now() const { return engine->GetScene().Time().PreciseTime(); }
    static bool Dead() {
        const Character* k = Character::SharedInstance;
        return !k || k->Mode == CharacterMode::Dead;
    }
    // Plays on to `until`; false when the knight died on the way.
    bool RunTo(double until) {
        // A death does not stop the loop: the game is still played to the requested time and the
        // death is only remembered. The small tolerance keeps rounding in the clock from adding
        // one more frame.
        bool alive = true;
        while (Now() < until - 1e-9) {
            engine->Frame();
            if (Dead()) alive = false;
        }
        return alive;
    }
    // From now on the pattern's gestures are the only input.
    void TakeOver(const ProbePattern& p) {
        keys.Clear();
        scheduled = false;
        pattern = p;
        // Replacing the hook cuts the autopilot off. The gestures are scheduled on the first call,
        // because only then is the input time known that their offsets count from. With laneSteps
        // -2 and laneAt 0.3, Left is pressed at now + 0.3 and now + 0.4.
        engine->inputHook = [this](double now, std::vector<InputEvent>& events) {
            if (!scheduled) {
                scheduled = true;
                for (int i = 0; i < std::abs(pattern.laneSteps); ++i)
                    keys.Schedule(pattern.laneSteps > 0 ? Gesture::Right : Gesture::Left,
                                  now + pattern.laneAt + kPressGap * i);
                if (pattern.vertical != VerticalMove::None)
                    keys.Schedule(pattern.vertical == VerticalMove::Jump ? Gesture::Up : Gesture::Down,
                                  now + pattern.verticalAt);
            }
            keys.Emit(now, events);
        };
    }
    // Plays the pattern from now; whether the knight is still running at `until`.
    bool Passes(const ProbePattern& p, double until) {
        // Uses the game up: it ends in the state the pattern led to, so another pattern needs
        // another copy.
        TakeOver(p);
        while (Now() < until - 1e-9) {
            engine->Frame();
            if (Dead()) return false;
        }
        return true;
    }

private:
    // Declared first and so destroyed last, after the sounds, game and autopilot that were built
    // on it.
    std::unique_ptr<Engine> engine;
    std::unique_ptr<BankSoundLibrary> sounds;
    BrevarionGame game;
    std::unique_ptr<Autopilot> pilot;
    GestureEmitter keys;
    ProbePattern pattern;
    bool scheduled = false;
};

// What is tried from one moment, simplest first: nothing, a jump or a slide alone, a lane change
// alone, then a lane change followed by a jump or a slide.
std::vector<ProbePattern> Candidates(double lead, int lane) {
    std::vector<ProbePattern> out;
    out.push_back({});
    // A jump or slide may come up to 0.2 s after the death's moment. For a lead of 0.8 that gives
    // timings from 0 to 1.0, 21 for each move. The 1e-4 in the loops keeps the last timing despite
    // float rounding.
    const float last = float(lead) + 0.2f;
    for (VerticalMove m : {VerticalMove::Jump, VerticalMove::Slide})
        for (float at = 0.0f; at <= last + 1e-4f; at += 0.05f) out.push_back({0, 0.0f, m, at});
    std::vector<int> steps;
    // Lanes run from 0 to 2, and steps that would leave them are dropped: lane 0 allows 1 and 2,
    // lane 1 allows -1 and 1.
    for (int s : {-1, 1, -2, 2})
        if (lane + s >= 0 && lane + s <= 2) steps.push_back(s);
    for (int s : steps)
        for (float at = 0.0f; at <= float(lead) + 1e-4f; at += 0.1f) out.push_back({s, at});
    // The vertical move starts at the lane change's own time, so it is never tried before it.
    for (int s : steps)
        for (float at = 0.0f; at <= float(lead) + 1e-4f; at += 0.15f)
            for (VerticalMove m : {VerticalMove::Jump, VerticalMove::Slide})
                for (float v = at; v <= last + 1e-4f; v += 0.1f) out.push_back({s, at, m, v});
    return out;
}
}  // namespace

// Gives for example "right 2 @0.30, jump @0.50". Candidate timings are multiples of 0.05, so two
// decimals are enough to show them.
std::string ProbePattern::Text() const {
    std::ostringstream out;
    out.setf(std::ios::fixed);
    out.precision(2);
    if (laneSteps != 0) out << (laneSteps > 0 ? "right " : "left ") << std::abs(laneSteps) << " @" << laneAt;
    if (vertical != VerticalMove::None) {
        if (laneSteps != 0) out << ", ";
        out << (vertical == VerticalMove::Jump ? "jump" : "slide") << " @" << verticalAt;
    }
    if (laneSteps == 0 && vertical == VerticalMove::None) out << "nothing";
    return out.str();
}

// The output is reset first and filled part by part, so it may be half filled when false is
// returned. Empty text has no parts and gives false; a repeated kind of part replaces the earlier
// one.
bool ProbePattern::Parse(const std::string& text, ProbePattern& out) {
    out = {};
    if (text == "nothing") return true;
    std::istringstream in(text);
    std::string part;
    bool any = false;
    while (std::getline(in, part, ',')) {
        std::istringstream words(part);
        std::string what, at;
        words >> what;
        if (what == "right" || what == "left") {
            int n = 0;
            if (!(words >> n >> at) || n < 1 || n > 2) return false;
            out.laneSteps = what == "right" ? n : -n;
            if (at.size() < 2 || at[0] != '@') return false;
            out.laneAt = std::stof(at.substr(1));
        } else if (what == "jump" || what == "slide") {
            if (!(words >> at) || at.size() < 2 || at[0] != '@') return false;
            out.vertical = what == "jump" ? VerticalMove::Jump : VerticalMove::Slide;
            out.verticalAt = std::stof(at.substr(1));
        } else {
            return false;
        }
        any = true;
    }
    return any;
}

ProbeResult ProbeDeath(uint64_t seed, double deathTime, const CommandLine& cl, const SoundBank& bank,
                       const ProbeOptions& options) {
    ProbeResult result;
    SeedGame game;
    if (!game.Build(seed, cl, bank, &result.error)) return result;
    std::vector<double> leads = options.leads;
    std::sort(leads.rbegin(), leads.rend());  // the earliest moment first
    const double until = deathTime + options.pastDeath;
    // The game can only play forward, hence the descending leads. For a death at 50 s the defaults
    // search from 48, 48.7 and 49.2, and a pattern must last until 50.8. A lead reaching back to
    // the game's current time or earlier is skipped.
    for (const double lead : leads) {
        const double from = deathTime - lead;
        if (from <= game.Now()) continue;
        if (!game.RunTo(from)) {
            result.error = "the knight died before the moment to search from";
            return result;
        }
        const Character* knight = Character::SharedInstance;
        // In any other mode this moment is passed over, and the autopilot plays on to the next
        // one.
        if (!knight || knight->Mode != CharacterMode::Run) continue;
        const std::vector<ProbePattern> tries = Candidates(lead, int(knight->NewLane));
        // Empties the output buffers before forking, so that no copy inherits unwritten text and
        // prints it again.
        std::fflush(nullptr);
        // Up to `jobs` at once; the first-listed pattern that passes is the answer, whatever
        // order the copies finish in: once one passes, those listed after it are stopped and
        // those before it are waited for.
        std::map<pid_t, size_t> running;
        // The index of the earliest pattern known to pass; tries.size() means none so far.
        size_t next = 0, best = tries.size();
        while (!running.empty() || (next < tries.size() && next < best)) {
            while (next < tries.size() && next < best && int(running.size()) < std::max(1, options.jobs)) {
                const pid_t pid = fork();
                // If copies are still running, one is waited for below and the fork is tried
                // again.
                if (pid < 0) break;
                // The copy reports through its exit status alone; _exit skips the exit handlers
                // and stream flushing that belong to the parent.
                if (pid == 0) _exit(game.Passes(tries[next], until) ? 0 : 1);
                running[pid] = next++;
                ++result.tried;
            }
            if (running.empty()) break;
            int status = 0;
            const pid_t done = waitpid(-1, &status, 0);
            if (done < 0) break;
            const auto it = running.find(done);
            if (it == running.end()) continue;
            const size_t index = it->second;
            running.erase(it);
            // A killed copy did not exit normally and so never counts as a pass. If 0 to 3 are
            // running and 2 passes first, 3 is killed and 4 is never started, while 0 and 1 may
            // still lower best. Killed copies stay in the map until waitpid collects them.
            if (WIFEXITED(status) && WEXITSTATUS(status) == 0 && index < best) {
                best = index;
                for (const auto& [pid, i] : running)
                    if (i > best) kill(pid, SIGKILL);
            }
        }
        const bool found = best < tries.size();
        if (found) result.pattern = tries[best];
        if (found) {
            result.passable = true;
            result.from = from;
            return result;
        }
    }
    return result;
}

bool PatternPasses(uint64_t seed, double from, const ProbePattern& pattern, double deathTime, const CommandLine& cl,
                   const SoundBank& bank, std::string* error) {
    // Runs in this process without forking, as there is just one pattern to play. The time to
    // survive past the death is the default of ProbeOptions.
    SeedGame game;
    if (!game.Build(seed, cl, bank, error)) return false;
    if (!game.RunTo(from)) {
        if (error) *error = "the knight died before the pattern's start";
        return false;
    }
    return game.Passes(pattern, deathTime + ProbeOptions{}.pastDeath);
}

int RunDeathProbe(const CommandLine& cl) {
    // The caller must have made sure that probeDeath is set.
    const auto [seed, time] = *cl.probeDeath;
    Log::SetStderrLevel(LogLevel::Error);
    // Set before the game is built; ProbeDeath and PatternPasses leave this to their callers.
    PathMaster::DebugPickNames = cl.picks;
    SoundBank bank;
    std::string error;
    if (!bank.Load(SceneDataRoot(), "", &error)) {
        std::fprintf(stderr, "brevarion: sound bank: %s\n", error.c_str());
        return 1;
    }
    bank.RenderAll(SoundBank::DefaultRenderThreads());
    const ProbeResult r = ProbeDeath(seed, time, cl, bank);
    if (!r.error.empty()) {
        std::fprintf(stderr, "brevarion: seed %llu at %.2f s: %s\n", static_cast<unsigned long long>(seed), time,
                     r.error.c_str());
        return 1;
    }
    // Both verdicts return 0; 1 is kept for a probe that could not be carried out. The count
    // covers every copy started from all moments, including those stopped early.
    if (r.passable)
        std::printf("seed %llu at %.2f s: the autopilot's limit: from %.4f s, %s passes (%d tried)\n",
                    static_cast<unsigned long long>(seed), time, r.from, r.pattern.Text().c_str(), r.tried);
    else
        std::printf("seed %llu at %.2f s: unfair: none of %d patterns passes\n", static_cast<unsigned long long>(seed),
                    time, r.tried);
    return 0;
}

}  // namespace brv
