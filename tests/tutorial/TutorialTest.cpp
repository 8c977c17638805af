// The guided first run in the real game scene: the ids its lessons' tiles carry, what each id
// does as the knight comes near, the checkpoints, the end, and what a session without a record
// starts with.
#include "dungeon/PathMaster.h"
#include "dungeon/PathRuleManager.h"
#include "dungeon/TileVisualization.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Widget.h"
#include "knight/CharTrigger.h"
#include "progression/ProgressManager.h"
#include "support/GameFixture.h"
#include "tutorial/TutorialComponents.h"
#include "tutorial/TutorialManager.h"

#include <map>

namespace brv::testing {
namespace {

// Drives the tutorial manager by hand inside a built game scene and reads back what it did to
// panels, arrows, path tiles and the knight. Most tests enter by one of two ways: LessonIds lays a
// lesson's tiles and collects their ids, while UpdateForTutorialID plays an id as if the knight
// had reached its tile. The manager, the path master and the session rule are shared through
// statics, so the rule is set before the scene is built and put back after it is gone. One test
// gives the knight no input and lets a real run end in death, and a second fixture leaves the rule
// alone.
class TutorialRunTest : public GameFixture {
protected:
    // The rule is static and outlives the scene. Without the restore in TearDown, a later test in
    // the same process, such as the one for sessions without a record, would start in the tutorial
    // as well.
    void BeforeBuild() override { TutorialManager::SessionRule = TutorialManager::SessionStart::Play; }
    void TearDown() override {
        GameFixture::TearDown();
        TutorialManager::SessionRule = TutorialManager::SessionStart::FollowRecord;
    }
    TutorialManager& Tutorial() { return *TutorialManager::SharedInstance; }
    TileVisualization& ScratchViz() {
        // Made on first use and then reused within one test, so ids can be written and read
        // without touching a tile of the real path. The scene made the object, so nothing here
        // deletes it.
        if (!scratch) scratch = GetScene().CreateObject("ScratchViz")->AddComponent<TileVisualization>();
        return *scratch;
    }
    // Lays the lesson's tiles one by one as the path rules ask for them: the id of each.
    std::vector<int32_t> LessonIds(int32_t lesson) {
        TutorialManager& t = Tutorial();
        t.currentTutorialSequenceNum = lesson;
        // One before the first tile, so that the first round of calls below lands on position 0.
        t.currentSequencePosition = -1;
        std::vector<int32_t> ids;
        // Read once from the lesson asked for, so the number of rounds holds even if laying the
        // last tile moves the manager on.
        const size_t length = t.TutorialSequences[size_t(lesson)].TileSequence.size();
        for (size_t i = 0; i < length; ++i) {
            // Each round asks for the class, then the visualization, then the id, which belongs to
            // the tile just picked. The scratch tile is overwritten every round, so its id is
            // copied out at once.
            t.GetNextTutorialClass();
            EXPECT_NE(t.GetNextTutorialViz(), nullptr);
            t.UpdateVisualizationTutorialID(&ScratchViz());
            ids.push_back(ScratchViz().TutorialID);
        }
        return ids;
    }
    GameObject* PanelChild(const std::string& name) { return Tutorial().Panels->Child(name); }

    TileVisualization* scratch = nullptr;
};

TEST_F(TutorialRunTest, AFreshRecordStartsInTheTutorialWithItsPanelsHidden) {
    EXPECT_TRUE(Tutorial().TutorialMode);
    EXPECT_EQ(Tutorial().LessonCount(), 10);
    ASSERT_NE(Tutorial().Panels.Get(), nullptr);
    // The root stays on while its children are off, so switching on a single child is enough to
    // make that panel visible.
    EXPECT_TRUE(Tutorial().Panels->Object().ActiveSelf());
    for (GameObject* child : Tutorial().Panels->Object().Children()) EXPECT_FALSE(child->ActiveSelf()) << child->Name();
    for (const PathSequence& lesson : Tutorial().TutorialSequences) {
        EXPECT_FALSE(lesson.disabled) << lesson.name;
        EXPECT_FALSE(lesson.TileSequence.empty()) << lesson.name;
    }
}

// Every lesson's tiles, position by position: the ids the lessons are laid out for, 0 elsewhere,
// and each lesson's checkpoint (the last lesson's end) on its last tile.
TEST_F(TutorialRunTest, EachLessonsTilesCarryTheirIdsAndTheCheckpointOnTheLastTile) {
    // Lesson to position to id. Lesson 0 has no row, so its tiles must carry 0 up to the last one.
    // Id 30 sits out of numeric order, between 5 and 6 in lesson 3.
    const std::map<int32_t, std::map<int32_t, int32_t>> expected = {
        {1, {{0, 1}, {3, 2}}},
        {2, {{0, 3}, {2, 4}}},
        {3, {{0, 5}, {2, 30}, {3, 6}}},
        {4, {{0, 7}, {1, 8}, {4, 9}, {9, 10}, {14, 11}}},
        {5, {{0, 12}, {3, 13}}},
        {6, {{1, 14}, {4, 15}}},
        {7, {{0, 16}, {1, 17}, {4, 18}, {5, 19}}},
        {8, {{0, 20}, {1, 21}, {4, 22}, {5, 23}}},
        {9, {{0, 24}, {2, 25}, {3, 26}, {5, 27}, {6, 28}}},
    };
    for (int32_t lesson = 0; lesson < Tutorial().LessonCount(); ++lesson) {
        const std::vector<int32_t> ids = LessonIds(lesson);
        ASSERT_FALSE(ids.empty());
        const auto row = expected.find(lesson);
        // Stops before the last tile, which carries the checkpoint and is checked separately
        // below.
        for (size_t p = 0; p + 1 < ids.size(); ++p) {
            int32_t want = 0;
            if (row != expected.end())
                if (auto it = row->second.find(int32_t(p)); it != row->second.end()) want = it->second;
            EXPECT_EQ(ids[p], want) << "lesson " << lesson << " position " << p;
        }
        // The loop above never visits a position beyond the lesson's length, so a shortened lesson
        // would pass without this check. In lesson 4 the highest position is 14, which must lie
        // below 16, the index of its last tile.
        if (row != expected.end()) {  // long enough for all of its ids
            for (const auto& [position, id] : row->second) EXPECT_LT(size_t(position), ids.size() - 1) << lesson;
        }
        // Lesson 0 ends on 1000 and lesson 4 on 5000. Lesson 9, the last of ten, carries the end
        // id instead of 10000.
        EXPECT_EQ(ids.back(), lesson + 1 == Tutorial().LessonCount() ? TutorialManager::EndID : (lesson + 1) * 1000)
            << lesson;
    }
}

TEST_F(TutorialRunTest, TheTurnsLessonTurnsRightLeftRightWhereItsArrowsStand) {
    const std::vector<int32_t> ids = LessonIds(4);
    // Must hold before the tiles are indexed up to 14 below.
    ASSERT_EQ(ids.size(), 17u);
    EXPECT_EQ(ids.back(), 5000);
    const std::vector<const VisualizationTemplate*>& tiles = Tutorial().TutorialSequences[4].TileSequence;
    // Positions 4, 9 and 14 are the ones that carry ids 9, 10 and 11, so moving a turn within the
    // lesson means moving its id too.
    EXPECT_EQ(tiles[4]->VizClass, TileClassification::RTurn);
    EXPECT_EQ(tiles[9]->VizClass, TileClassification::LTurn);
    EXPECT_EQ(tiles[14]->VizClass, TileClassification::RTurn);
}

TEST_F(TutorialRunTest, TheLastTileEndsTheTutorialAndStartsTheCountingAfresh) {
    // Cleared first, so that a true value afterwards can only come from laying the lesson. No id
    // is played here: the flag is raised when the end tile is laid, not when the knight reaches
    // it.
    PathMaster::SharedInstance->ResetForTutorial = false;
    const std::vector<int32_t> ids = LessonIds(Tutorial().LessonCount() - 1);
    EXPECT_EQ(ids.back(), TutorialManager::EndID);
    EXPECT_TRUE(PathMaster::SharedInstance->ResetForTutorial);
}

// Past the last lesson the path is plain straight tiles: no lesson is read past its end.
TEST_F(TutorialRunTest, AfterTheLastLessonTheNextVisualizationIsNone) {
    LessonIds(Tutorial().LessonCount() - 1);
    // Asked several times, because the path goes on needing tiles after the lessons run out.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Tutorial().GetNextTutorialClass(), TileClassification::Straight);
        EXPECT_EQ(Tutorial().GetNextTutorialViz(), nullptr);
        // The scratch tile still holds the end id from the last lesson, so 0 shows that a stale id
        // is overwritten, not merely left alone.
        Tutorial().UpdateVisualizationTutorialID(&ScratchViz());
        EXPECT_EQ(ScratchViz().TutorialID, 0);
    }
    // The path rules lay a straight tile for it.
    PathTile* root = PathMaster::SharedInstance->RootPathTile();
    ASSERT_NE(root, nullptr);
    root->Spec.TotalTiles = 10;
    const VisualizationTemplate* viz = PathRuleManager::SharedInstance->GetTileType(root, root);
    ASSERT_NE(viz, nullptr);
    EXPECT_EQ(viz->name, PathRuleManager::StraightVizName);
}

TEST_F(TutorialRunTest, ACheckpointJumpsAheadAndTheNextRunStartsWithTheNextLesson) {
    // Checkpoint ids count from one and lessons from zero: 5000 / 1000 - 1 = 4 is the lesson
    // completed, and Reset then goes on with 4 + 1 = 5.
    Tutorial().UpdateForTutorialID(5000);
    EXPECT_EQ(Tutorial().TutorialProgress, 4);
    EXPECT_TRUE(Tutorial().TutorialJumpAhead);
    Tutorial().Reset();
    EXPECT_EQ(Tutorial().currentTutorialSequenceNum, 5);
    const VisualizationTemplate* first = Tutorial().TutorialSequences[5].TileSequence[0];
    EXPECT_EQ(Tutorial().GetNextTutorialClass(), first->VizClass);
    EXPECT_EQ(Tutorial().GetNextTutorialViz(), first);
    // Class and visualization describe the same tile, so asking for both moves the position by
    // one, from before the start to 0.
    EXPECT_EQ(Tutorial().currentSequencePosition, 0);
}

TEST_F(TutorialRunTest, TheSameIdTwiceInARowActsOnce) {
    Tutorial().UpdateForTutorialID(1);
    GameObject* panel = PanelChild("ChangeLanes");
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->ActiveSelf());
    // Hidden by hand, so that a second showing would be noticed. The repeat is recognised by
    // CurrentTutorialID, which still holds 1.
    panel->SetActive(false);
    Tutorial().UpdateForTutorialID(1);
    EXPECT_FALSE(panel->ActiveSelf());
    EXPECT_EQ(Tutorial().CurrentTutorialID, 1);
    Tutorial().UpdateForTutorialID(0);  // a tile without an id changes nothing
    EXPECT_EQ(Tutorial().CurrentTutorialID, 1);
}

TEST_F(TutorialRunTest, EachLessonPanelShowsFadesInAndHidesItselfAgain) {
    const std::map<int32_t, std::string> panels = {{1, "ChangeLanes"}, {8, "Turn"},  {12, "Jump"},
                                                   {14, "Slide"},      {16, "Shield"}, {20, "Sword"},
                                                   {24, "Loot"},       {28, "Luck"}, {30, "AvoidTraps"}};
    // The map runs in order of id, so AvoidTraps comes last here although its tile belongs to
    // lesson 3. Every id differs from the one before it, which keeps the guard against repeats
    // from swallowing a panel.
    for (const auto& [id, name] : panels) {
        GameObject* panel = PanelChild(name);
        ASSERT_NE(panel, nullptr) << name;
        Tutorial().UpdateForTutorialID(id);
        EXPECT_TRUE(panel->ActiveSelf()) << name;
        Frames(30);
        EXPECT_GT(panel->GetComponent<Widget>()->alpha, 0.9f) << name;
        // Waiting for the panel to go also keeps it from overlapping the next one.
        EXPECT_TRUE(RunUntil([&] { return !panel->ActiveSelf(); }, 12.0)) << name;
    }
}

TEST_F(TutorialRunTest, TheLeftLaneHintShowsUntilTheKnightIsInTheLeftLane) {
    Character& k = Knight();
    k.CurrentLane = Lane::Middle;
    Tutorial().UpdateForTutorialID(4);
    // The hint is chosen during a frame from the knight's present lane, not at the moment the id
    // is played.
    Frames(1);
    GameObject* left = PanelChild("SwipeLeft");
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(Tutorial().CurrentSwipePanel.Get(), left);
    EXPECT_TRUE(left->ActiveInHierarchy());
    EXPECT_FALSE(PanelChild("SwipeRight")->ActiveSelf());
    // The hint depends on the lane and not on a short timer, so it must still be there while the
    // knight stays in the middle.
    Frames(20);
    EXPECT_TRUE(left->ActiveSelf());
    k.CurrentLane = Lane::Left;
    Frames(1);
    EXPECT_FALSE(left->ActiveSelf());
    EXPECT_EQ(Tutorial().CurrentSwipePanel.Get(), nullptr);
    // From the left lane, the middle one is to the right.
    Tutorial().UpdateForTutorialID(6);
    Frames(1);
    EXPECT_EQ(Tutorial().CurrentSwipePanel.Get(), PanelChild("SwipeRight"));
}

TEST_F(TutorialRunTest, TheLaneMarkerStandsThirtyAheadInTheLaneToReach) {
    Character& k = Knight();
    // Away from the origin, so that a marker placed in world terms instead of relative to the
    // knight would fail.
    k.GetTransform().SetPosition({7.0f, 0.0f, 12.0f});
    k.GetTransform().SetRotation(glm::quat(1, 0, 0, 0));
    Tutorial().HighlightLane(Lane::Left);
    // Called directly instead of running a frame, which could move the knight and spoil the exact
    // figures. With no rotation ahead is +z and left is -x, so the marker belongs at x = 7 -
    // 3.33333 = 3.66667 and z = 12 + 30 = 42.
    Tutorial().FollowKnight();
    GameObject* marker = Tutorial().TutorialLaneHighLight.Get();
    ASSERT_NE(marker, nullptr);
    EXPECT_TRUE(marker->ActiveSelf());
    const glm::vec3 at = marker->transform.Position();
    EXPECT_NEAR(at.x, 7.0f - 3.33333f, 1e-4f);
    EXPECT_NEAR(at.y, 0.0f, 1e-4f);
    EXPECT_NEAR(at.z, 12.0f + 30.0f, 1e-4f);
    Tutorial().StopLaneHighlight();
    EXPECT_FALSE(marker->ActiveSelf());
    EXPECT_FALSE(Tutorial().StayInLane);
}

TEST_F(TutorialRunTest, TheEndZeroesTheRunsFiguresAndNotesTheCompletion) {
    Character& k = Knight();
    // Every figure starts away from its reset value, so each check below proves a real change. The
    // multiplier returns to 1 and not to 0.
    k.Score = 1234;
    k.lootCollected = 55;
    k.distanceTraveled = 800.0f;
    k.ScoreMultiplier = 4;
    k.ShieldBlocks = 1;
    Tutorial().UpdateForTutorialID(TutorialManager::EndID);
    EXPECT_EQ(k.Score, 0);
    EXPECT_EQ(k.lootCollected, 0);
    EXPECT_EQ(k.distanceTraveled, 0.0f);
    EXPECT_EQ(k.ScoreMultiplier, 1);
    EXPECT_EQ(k.ShieldBlocks, 0);
    EXPECT_FALSE(Tutorial().TutorialMode);
    EXPECT_FALSE(Tutorial().TutorialJumpAhead);
    EXPECT_TRUE(ProgressManager::SharedInstance->TutorialComplete());
    EXPECT_FALSE(Tutorial().Panels->Object().ActiveSelf());
    // Every later run is an ordinary one.
    Tutorial().Reset();
    // The fixture's Play rule is still in force here, yet Reset must not bring the tutorial back
    // once it has been completed.
    EXPECT_FALSE(Tutorial().TutorialMode);
}

TEST_F(TutorialRunTest, ArrowsStandOverTheTileAndGoWhenTheKnightPassesTheRemover) {
    GameObject* tile = &ScratchViz().Object();
    Tutorial().Show3DSwipe(tile, SwipeHintType::SwipeRight);
    Tutorial().Show3DSwipe(tile, SwipeHintType::SwipeRight);  // one arrow per tile
    ASSERT_EQ(Tutorial().SwipeArrows().size(), 2u);
    int live = 0;
    // The list keeps the handle of the replaced arrow, which now yields null. Its size is
    // therefore 2 while only one arrow exists, and the live one is at the back.
    for (const ObjectHandle& a : Tutorial().SwipeArrows()) live += a.Get() ? 1 : 0;
    EXPECT_EQ(live, 1);
    GameObject* arrow = Tutorial().SwipeArrows().back().Get();
    ASSERT_NE(arrow, nullptr);
    EXPECT_NEAR(glm::length(arrow->transform.LocalPosition() - glm::vec3(0, 3, 0)), 0.0f, 1e-4f);
    // It points the way to swipe: its -x is the tile's right.
    const glm::vec3 points = arrow->transform.LocalRotation() * glm::vec3(-1, 0, 0);
    // Checking x alone is enough: a rotation keeps the vector's length at 1, so with x near 1 the
    // other two parts must be near 0.
    EXPECT_NEAR(points.x, 1.0f, 1e-4f);
    // The jump's and the slide's arrows stand before the obstacle, above the floor.
    Tutorial().Show3DSwipe(tile, SwipeHintType::SwipeUp);
    const glm::vec3 up = Tutorial().SwipeArrows().back()->transform.LocalPosition();
    EXPECT_NEAR(up.y, 2.0f, 1e-4f);
    EXPECT_NEAR(up.z, -7.0f, 1e-4f);
    EXPECT_NEAR((Tutorial().SwipeArrows().back()->transform.LocalRotation() * glm::vec3(-1, 0, 0)).y, 1.0f, 1e-4f);

    Tutorial().CreateArrowDespawner(tile);
    GameObject* remover = Tutorial().ArrowDespawner();
    ASSERT_NE(remover, nullptr);
    EXPECT_NEAR(remover->transform.LocalPosition().z, -40.0f, 1e-4f);
    GameObject* passer = GetScene().CreateObject("KnightTriggerStandIn");
    passer->AddComponent<CharTrigger>();
    Collider* touch = passer->AddComponent<Collider>();
    // The touch is handed over directly, so no physics step is needed. The CharTrigger on the
    // passer is what makes it count as the knight, and the remover clears itself along with the
    // arrows.
    remover->GetComponent<SwipeArrowDespawner>()->OnTriggerEnter(*touch);
    EXPECT_TRUE(Tutorial().SwipeArrows().empty());
    EXPECT_EQ(Tutorial().ArrowDespawner(), nullptr);
}

TEST_F(TutorialRunTest, AnArrowFadesInAsTheKnightComesNear) {
    SwipeArrow arrowModel;
    arrowModel.MinDist = 10.0f;
    arrowModel.FadeInStartDistance = 70.0f;
    arrowModel.MaxOpacity = 0.9f;
    // No scene owns this component, so Awake is called by hand, after the distances are set.
    arrowModel.Awake();
    EXPECT_FLOAT_EQ(arrowModel.OpacityAt(200.0f), 0.0f);
    EXPECT_FLOAT_EQ(arrowModel.OpacityAt(70.0f), 0.0f);
    // Opacity rises linearly between the two distances: (70 - 40) / (70 - 10) = 0.5, times 0.9
    // gives 0.45. Outside that range it is held at 0 or at 0.9.
    EXPECT_NEAR(arrowModel.OpacityAt(40.0f), 0.45f, 1e-5f);
    EXPECT_FLOAT_EQ(arrowModel.OpacityAt(10.0f), 0.9f);
    EXPECT_FLOAT_EQ(arrowModel.OpacityAt(2.0f), 0.9f);
}

// The 2D hint's fingertip presses, slides the way to swipe while it fades, pauses and starts over.
TEST_F(TutorialRunTest, TheSwipeHintsFingertipPressesSlidesAndStartsOver) {
    using D = SwipeSprite::SwipeDirection;
    struct Case {
        D direction;
        glm::vec3 start, way;
    };
    // The fingertip starts on the side opposite to its way: a left swipe begins at x = 200 and
    // moves towards -x.
    for (const Case& c : {Case{D::Left, {200, 0, 0}, {-1, 0, 0}}, Case{D::Right, {-200, 0, 0}, {1, 0, 0}},
                          Case{D::Up, {0, -150, 0}, {0, 1, 0}}, Case{D::Down, {0, 150, 0}, {0, -1, 0}}}) {
        SwipeSprite* hint = GetScene().CreateObject("HintStandIn")->AddComponent<SwipeSprite>();
        hint->Direction = c.direction;
        hint->Reset();
        EXPECT_EQ(hint->StartPos, c.start);
        EXPECT_EQ(hint->alpha, 0.0f);
        int moved = 0, frames = 0;
        bool pressed = false;
        // State 3 is the slide and state 4 the pause after it. The cap of 600 steps, ten seconds
        // of hint time, makes a stuck hint fail the check below instead of hanging the test.
        while (hint->State != 4 && frames++ < 600) {
            hint->Step(1.0f / 60.0f);
            if (hint->State == 3) {
                pressed = true;
                ++moved;
            }
        }
        ASSERT_EQ(hint->State, 4) << int(c.direction);
        EXPECT_TRUE(pressed);
        EXPECT_GT(moved, 5);
        EXPECT_GT(glm::dot(hint->MoveVector, c.way), 0.0f);
        // The pause takes about 39 steps of 1/60 s, so 60 are enough. The loop stops on the first
        // step out of state 4, which catches state 1 before the next round moves past it.
        for (int i = 0; i < 60 && hint->State == 4; ++i) hint->Step(1.0f / 60.0f);
        EXPECT_EQ(hint->State, 1);  // paused 0.65 s, then over again
    }
}

// A corner's arrow goes once the knight has turned past it, before the camera swings through it.
TEST_F(TutorialRunTest, AnArrowTheKnightHasPassedIsDrawnNoMore) {
    Tutorial().Show3DSwipe(&ScratchViz().Object(), SwipeHintType::SwipeRight);
    GameObject* arrow = Tutorial().SwipeArrows().back().Get();
    ASSERT_NE(arrow, nullptr);
    const SwipeArrow* a = arrow->GetComponent<SwipeArrow>();
    const glm::vec3 at = arrow->transform.Position();
    EXPECT_GT(a->OpacityFor(at - glm::vec3(0, 0, 20), {0, 0, 1}), 0.5f);  // coming up to the corner
    EXPECT_GT(a->OpacityFor(at, {1, 0, 0}), 0.5f);                        // turning at it
    // The arrow now lies 8 units behind the way the knight faces. That is closer than the 20 units
    // at which it still showed, so heading, not distance, must hide it.
    EXPECT_EQ(a->OpacityFor(at + glm::vec3(8, 0, 0), {1, 0, 0}), 0.0f);    // turned and gone on
}

TEST_F(TutorialRunTest, AShieldPromptWaitsSilentlyForTheShield) {
    GameObject* tile = &ScratchViz().Object();
    Tutorial().SpawnTutorialPhraseTrigger(tile, {"Tutorial_Shield1", "Tutorial_Shield2"}, false, true, {0, 2, 5},
                                          glm::vec3(6.0f));
    ASSERT_EQ(Tutorial().PhraseTriggers().size(), 1u);
    GameObject* volume = Tutorial().PhraseTriggers()[0].Get();
    ASSERT_NE(volume, nullptr);
    EXPECT_NEAR(volume->transform.LocalScale().x, 6.0f, 1e-5f);
    auto* prompt = volume->GetComponent<TutorialPhraseTrigger>();
    Knight().ShieldBlocks = 0;
    // A refused entry leaves the volume in place, so the prompt can still be given once the knight
    // has a shield block. An accepted entry destroys it, so it is given only once.
    EXPECT_FALSE(prompt->KnightEntered());
    EXPECT_FALSE(volume->IsDestroyed());
    Knight().ShieldBlocks = 1;
    EXPECT_TRUE(prompt->KnightEntered());
    EXPECT_TRUE(volume->IsDestroyed());
}

TEST_F(TutorialRunTest, TheTilesIdsPlaceTheirPromptsArrowsAndPickUps) {
    struct Case {
        int32_t id;
        size_t prompts, arrows;
        bool remover;
    };
    for (const Case& c : {Case{1, 1, 0, false}, Case{9, 1, 1, false}, Case{13, 1, 1, false}, Case{15, 1, 1, false},
                          Case{16, 0, 0, true}, Case{18, 1, 0, false}, Case{24, 0, 0, false}}) {
        // Clears what the previous case placed. Otherwise the counts would add up, with id 13
        // finding the arrow of id 9 still listed, and the remover of id 16 would still stand for
        // id 18.
        Tutorial().Reset();
        ScratchViz().TutorialID = c.id;
        Tutorial().PlacePromptsFor(&ScratchViz());
        EXPECT_EQ(Tutorial().PhraseTriggers().size(), c.prompts) << c.id;
        EXPECT_EQ(Tutorial().SwipeArrows().size(), c.arrows) << c.id;
        EXPECT_EQ(Tutorial().ArrowDespawner() != nullptr, c.remover) << c.id;
    }
}

// The knight dies on the rubble of the first lane lesson (it never changes lanes): the tutorial
// starts again at once, at full speed, with that lesson, the one after the first checkpoint.
TEST_F(TutorialRunTest, ADeathRestartsAtOnceWithTheLessonAfterTheLastCheckpoint) {
    Character& k = Knight();
    k.StartClicked();
    ASSERT_TRUE(RunUntil([&] { return k.IsDead(); }, 90.0));
    // The knight got past the checkpoint 1000 at the end of lesson 0, and 1000 / 1000 - 1 = 0. The
    // restart therefore goes on with lesson 1.
    EXPECT_EQ(Tutorial().TutorialProgress, 0);
    EXPECT_TRUE(Tutorial().TutorialJumpAhead);
    // Nothing clicks start a second time: the knight has to return to running by itself.
    ASSERT_TRUE(RunUntil([&] { return k.Mode == CharacterMode::Run; }, 30.0));
    EXPECT_FLOAT_EQ(k.CurrentRunSpeed, k.RunSpeed);
    EXPECT_TRUE(Tutorial().TutorialMode);
    EXPECT_EQ(Master().CurrentGameMode, GameMode::Running);
    // The new path runs from the starting tiles straight into lesson 1.
    bool sawLessonOne = false, sawStartLesson = false;
    // Handles may be empty and tiles may lack a visualization, so both are tested before the id is
    // read. Id 1 is on the first tile of lesson 1, and 1000 is the only id lesson 0 carries, so
    // finding it would mean that lesson was laid again.
    for (const TileHandle& t : PathMaster::SharedInstance->AllTiles)
        if (const PathTile* tile = t.Get(); tile && tile->Visualization) {
            sawLessonOne |= tile->Visualization->TutorialID == 1;
            sawStartLesson |= tile->Visualization->TutorialID == 1000;
        }
    EXPECT_TRUE(sawLessonOne);
    EXPECT_FALSE(sawStartLesson);
}

// Sessions without a data folder keep no record, so they never start in the tutorial unless asked.
class NoRecordTutorialTest : public GameFixture {};

TEST_F(NoRecordTutorialTest, ASessionWithoutARecordPlaysOrdinaryRuns) {
    ASSERT_NE(TutorialManager::SharedInstance, nullptr);
    EXPECT_FALSE(TutorialManager::SharedInstance->TutorialMode);
    // The tutorial is not marked complete either, so it is the lack of a record, not a finished
    // tutorial, that makes this an ordinary run.
    EXPECT_FALSE(ProgressManager::SharedInstance->TutorialComplete());
    // The player switching it on still gets it.
    TutorialManager::SharedInstance->FullReset();
    EXPECT_TRUE(TutorialManager::SharedInstance->TutorialMode);
}

}  // namespace
}  // namespace brv::testing
