/*
 * Plays a range of seeds with the autopilot and prints one report of the deaths. RunFairness loads
 * and renders the sounds once, then forks children that each play their share of the seeds through
 * PlaySeed and send a tally back as JSON through a pipe. The parent reads the pipes one child
 * after another, merges the tallies, sorts the deaths and prints them. When asked to classify, it
 * then probes each death itself. One failed seed, child or probe makes the exit code 1, but the
 * rest is still played and reported.
 */
#include "app/Fairness.h"
#include "app/DataRoot.h"

#include "app/AutopilotSetup.h"
#include "app/DeathProbe.h"

#include "core/Log.h"
#include "core/Random.h"
#include "dungeon/PathMaster.h"
#include "engine/app/Engine.h"
#include "engine/audio/BankSoundLibrary.h"
#include "engine/audio/synth/SoundBank.h"
#include "engine/time/GameTime.h"
#include "run/Autopilot.h"
#include "run/BrevarionGame.h"
#include "run/GameMaster.h"
#include "run/FairnessTally.h"

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>
#include <sched.h>
#include <sys/wait.h>
#include <random>
#include <thread>
#include <unistd.h>

namespace brv {
namespace {
constexpr double kFrame = 1.0 / 60.0;
constexpr double kDefaultSeconds = 300.0;

// One seed, start to finish, in a game of its own with no data folder: nothing is saved.
bool PlaySeed(uint64_t seed, double seconds, const CommandLine& cl, const SoundBank& bank, FairnessTally& tally,
              std::string* error) {
    // The streams are seeded before the engine and the game are built, so that numbers drawn from
    // them during set-up depend on the seed too.
    SeedRandomStreams(seed);
    EngineOptions options;
    options.fixedFrameTime = kFrame;
    Engine engine(MakeNullPlatform(), options);
    if (!engine.Templates().LoadFolder(SceneDataRoot() + "/templates", error) ||
        !engine.Templates().LoadClipFolder(SceneDataRoot() + "/animations", error))
        return false;
    BankSoundLibrary sounds(bank, engine.Audio());
    engine.SetSoundLibrary(&sounds);
    BrevarionGame game;
    // A seed that fails here or above returns before the tally's seeds and seconds are raised, so
    // those count only sessions that were played.
    if (!game.Build(engine, error)) return false;
    // A driven session: no gift or store box waits for a press after a death.
    if (GameMaster* master = GameMaster::SharedInstance) master->OfferDailyGift = master->OfferStoreNag = false;
    // Perfect unless a skill was asked for.
    Autopilot pilot(engine.GetScene(), AutopilotOptionsFrom(cl, seed));
    engine.inputHook = [&](double now, std::vector<InputEvent>& events) { pilot.Feed(now, events); };
    RunObserver observer(seed, tally);
    const GameTime& time = engine.GetScene().Time();
    // The small tolerance absorbs rounding in the summed frame times. Without it, a sum that falls
    // a hair short of the limit would cost one more frame. 300 s at 1/60 s a frame is about 18000
    // frames.
    while (time.PreciseTime() < seconds - 1e-9) {
        engine.Frame();
        observer.Observe(time.PreciseTime());
    }
    // The hook refers to the pilot, which is destroyed before the engine because it was made after
    // it, so the hook is taken out first.
    engine.inputHook = nullptr;
    ++tally.seeds;
    tally.seconds += time.PreciseTime();
    return true;
}

// Collects everything until end of file, which a pipe reports only when every copy of its write
// end is closed. The caller must therefore have closed its own copy first.
bool ReadAll(int fd, std::string& out) {
    char buffer[4096];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0) return false;
        if (n == 0) return true;
        out.append(buffer, size_t(n));
    }
}

// A write may take fewer bytes than it was given, so the loop goes on from where the last one
// stopped. If the first write takes 65536 of 100000 bytes, the next one offers the remaining
// 34464.
bool WriteAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n <= 0) return false;
        done += size_t(n);
    }
    return true;
}
}  // namespace

int RunFairness(const CommandLine& cl) {
    // The caller must have checked that the option was given, since the value is read without a
    // test.
    const int64_t seeds = *cl.fairness;
    const double seconds = cl.seconds ? *cl.seconds : kDefaultSeconds;
    // A base drawn afresh keeps the report off the seeds anything was tuned on; it is printed
    // so that every death can be played again.
    uint64_t first = cl.seed ? *cl.seed : 1;
    // The random base wins over a seed given on the command line.
    if (cl.seedBaseRandom) {
        std::random_device entropy;
        first = std::uniform_int_distribution<uint64_t>(1000000, 999999999)(entropy);
    }
    // This setting and the next are made before the fork, so that the children inherit them.
    Log::SetStderrLevel(LogLevel::Error);
    PathMaster::DebugPickNames = cl.picks;
    SoundBank bank;
    std::string error;
    if (!bank.Load(SceneDataRoot(), "", &error)) {
        std::fprintf(stderr, "brevarion: sound bank: %s\n", error.c_str());
        return 1;
    }
    bank.RenderAll(SoundBank::DefaultRenderThreads());  // before the children fork: they share it
    // Seeds are shared out among child processes; each sends its tally back as one JSON text.
    // As many as the cores it may run on (taskset narrows them), at most eight.
    unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    // When the affinity call fails, the hardware count above stands; that count may be reported as
    // 0, hence its floor of 1.
    if (cpu_set_t allowed; sched_getaffinity(0, sizeof allowed, &allowed) == 0) cores = unsigned(std::max(1, CPU_COUNT(&allowed)));
    // 3 seeds on 16 cores make 3 jobs and 100 seeds make 8. With no seeds there is still one
    // child, which sends an empty tally.
    const int jobs = int(std::clamp<int64_t>(std::min<int64_t>(seeds, cores), 1, 8));
    struct Child {
        pid_t pid;
        int fd;
    };
    std::vector<Child> children;
    for (int j = 0; j < jobs; ++j) {
        int fds[2];
        if (pipe(fds) != 0) {
            std::perror("brevarion: pipe");
            return 1;
        }
        const pid_t pid = fork();
        if (pid < 0) {
            std::perror("brevarion: fork");
            return 1;
        }
        if (pid == 0) {
            close(fds[0]);
            FairnessTally tally;
            int rc = 0;
            // The seeds are dealt out in strides. With 10 seeds and 4 jobs, child 1 plays offsets
            // 1, 5 and 9, so no offset is played twice or left out.
            for (int64_t i = j; i < seeds; i += jobs) {
                std::string why;
                if (!PlaySeed(first + uint64_t(i), seconds, cl, bank, tally, &why)) {
                    std::fprintf(stderr, "brevarion: seed %llu: %s\n", static_cast<unsigned long long>(first + i),
                                 why.c_str());
                    rc = 1;
                }
            }
            // The tally is sent even after a failed seed, so the seeds that did play still count;
            // a good write keeps the earlier exit code.
            rc = WriteAll(fds[1], tally.ToJson().dump()) ? rc : 1;
            close(fds[1]);
            // _exit skips the exit handlers and static destructors copied from the parent. It also
            // skips flushing the streams, so that is done by hand.
            std::fflush(nullptr);
            _exit(rc);
        }
        // If the parent kept this end open, ReadAll would wait for ever for the end of the text.
        close(fds[1]);
        children.push_back({pid, fds[0]});
    }
    FairnessTally total;
    int rc = 0;
    for (const Child& c : children) {
        std::string text;
        // The pipe is drained before the wait. A child whose tally is larger than the pipe holds
        // blocks in its write until someone reads, so waiting first could leave both stuck.
        const bool read = ReadAll(c.fd, text);
        close(c.fd);
        int status = 0;
        waitpid(c.pid, &status, 0);
        if (!read || !WIFEXITED(status) || WEXITSTATUS(status) != 0) rc = 1;
        // Parsing without exceptions turns a text that was cut short into a discarded value. That
        // child's seeds are then missing from the total and the exit code says so.
        const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
        if (j.is_discarded()) {
            rc = 1;
            continue;
        }
        total.Merge(FairnessTally::FromJson(j));
    }
    // Tallies arrive child by child, with the seeds interleaved. Sorting makes the order of the
    // deaths independent of the number of jobs.
    std::sort(total.deaths.begin(), total.deaths.end(), [](const DeathRecord& a, const DeathRecord& b) {
        return a.seed != b.seed ? a.seed < b.seed : a.time < b.time;
    });
    const AutopilotSkill skill = AutopilotOptionsFrom(cl, first).skill;
    std::printf("fairness: the autopilot (%s), seeds %llu..%llu, %.0f s each\n", skill.Describe().c_str(),
                static_cast<unsigned long long>(first), static_cast<unsigned long long>(first + seeds - 1), seconds);
    if (cl.seedBaseRandom)
        std::printf("fairness: the seeds start at a random base: --seed-base %llu plays them again\n",
                    static_cast<unsigned long long>(first));
    std::fputs(total.Report().c_str(), stdout);
    if (cl.classify && !total.deaths.empty()) {
        int limits = 0, unfair = 0;
        std::printf("each death probed for a way through:\n");
        for (const DeathRecord& d : total.deaths) {
            std::fflush(stdout);
            const ProbeResult r = ProbeDeath(d.seed, d.time, cl, bank);
            std::printf("  seed %llu at %.2f s (%s): ", static_cast<unsigned long long>(d.seed), d.time,
                        d.visualization.c_str());
            // Only a probe that could not be made changes the exit code; a death found unfair is a
            // result, not a failure.
            if (!r.error.empty()) {
                std::printf("not probed: %s\n", r.error.c_str());
                rc = 1;
            } else if (r.passable) {
                ++limits;
                std::printf("the autopilot's limit: from %.4f s, %s\n", r.from, r.pattern.Text().c_str());
            } else {
                ++unfair;
                std::printf("unfair: none of %d patterns passes\n", r.tried);
            }
        }
        std::printf("%d the autopilot's limits, %d unfair\n", limits, unfair);
    }
    if (cl.status) std::cout << total.ToJson().dump() << std::endl;
    return rc;
}

}  // namespace brv
