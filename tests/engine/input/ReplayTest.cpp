/*
 * Checks that a recorded session can be written as text, read back and played again with the same
 * result. Replay holds the session and converts it with ToText, Parse and Save; ReplayRecorder
 * fills one from a running engine, and ReplayPlayer feeds one back frame by frame. The tests go
 * from the text format and its errors, through the player alone, to two engines, where the first
 * is recorded and the second must show the same state after each frame. Frames are counted from 1,
 * and values are compared exactly, because a small difference in a clock or a position could grow
 * during a replay.
 */
#include "engine/app/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/Replay.h"
#include "engine/input/ReplayPlayer.h"
#include "engine/input/ReplayRecorder.h"
#include "engine/time/GameTime.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

namespace brv {
namespace {

// The id goes into both button and fingerId, so one helper serves mouse and touch events.
InputEvent Event(InputEvent::Kind kind, glm::vec2 position = {}, std::string key = {}, int32_t id = 0) {
    InputEvent e;
    e.kind = kind;
    e.position = position;
    e.key = std::move(key);
    e.button = e.fingerId = id;
    return e;
}

// Every kind of line, values that need escaping and bytes that are not text.
Replay Sample() {
    Replay r;
    r.game = "1.5.42 beta";
    // The largest 64-bit value: a seed read through a signed integer or a double would not come
    // back the same.
    r.seed = 18446744073709551615ull;
    // No fixed frame time means that each frame has its own length, listed in frameMicros. The
    // list has six entries because endFrame is 6.
    r.frameTime.reset();
    r.frameMicros = {16667, 0, 33001, 16667, 16666, 17000};
    r.fixedStep = 0.025f;
    r.screen = {1920, 1080};
    r.options = {{"pick", "Crates 100%"}, {"test-scene", ""}};
    // The explicit length keeps the leading zero byte, which would otherwise end the string at
    // once. The empty file checks that a file without bytes is not dropped.
    r.files = {{"newprogress.txt", std::string("\0\x01\xff text\n", 9)}, {"empty.txt", ""}};
    r.runs = {{2, {{0x9f3a12bcu, 1u, 0xffffffffu, 0u}}}, {5, {{4u, 3u, 2u, 1u}}}};
    using K = InputEvent::Kind;
    const int32_t finger = 7;
    // Events must stand in frame order, since Parse refuses a frame number lower than the one
    // before; several may share a frame. The key with a space, a '#' and a '%' needs escaping,
    // because a line is split at spaces. Positions such as 1/3 and 1e-7 are lost if too few digits
    // are written.
    r.events = {{1, ReplayEvent::Type::Input, Event(K::KeyDown, {}, "Space")},
                {1, ReplayEvent::Type::Input, Event(K::KeyUp, {}, "odd key#%")},
                {2, ReplayEvent::Type::FocusLost, {}},
                {3, ReplayEvent::Type::FocusGained, {}},
                {3, ReplayEvent::Type::Input, Event(K::MouseDown, {0.1f, -3.25f}, {}, 2)},
                {3, ReplayEvent::Type::Input, Event(K::MouseMove, {1e-7f, 719.0f})},
                {4, ReplayEvent::Type::Input, Event(K::MouseUp, {640.0f, 360.333f}, {}, 2)},
                {4, ReplayEvent::Type::Input, Event(K::TouchDown, {1.0f / 3.0f, 2.0f}, {}, finger)},
                {5, ReplayEvent::Type::Input, Event(K::TouchMove, {100.5f, 2.0f}, {}, finger)},
                {6, ReplayEvent::Type::Input, Event(K::TouchUp, {250.0f, 2.0f}, {}, finger)}};
    r.endFrame = 6;
    return r;
}

void ExpectSameEvent(const ReplayEvent& a, const ReplayEvent& b) {
    EXPECT_EQ(a.frame, b.frame);
    EXPECT_EQ(a.type, b.type);
    // Focus events carry no input, so there is nothing more to compare.
    if (a.type != ReplayEvent::Type::Input) return;
    EXPECT_EQ(a.input.kind, b.input.kind);
    EXPECT_EQ(a.input.key, b.input.key);
    EXPECT_EQ(a.input.position, b.input.position);  // exactly: the replay must see the same bits
    // The id is compared only where the event has one: a finger for touches, a button for mouse
    // presses and releases. A mouse move has neither in the text.
    const bool touch = a.input.kind == InputEvent::Kind::TouchDown || a.input.kind == InputEvent::Kind::TouchMove ||
                       a.input.kind == InputEvent::Kind::TouchUp;
    if (touch) {
        EXPECT_EQ(a.input.fingerId, b.input.fingerId);
    } else if (a.input.kind == InputEvent::Kind::MouseDown || a.input.kind == InputEvent::Kind::MouseUp) {
        EXPECT_EQ(a.input.button, b.input.button);
    }
}

TEST(Replay, TextReadsBackToTheSameSession) {
    const Replay original = Sample();
    const std::string text = original.ToText();
    // Searching backwards from position 0 can match only at the start, so this asks whether the
    // text begins with the format line.
    EXPECT_EQ(text.rfind("brevarion-replay 2\n", 0), 0u);
    std::string error;
    auto back = Replay::Parse(text, &error);
    ASSERT_TRUE(back) << error << "\n" << text;
    EXPECT_EQ(back->game, original.game);
    EXPECT_EQ(back->seed, original.seed);
    EXPECT_FALSE(back->frameTime);
    EXPECT_EQ(back->frameMicros, original.frameMicros);
    EXPECT_EQ(back->fixedStep, original.fixedStep);
    EXPECT_EQ(back->screen, original.screen);
    EXPECT_EQ(back->options, original.options);
    ASSERT_EQ(back->files.size(), 2u);
    EXPECT_EQ(back->files[0].bytes, original.files[0].bytes);
    EXPECT_EQ(back->files[1].bytes, "");
    ASSERT_EQ(back->runs.size(), 2u);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(back->runs[0].random.s[i], original.runs[0].random.s[i]);
    EXPECT_EQ(back->runs[1].frame, 5);
    ASSERT_EQ(back->events.size(), original.events.size());
    for (size_t i = 0; i < original.events.size(); ++i) ExpectSameEvent(back->events[i], original.events[i]);
    EXPECT_EQ(back->endFrame, 6);
    // Writing the parsed session again must give the same text, which also covers the fields and
    // the order of lines that the checks above do not look at.
    EXPECT_EQ(back->ToText(), text);
}

// 1/60 has no exact binary or short decimal form, so it survives only if enough digits are written
// for the same double to be read back. With a fixed step, FrameSeconds gives that step and needs
// no list of frame times.
TEST(Replay, FixedFramesKeepTheirExactStep) {
    Replay r;
    r.frameTime = 1.0 / 60.0;
    r.endFrame = 3;
    auto back = Replay::Parse(r.ToText(), nullptr);
    ASSERT_TRUE(back);
    ASSERT_TRUE(back->frameTime);
    EXPECT_EQ(*back->frameTime, 1.0 / 60.0);
    EXPECT_EQ(back->FrameSeconds(2), 1.0 / 60.0);
}

// Whatever lies at the temporary name beside the replay is replaced, never written through:
// a link there could point at any file of the user's.
TEST(Replay, SavingNeverWritesThroughWhatLiesAtItsTemporaryName) {
    namespace fs = std::filesystem;
    // mkdtemp replaces the X's in the string itself, so from here on pattern is the name of the
    // new folder.
    std::string pattern = (fs::temp_directory_path() / "brv-replay-save-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const fs::path dir = pattern;
    const fs::path replay = dir / "r.replay", part = dir / "r.replay.part", victim = dir / "victim.txt";
    enum class Lying { Nothing, ALinkToAFile, ALinkToNowhere, ALeftover };
    for (const Lying lying : {Lying::Nothing, Lying::ALinkToAFile, Lying::ALinkToNowhere, Lying::ALeftover}) {
        std::ofstream(victim, std::ios::binary | std::ios::trunc) << "precious";
        // Removing a link removes the link and not the file it points at, so the victim stays in
        // place.
        fs::remove(part);
        if (lying == Lying::ALinkToAFile) fs::create_symlink(victim, part);
        if (lying == Lying::ALinkToNowhere) fs::create_symlink(dir / "made-through-a-link", part);
        if (lying == Lying::ALeftover) std::ofstream(part, std::ios::binary) << "half a replay";
        std::string error;
        ASSERT_TRUE(Sample().Save(replay.string(), &error)) << int(lying) << ": " << error;
        std::ifstream in(victim, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "precious") << int(lying);
        // Opening a dangling link for writing would create the file it names, so such a file would
        // show that the save went through the link.
        EXPECT_FALSE(fs::exists(dir / "made-through-a-link")) << int(lying);
        // A link renamed into place would leave the replay itself a link, so the saved name must
        // be a real file.
        EXPECT_FALSE(fs::is_symlink(replay)) << int(lying);
        // symlink_status does not follow links. A plain exists would call a dangling link absent
        // and miss one left behind.
        EXPECT_FALSE(fs::exists(fs::symlink_status(part))) << int(lying);
        std::ifstream saved(replay, std::ios::binary);
        EXPECT_TRUE(Replay::Parse(std::string(std::istreambuf_iterator<char>(saved), {}), &error)) << error;
    }
    fs::remove_all(dir);
}

TEST(Replay, DamagedOrForeignTextIsRefusedSayingWhere) {
    const std::string head = "brevarion-replay 2\nseed 5\nframe-time 0.016666666666666666\n";
    struct Case {
        std::string text;
        const char* says;
    };
    // Each case pairs a text with a part of the error it must give, and many differ from a valid
    // replay in one point only. With a variable frame time the dt values must cover the frames
    // exactly: one value and 'end 2' gives 'frame times for 1 of 2 frames', while a dt for frame 2
    // before 'end 1' is refused on its own line. The case with a zero byte passes its length
    // explicitly, so that the byte reaches the parser.
    const Case table[] = {
        {"", "empty"},
        {"0.5 tap 640 360\n1.0 key Space\n", "not a brevarion replay"},
        {"\x89PNG\r\n\x1a\n\0\0\0\rIHDR", "not a brevarion replay"},
        {"brevarion-replay 1\nseed 1\n", "line 1: the replay was recorded in replay format 1; this game plays format 2"},
        {"brevarion-replay 3\nseed 1\n", "line 1: the replay was recorded in replay format 3; this game plays format 2"},
        {"brevarion-replay 2", "no 'seed' line"},
        {"brevarion-replay 2\nframe-time 0.02\nend 0\n", "no 'seed' line"},
        {"brevarion-replay 2\nseed 5\nend 0\n", "no 'frame-time' line"},
        {head, "cut short"},
        {head + "1 keydown Space\n", "cut short"},
        {head + "seed 6\nend 0\n", "line 4: a second 'seed'"},
        {head + "seed\nend 0\n", "line 4"},
        {"brevarion-replay 2\nseed -1\nframe-time 0.02\nend 0\n", "line 2: the seed"},
        {"brevarion-replay 2\nseed 1\nframe-time 0\nend 0\n", "line 3: the frame time"},
        {"brevarion-replay 2\nseed 1\nframe-time nan\nend 0\n", "line 3: the frame time"},
        {head + "fixed-step 0\nend 0\n", "line 4: the fixed step"},
        // Clocks out of their sane ranges: 0.0001 s steps under 1 s frames are thousands a frame.
        {head + "fixed-step 0.0001\nend 0\n", "line 4: the fixed step must be seconds from 0.005 to 0.05"},
        {head + "fixed-step 0.5\nend 0\n", "line 4: the fixed step"},
        {"brevarion-replay 2\nseed 1\nframe-time 1\nend 0\n", "line 3: the frame time must be seconds from 0.001 to 0.1"},
        {"brevarion-replay 2\nseed 1\nframe-time 0.0001\nend 0\n", "line 3: the frame time"},
        {head + "screen 0 720\nend 0\n", "line 4: the screen"},
        {head + "file ../etc/passwd AAAA\nend 0\n", "line 4: '../etc/passwd' is not a plain file name"},
        {head + "file a.txt AAA\nend 0\n", "line 4: the bytes of a.txt are not base64"},
        {head + "file a.txt AAAA\nfile a.txt AAAA\nend 0\n", "line 5: the file a.txt twice"},
        {head + "bogus 1\nend 0\n", "line 4: unknown line 'bogus'"},
        {head + "1 fly 2 3\nend 1\n", "line 4: unknown event 'fly'"},
        {head + "0 keydown Space\nend 1\n", "line 4: '0' is not a frame number"},
        {head + "x1 keydown Space\nend 1\n", "line 4: unknown line"},
        {head + "1x keydown Space\nend 1\n", "line 4: '1x' is not a frame number"},
        {head + "2 keydown Space\n1 keyup Space\nend 2\n", "line 5: the events go back in time"},
        {head + "1 keydown\nend 1\n", "line 4: keydown takes a key name"},
        {head + "1 keydown %zz\nend 1\n", "line 4: keydown takes a key name"},
        {head + "1 touchdown 0 640\nend 1\n", "line 4: touchdown takes a finger and x y"},
        {head + "1 mousedown 0 640 inf\nend 1\n", "line 4: mousedown takes a button and x y"},
        {head + "1 mousemove 640 360 1\nend 1\n", "line 4: mousemove takes x y"},
        {head + "1 pause now\nend 1\n", "line 4: 'pause' takes no values"},
        {head + "3 keydown Space\nend 2\n", "events after the last frame"},
        {head + "run 1 0 0 0 0\nend 1\n", "line 4: the generator words"},
        {head + "run 2 00000000 00000000 00000000 00000000\nrun 1 00000000 00000000 00000000 00000000\nend 2\n",
         "line 5: the runs go back in time"},
        {head + "dt 1 16667\nend 1\n", "line 4: frame times in a replay of fixed frames"},
        {"brevarion-replay 2\nseed 1\nframe-time variable\ndt 1 16667\nend 2\n", "frame times for 1 of 2 frames"},
        {"brevarion-replay 2\nseed 1\nframe-time variable\ndt 2 16667\nend 1\n", "line 4: frame times for frame 2"},
        {"brevarion-replay 2\nseed 1\nframe-time variable\ndt 1 -5\nend 1\n", "line 4: a frame time"},
        {head + "1 keydown Space\nscreen 640 480\nend 1\n", "line 5: 'screen' after the events began"},
        {head + "end 0\n1 keydown Space\n", "line 5: a line after 'end'"},
        {head + "end 0\nend 0\n", "line 5: a line after 'end'"},
        {head + std::string("1 keydown Sp\0ce\nend 1\n", 21), "line 4: not text"},
        {head + "end zero\n", "line 4: 'end' needs a frame number"},
    };
    for (const Case& c : table) {
        std::string error;
        EXPECT_FALSE(Replay::Parse(c.text, &error)) << c.text;
        EXPECT_NE(error.find(c.says), std::string::npos) << "text:\n" << c.text << "\nerror: " << error;
        // The message must fit on one line, even when the text it complains about holds line
        // breaks or control bytes.
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
}

// A replay edited by hand may have carriage returns, blank lines, comments and extra spaces. None
// of them may end up in a value: the key must read back as 'A', without the spaces or the carriage
// return after it.
TEST(Replay, CommentsBlankLinesAndWindowsLineEndsAreFine) {
    std::string error;
    auto r = Replay::Parse("brevarion-replay 2\r\n# made by hand\r\nseed 3\r\n\r\nframe-time 0.02\r\n"
                           "  1   keydown   A  \r\nend 1\r\n",
                           &error);
    ASSERT_TRUE(r) << error;
    EXPECT_EQ(r->seed, 3u);
    ASSERT_EQ(r->events.size(), 1u);
    EXPECT_EQ(r->events[0].input.key, "A");
}

TEST(ReplayPlayer, HandsOutEachFramesEventsAndKeepsOnlyTheQuitRequest) {
    ReplayPlayer player(Sample());
    PlatformEvents events;
    // A real key press that arrives during the replay. It must be thrown away, or the player's
    // keyboard would change the recorded session; only the wish to quit gets through.
    events.input.push_back(Event(InputEvent::Kind::KeyDown, {}, "Escape"));
    events.quitRequested = true;
    player.Take(1, events);
    EXPECT_TRUE(events.quitRequested);
    // Frame 1 of the sample has two key events, so a count of 2 shows that Escape was replaced and
    // not added to.
    ASSERT_EQ(events.input.size(), 2u);
    EXPECT_EQ(events.input[0].key, "Space");
    player.Take(2, events);
    EXPECT_TRUE(events.input.empty());
    EXPECT_TRUE(events.focusLost);
    player.Take(4, events);  // frame 3 skipped: its events are not handed out late
    ASSERT_EQ(events.input.size(), 2u);
    EXPECT_EQ(events.input[1].kind, InputEvent::Kind::TouchDown);
    // The regained focus belongs to the skipped frame 3, so it is dropped along with that frame's
    // mouse events.
    EXPECT_FALSE(events.focusGained);
    // The session is over once its last frame, 6, has been reached, and not when the events run
    // out.
    EXPECT_FALSE(player.Finished(5));
    EXPECT_TRUE(player.Finished(6));
    // Frame 3 is the third entry of frameMicros: 33001 microseconds are 0.033001 seconds.
    EXPECT_EQ(player.FrameSeconds(3), 0.033001);
}

// A run is recorded as the frame it began in and the state of the random generator at that moment.
// Both must match when the replay begins the same run, otherwise the two sessions have gone apart.
// CheckRun compares the runs as they begin, and CheckEnd finds those that were due by the last
// frame but never came.
TEST(ReplayPlayer, NoticesARunThatBeganElsewhereOrNotAtAll) {
    const Replay sample = Sample();
    struct Case {
        std::vector<std::pair<int64_t, RandomGenerator::State>> begun;
        int64_t last;
        bool same;
    };
    const auto& a = sample.runs[0];
    const auto& b = sample.runs[1];
    const RandomGenerator::State other{{1, 1, 1, 1}};
    // The sample has runs at frames 2 and 5. Ending at frame 4 with only the first one begun is
    // therefore fine, while ending at frame 6 is not.
    const Case table[] = {
        {{{a.frame, a.random}, {b.frame, b.random}}, 6, true},
        {{{a.frame, a.random}}, 4, true},             // the second run is still to come
        {{{a.frame, a.random}}, 6, false},            // it never came
        {{{a.frame + 1, a.random}}, 6, false},        // a frame late
        {{{a.frame, other}}, 6, false},               // the generator went elsewhere
        {{{a.frame, a.random}, {b.frame, b.random}, {6, b.random}}, 6, false},  // one more than recorded
    };
    for (const Case& c : table) {
        ReplayPlayer player(sample);
        bool same = true;
        std::string why;
        // CheckRun stands before the &&, so it is called for each run even after a mismatch and
        // the player's count of runs stays right.
        for (const auto& [frame, state] : c.begun) same = player.CheckRun(frame, state, &why) && same;
        same = same && player.CheckEnd(c.last, &why);
        EXPECT_EQ(same, c.same) << why;
        // A reason must be given exactly when something differs.
        EXPECT_EQ(why.empty(), c.same) << why;
    }
}

// The engine side, window-less: what a recorded engine received comes out of the replayed
// one frame by frame, clock included, even when the recorded clock was the real one.
TEST(ReplayEngine, ARecordedRealClockSessionPlaysBackFrameForFrame) {
    Replay start;
    start.seed = 9;
    start.frameTime.reset();  // the real clock, as in a window
    // The recorder and the player are handed to an engine by address, so each is declared before
    // its engine and outlives it.
    ReplayRecorder recorder(start);
    struct Seen {
        double realTime;
        int touches;
        glm::vec2 mouse;
        bool space;
    };
    // Takes the values a game could read after a frame: the clock, the touches, the mouse and one
    // key. They are copied, so they stay valid after the live engine is gone.
    auto seen = [](Engine& engine) {
        Input& in = engine.GetScene().GetInput();
        return Seen{engine.GetScene().Time().RealtimeSinceStartup(), in.TouchCount(), in.MousePosition(),
                    in.GetKey("Space")};
    };
    std::vector<Seen> live;
    {
        Engine engine(MakeNullPlatform(), {});
        std::string error;
        auto script = InputScript::Parse("0.01 tap 10 20\n0.03 key Space\n0.05 mousedrag 0 0 300 200 0.03\n", &error);
        ASSERT_TRUE(script) << error;
        engine.SetInputScript(std::move(*script));
        engine.SetReplayRecorder(&recorder);
        // The uneven sleeps, from 900 to 2100 microseconds, give frames of different lengths, so a
        // replay with one fixed step would not match. Together they last at least 120 ms, which is
        // past the end of the script at 0.08 s.
        for (int i = 0; i < 80; ++i) {
            std::this_thread::sleep_for(std::chrono::microseconds(900 + 300 * (i % 5)));
            engine.Frame();
            live.push_back(seen(engine));
        }
    }
    // The session goes through its text form, as it would through a file, so anything the text
    // loses shows up as a difference below.
    const Replay recorded = *Replay::Parse(recorder.Session().ToText(), nullptr);
    ASSERT_EQ(recorded.endFrame, 80);
    EXPECT_GE(recorded.events.size(), 8u);
    ReplayPlayer player(recorded);
    Engine engine(MakeNullPlatform(), {});
    engine.SetReplayPlayer(&player);
    for (size_t i = 0; i < live.size(); ++i) {
        engine.Frame();
        const Seen now = seen(engine);
        // The doubles must be equal, not just close. The text keeps whole microseconds, so this
        // holds only if the live engine's clock advanced by those same rounded steps.
        EXPECT_EQ(now.realTime, live[i].realTime) << "frame " << i + 1;
        EXPECT_EQ(now.touches, live[i].touches) << "frame " << i + 1;
        EXPECT_EQ(now.mouse, live[i].mouse) << "frame " << i + 1;
        EXPECT_EQ(now.space, live[i].space) << "frame " << i + 1;
    }
    EXPECT_TRUE(player.Finished(engine.FrameNumber()));
}

}  // namespace
}  // namespace brv
