/*
 * Turns the argument list into a CommandLine, or into one message that says why it cannot. The
 * parser walks the arguments once through a long if/else chain; an option with a value takes the
 * next argument through the value lambda, which also moves the loop on, and ParseNumber converts
 * numeric text. Rules about options that exclude or need each other are checked after the loop,
 * when all of them are known, so their order on the command line does not matter there. The help
 * text is kept by hand beside the parser.
 */
#include "app/CommandLine.h"

#include "app/SameFile.h"
#include "app/StoreActions.h"

#include "core/FloatText.h"

#include <charconv>
#include <type_traits>
#include <cmath>

namespace brv {
namespace {
// Succeeds only when the whole text is one number that fits T. For whole numbers from_chars skips
// no spaces and takes no plus sign, and an unsigned T refuses a minus, so " 42", "+42" and, for a
// seed, "-1" all fail.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
    if constexpr (std::is_floating_point_v<T>) {
        return ReadFloat(text, out);
    } else {
        const char* end = text.data() + text.size();
        auto [ptr, ec] = std::from_chars(text.data(), end, out);
        // Both tests are needed: "42x" reads as 42 without an error, but ptr stops at the x, short
        // of end. Empty text and overflow are reported through ec.
        return ec == std::errc() && ptr == end;
    }
}
}  // namespace

// Nothing ties this text to the parser, so an option or a limit changed below has to be changed
// here too. The adjacent literals join into one string, which is why each line brings its own
// newline.
std::string UsageText() {
    return "usage: brevarion [options]\n"
           "  --help              show this text\n"
           "  --version           print the game's version\n"
           "  --verbose           also show the log's information lines on stderr (by default only\n"
           "                      warnings and errors)\n"
           "  --headless          no window, no sound device (the same game, for tests and soak runs)\n"
           "  --seed N            seed of the game's random draws\n"
           "  --frames N          stop after N frames (not with --seconds)\n"
           "  --seconds S         stop after S seconds on the frame clock (which scripts use; it runs on\n"
           "                      while the game is paused)\n"
           "  --suspend-at S      at S seconds of game time, leave the game as a phone would (the run is\n"
           "                      paused and its snapshot saved) and exit\n"
           "  --script FILE       play scripted input (see the README for the format)\n"
           "  --random-swipes     play random taps and swipes drawn from the seed (soak runs)\n"
           "  --record FILE       write a replay of the session to FILE (after every run and at exit)\n"
           "  --replay FILE       play a recorded session again: its seed, clock, saved data and input;\n"
           "                      it stops where the recording stopped and never touches the data folder;\n"
           "                      exit code 3 when the game went another way than recorded\n"
           "  --from-run N        with --replay in a window: skip undrawn to just before run N\n"
           "                      (1 is the first; 'last' the last one recorded)\n"
           "  --data-dir DIR      folder for progress and settings\n"
           "                      (default $XDG_DATA_HOME/brevarion, else ~/.local/share/brevarion)\n"
           "  --no-save           play without a data folder: nothing is kept (when the default folder\n"
           "                      cannot be made)\n"
           "  --tutorial          play the tutorial (as the options' switch does); without a data folder\n"
           "                      (--no-save) runs are ordinary unless this is given\n"
           "  --no-tutorial       ordinary runs, even on a record that has not finished the tutorial\n"
           "  --scene-data DIR    read the scene data (templates, animations, sounds) from DIR\n"
           "  --screenshot FILE   render the last frame to a PNG file, then exit\n"
           "  --look-report       with --screenshot: print one JSON line with the picture's mean\n"
           "                      brightness and how far hazards, critters and pick-ups stand out\n"
           "                      from what surrounds them (contrast 0 to 1)\n"
           "  --record-sound FILE with --headless: mix the session's sound as it would be heard and\n"
           "                      write it to a 16-bit stereo WAV file\n"
           "  --status            print one JSON line with the game's state on exit\n"
           "  --bench             print one JSON line of the game's cost per frame and per fixed step,\n"
           "                      its start-up and its resident memory after 1, 10 and 30 minutes of\n"
           "                      game time; in a window also the frame rate, the render cost per\n"
           "                      frame, draws and triangles, and the quality in use\n"
           "  --quality LEVEL     the picture: low, medium or high (the 3D scene's resolution, shadows,\n"
           "                      lights per object, particles); without it the window uses the level\n"
           "                      it picked from the first seconds' frame times and remembered\n"
           "                      (screenshots: high)\n"
           "  --dump-path COUNT   grow the path to COUNT tiles (no knight, no pruning) and print each\n"
           "                      tile as a JSON line, in creation order\n"
           "  --list-clips        print every clip of the sound bank (\"sound NAME\" or \"voice NAME\")\n"
           "  --pick NAME         lay the tile visualization NAME wherever it fits (repeatable;\n"
           "                      a developer's and a screenshot's tool)\n"
           "  --buy TYPE          buy the next step of the upgrade chain TYPE (Weapon, Shield, Mana,\n"
           "                      Rampage or Loot) at start-up, as the store does (repeatable)\n"
           "  --buy-trinket NAME  buy the trinket NAME (EquipOMatic, PouchOPotions, MoonRockSlippers,\n"
           "                      MonkeyPaw, TurkeyBone, CrystalBaller, ArmoryKey) at start-up\n"
           "  --wear-trinket NAME wear the owned trinket NAME (at most two are worn)\n"
           "  --buy-potion KIND   buy one potion of KIND (Valor, Fireball, ...) at start-up, as the\n"
           "                      store does (repeatable)\n"
           "  --equip-potion KIND equip a potion of KIND for the first run; refused with none in\n"
           "                      stock (repeatable)\n"
           "  --buy-outfit NAME   buy the outfit NAME (MayorKnight, ChickenSuit, MarathonKnight or\n"
           "                      DreadKnight) at start-up, as the store does (repeatable)\n"
           "  --wear-outfit NAME  wear the owned outfit NAME (Brevarion or one of the above)\n"
           "  --dev-keys          keys 1-4 hand the running knight a sword, a shield, a rampage\n"
           "                      and a mana crystal (for trying the powers out)\n"
           "  --test-scene        show the engine's test scene instead of the game\n"
           "  --screen-size WxH   the window's (or the headless screen's) size in pixels, e.g. 720x1280\n"
           "  --ui-demo           show the interface toolkit's demonstration screen over the scene\n"
           "  --ui-dump           at exit, print one JSON line per shown interface widget\n"
           "                      (path, kind, text, rect [x, y, w, h] in pixels, enabled)\n"
           "  --autopilot         the autopilot plays (taps, swipes and keys, as a player would)\n"
           "  --autopilot-skill poor|good|perfect\n"
           "  --autopilot-reaction S   seconds from seeing to acting (implies --autopilot)\n"
           "  --autopilot-error P      chance from 0 to 1 that an action is missed or late\n"
           "  --autopilot-touch   the autopilot swipes and taps instead of pressing keys\n"
           "  --fairness N        the perfect autopilot (or the skill asked for) plays N seeds from --seed\n"
           "                      (default 1) headless, each for --seconds (default 300), and reports\n"
           "                      its deaths per thousand tiles\n"
           "  --seed-base N|random  the first fairness seed; random draws one afresh and prints it\n"
           "  --classify          with --fairness: each death is probed for inputs that pass it,\n"
           "                      and called the autopilot's limit (with the input) or unfair\n"
           "  --probe-death SEED:T  plays SEED with the autopilot to just before its death at game\n"
           "                      time T and searches lane, jump and slide timings that pass it\n";
}

// The arguments must come without the program's name, since the loop starts at index 0 and would
// refuse it as unknown. The first problem ends the parse with nullopt and, if error is not null,
// its message. A repeated single-value option keeps its last value, while picks and store actions
// pile up in the order given.
std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& args, std::string* error) {
    CommandLine cl;
    // Set only when value() refuses an argument, and each caller then fails at once, so it cannot
    // leak into a later message. "--data-dir --frames 1" gives "--data-dir needs a folder (not the
    // option '--frames')".
    std::string optionForValue;  // an option found where a value belongs
    // Returns nullopt, so an error can be reported and the parse ended in one return statement.
    auto fail = [&](const std::string& why) {
        if (error) *error = optionForValue.empty() ? why : why + " (not the option '" + optionForValue + "')";
        return std::nullopt;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // "--data-dir --frames 1" forgot the folder; "./--x" still names a file "--x".
        auto value = [&](std::string& out) {
            // An empty argument counts as a missing one, so an empty file name gets the same
            // message as none.
            if (i + 1 >= args.size() || args[i + 1].empty()) return false;
            // Only a double dash marks an option. A value such as "-1" passes here and is left to
            // the option's own range check.
            if (args[i + 1].rfind("--", 0) == 0) {
                optionForValue = args[i + 1];
                return false;
            }
            // Stepping i consumes the value, so the loop does not go on to read it as an option.
            // When value() fails, i stays where it was.
            out = args[++i];
            return true;
        };
        std::string v;
        // Asking for help does not end the parse: "--help --foo" still fails on the unknown
        // argument.
        if (a == "--help" || a == "-h") cl.help = true;
        else if (a == "--version") cl.version = true;
        else if (a == "--headless") cl.headless = true;
        else if (a == "--status") cl.status = true;
        else if (a == "--test-scene") cl.testScene = true;
        else if (a == "--list-clips") cl.listClips = true;
        else if (a == "--dev-keys") cl.devKeys = true;
        else if (a == "--random-swipes") cl.randomSwipes = true;
        else if (a == "--bench") cl.bench = true;
        else if (a == "--verbose") cl.verbose = true;
        else if (a == "--ui-demo") cl.uiDemo = true;
        else if (a == "--ui-dump") cl.uiDump = true;
        else if (a == "--no-save") cl.noSave = true;
        else if (a == "--look-report") cl.lookReport = true;
        else if (a == "--tutorial" || a == "--no-tutorial") {
            // The same switch twice is harmless; only the opposite one is refused. The field has
            // three states, and unset means that neither switch was given.
            if (cl.tutorial && *cl.tutorial != (a == "--tutorial")) return fail("--tutorial and --no-tutorial; choose one");
            cl.tutorial = a == "--tutorial";
        }
        else if (a == "--quality") {
            // A missing value and an unknown level both end as nullopt and share one message.
            const std::optional<RenderQuality> level = value(v) ? QualityFromName(v) : std::nullopt;
            if (!level) return fail("--quality needs low, medium or high");
            cl.quality = level;
        }
        else if (a == "--screen-size") {
            // For "720x1280" x is 3, so w comes from "720" and h from "1280". "720x1280x2" fails,
            // because the h part "1280x2" is not a number to its end.
            const size_t x = value(v) ? v.find('x') : std::string::npos;
            int w = 0, h = 0;
            // The npos test has to stay first: npos + 1 wraps to 0, and the substr calls would
            // then parse the wrong text. Both sides may be from 64 to 8192, ends included.
            if (x == std::string::npos || !ParseNumber(v.substr(0, x), w) || !ParseNumber(v.substr(x + 1), h) ||
                w < 64 || h < 64 || w > 8192 || h > 8192)
                return fail("--screen-size needs WIDTHxHEIGHT in pixels, e.g. 720x1280");
            cl.screenSize = std::make_pair(w, h);
        }
        else if (a == "--seed") {
            // Left without a value on purpose of the order below: the || chain returns before n is
            // used unless ParseNumber has filled it. Zero is a valid seed.
            uint64_t n;
            if (!value(v) || !ParseNumber(v, n)) return fail("--seed needs a whole number, e.g. --seed 42");
            cl.seed = n;
        } else if (a == "--frames") {
            int64_t n;
            // The signed type lets "0" and "-5" parse as numbers, and n < 1 then refuses them.
            if (!value(v) || !ParseNumber(v, n) || n < 1) return fail("--frames needs a positive whole number");
            cl.frames = n;
        } else if (a == "--dump-path") {
            int64_t n;
            if (!value(v) || !ParseNumber(v, n) || n < 1 || n > 1000000)
                return fail("--dump-path needs a tile count from 1 to 1000000");
            cl.dumpPath = n;
        } else if (a == "--seconds") {
            double s;
            // NaN compares false with everything, so s <= 0 alone would let it through; isfinite
            // stops it, and infinity as well.
            if (!value(v) || !ParseNumber(v, s) || !std::isfinite(s) || s <= 0)
                return fail("--seconds needs a positive number of seconds");
            cl.seconds = s;
        } else if (a == "--suspend-at") {
            double s;
            if (!value(v) || !ParseNumber(v, s) || !std::isfinite(s) || s <= 0)
                return fail("--suspend-at needs a positive number of seconds");
            cl.suspendAt = s;
        } else if (a == "--script") {
            // File and folder options keep the text as typed. Whether the path exists or can be
            // opened is not checked at this point.
            if (!value(v)) return fail("--script needs a file");
            cl.scriptPath = v;
        } else if (a == "--data-dir") {
            if (!value(v)) return fail("--data-dir needs a folder");
            cl.dataDir = v;
        } else if (a == "--scene-data") {
            if (!value(v)) return fail("--scene-data needs a folder");
            cl.sceneData = v;
        } else if (a == "--record-sound") {
            if (!value(v)) return fail("--record-sound needs a WAV file name");
            cl.soundPath = v;
        } else if (a == "--screenshot") {
            if (!value(v)) return fail("--screenshot needs a PNG file name");
            cl.screenshotPath = v;
        } else if (a == "--record") {
            if (!value(v)) return fail("--record needs a file");
            cl.recordPath = v;
        } else if (a == "--replay") {
            if (!value(v)) return fail("--replay needs a replay file");
            cl.replayPath = v;
        } else if (a == "--from-run") {
            int n;
            if (!value(v)) return fail("--from-run needs a run number or 'last'");
            // 'last' is stored as 0, a number that cannot be typed because anything below 1 is
            // refused. Code that reads fromRun must treat 0 as the last run and not as an index.
            if (v == "last") n = 0;
            else if (!ParseNumber(v, n) || n < 1) return fail("--from-run needs a run number from 1, or 'last'");
            cl.fromRun = n;
        } else if (a == "--pick") {
            if (!value(v)) return fail("--pick needs a tile visualization name");
            cl.picks.push_back(v);
        } else if (std::string needs; a.size() > 2 && IsStoreActionOption(std::string_view(a).substr(2), &needs)) {
            // IsStoreActionOption gets the name without its dashes and gives the wording for
            // needs. The length test before it keeps substr(2) from throwing on a one-character
            // argument.
            if (!value(v)) return fail(a + " needs " + needs);
            // Only the upgrade chains are checked by name here; the values of the other store
            // options are passed on as typed.
            if (a == "--buy" && v != "Weapon" && v != "Shield" && v != "Mana" && v != "Rampage" && v != "Loot")
                return fail(a + " needs " + needs);
            // One list for all store options keeps their order across kinds, so a purchase can
            // stand before the option that wears it. "--buy Weapon --buy Weapon" makes two entries
            // of "buy" and "Weapon".
            cl.storeActions.emplace_back(a.substr(2), v);
        } else if (a == "--autopilot") {
            cl.autopilot = true;
        } else if (a == "--autopilot-touch") {
            cl.autopilot = cl.autopilotTouch = true;
        } else if (a == "--autopilot-skill") {
            // AutopilotOptionsFrom looks the name up later and silently keeps the default skill if
            // it finds none, so this list has to agree with the names known there.
            if (!value(v) || (v != "poor" && v != "good" && v != "perfect"))
                return fail("--autopilot-skill is poor, good or perfect");
            cl.autopilot = true;
            cl.autopilotSkill = v;
        } else if (a == "--autopilot-reaction" || a == "--autopilot-error") {
            double x;
            const bool reaction = a == "--autopilot-reaction";
            // Both options share this branch and differ only in the upper limit, 5 seconds or a
            // chance of 1. Unlike a duration, 0 is allowed for either.
            if (!value(v) || !ParseNumber(v, x) || !std::isfinite(x) || x < 0 || (reaction ? x > 5 : x > 1))
                return fail(reaction ? "--autopilot-reaction needs seconds from 0 to 5"
                                     : "--autopilot-error needs a chance from 0 to 1");
            // Tuning the autopilot also switches it on. The conditional below selects the field
            // itself, so x lands in just one of the two.
            cl.autopilot = true;
            (reaction ? cl.autopilotReaction : cl.autopilotError) = x;
        } else if (a == "--fairness") {
            int64_t n;
            if (!value(v) || !ParseNumber(v, n) || n < 1 || n > 100000)
                return fail("--fairness needs a number of seeds from 1 to 100000");
            cl.fairness = n;
        } else if (a == "--seed-base") {
            uint64_t n;
            if (!value(v)) return fail("--seed-base needs a whole number or random");
            // The word only sets a flag; no seed is drawn here. A number goes into the same field
            // as --seed, so of the two options the later one wins.
            if (v == "random") cl.seedBaseRandom = true;
            else if (ParseNumber(v, n)) cl.seed = n;
            else return fail("--seed-base needs a whole number or random");
        } else if (a == "--classify") {
            cl.classify = true;
        } else if (a == "--probe-death") {
            // "1234:87.5" splits at index 4 into seed 1234 and time 87.5. A missing value becomes
            // npos too, so it gets the same message as a missing colon.
            const size_t colon = value(v) ? v.find(':') : std::string::npos;
            uint64_t seed;
            double t;
            if (colon == std::string::npos || !ParseNumber(v.substr(0, colon), seed) ||
                !ParseNumber(v.substr(colon + 1), t) || !std::isfinite(t) || t <= 0.0)
                return fail("--probe-death needs SEED:TIME, e.g. --probe-death 1234:87.5");
            cl.probeDeath = std::make_pair(seed, t);
        } else {
            // Options are matched whole and there are no positional arguments, so "--seed=42" and
            // a bare file name both end here.
            return fail("unknown argument '" + a + "' (try --help)");
        }
    }
    if (cl.frames && cl.seconds) return fail("--frames and --seconds both say when to stop; choose one");
    if (cl.noSave && cl.dataDir) return fail("--no-save keeps no data folder; drop --data-dir or --no-save");
    if (cl.screenshotPath && cl.headless) return fail("--screenshot needs a window; drop --headless");
    if (cl.lookReport && !cl.screenshotPath) return fail("--look-report measures the screenshot; add --screenshot FILE");
    if (cl.soundPath && !cl.headless) return fail("--record-sound needs --headless (a window plays its sound aloud)");
    if (cl.scriptPath && cl.randomSwipes) return fail("--script and --random-swipes are two inputs; choose one");
    // These options would compete with what the recording holds, so they are refused instead of
    // being silently ignored. A numeric --seed-base counts as a seed here, since it fills the same
    // field.
    if (cl.replayPath) {
        // A replay brings its own.
        if (cl.seed) return fail("--seed comes from the replay");
        if (cl.scriptPath || cl.randomSwipes) return fail("the input comes from the replay; drop --script and --random-swipes");
        if (!cl.picks.empty() || cl.testScene) return fail("--pick and --test-scene come from the replay");
        if (cl.screenSize) return fail("--screen-size comes from the replay");
        if (cl.uiDemo) return fail("--ui-demo comes from the replay");
        // Only the first store action is named, with the dashes put back that were cut off when it
        // was stored.
        if (!cl.storeActions.empty()) return fail("--" + cl.storeActions.front().first + " comes from the replay");
        // Either switch is refused, so the test is for presence and the value only picks the
        // message.
        if (cl.tutorial) return fail(*cl.tutorial ? "--tutorial comes from the replay" : "--no-tutorial comes from the replay");
        // Recording during a replay is allowed into another file. IsSameFile makes the comparison
        // because two differently written paths can lead to one file.
        if (cl.recordPath && IsSameFile(*cl.recordPath, *cl.replayPath)) return fail("--record would overwrite the replay");
    }
    // Tests whether the option was given, not its number, so the 0 that stands for 'last' is
    // caught as well.
    if (cl.fromRun && !cl.replayPath) return fail("--from-run goes with --replay");
    if ((cl.seedBaseRandom || cl.classify) && !cl.fairness) return fail("--seed-base and --classify go with --fairness");
    // Numeric and random --seed-base together are refused here too, as the number is held in
    // cl.seed.
    if (cl.seedBaseRandom && cl.seed) return fail("--seed-base random and --seed both give the first seed; choose one");
    return cl;
}

}  // namespace brv
