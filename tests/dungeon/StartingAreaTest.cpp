/*
 * Follows the start room through a run in the game fixture: StartClicked begins opening the doors,
 * a Reset message shuts them, and the room is hidden once the knight has moved on.
 */
#include "dungeon/Scenery.h"
#include "support/GameFixture.h"
#include "tutorial/TutorialManager.h"

namespace brv::testing {
namespace {

class StartingAreaTest : public GameFixture {};

TEST_F(StartingAreaTest, DoorsOpenWhenARunStartsAndAResetShutsThemAtOnce) {
    StartingArea* area = StartingArea::SharedInstance;
    ASSERT_NE(area, nullptr);
    ASSERT_TRUE(area->LeftDoor && area->RightDoor);
    Knight().StartClicked();
    EXPECT_TRUE(area->ShouldOpenDoors);
    Seconds(0.8);
    // A full swing of 90 degrees takes about 1.6 s, so the door is caught midway and the reset has
    // something to undo.
    const float halfOpen = area->RightDoor->transform.EulerAngles().y;
    EXPECT_GT(halfOpen, 20.0f);
    EXPECT_LT(halfOpen, 90.0f);
    area->Object().BroadcastMessage("Reset");  // what showing the start room sends
    EXPECT_FALSE(area->ShouldOpenDoors);
    EXPECT_NEAR(area->RightDoor->transform.EulerAngles().y, 0.0f, 1e-3f);
    // Further frames prove that the swing does not resume after the reset.
    Frames(10);
    EXPECT_NEAR(area->RightDoor->transform.EulerAngles().y, 0.0f, 1e-3f);
    area->StartOpeningDoors();
    Seconds(2.0);
    EXPECT_FALSE(area->ShouldOpenDoors);  // open after about 1.6 s
    EXPECT_GT(area->RightDoor->transform.EulerAngles().y, 89.0f);
}

TEST_F(StartingAreaTest, JumpAheadLeavesTheDoorsShut) {
    // Must be set before StartClicked, which otherwise raises ShouldOpenDoors within the call.
    TutorialManager::SharedInstance->TutorialJumpAhead = true;
    Knight().StartClicked();
    Seconds(0.5);
    EXPECT_FALSE(StartingArea::SharedInstance->ShouldOpenDoors);
    EXPECT_NEAR(StartingArea::SharedInstance->RightDoor->transform.EulerAngles().y, 0.0f, 1e-3f);
}

TEST_F(StartingAreaTest, TheRoomHidesOnceTheKnightLeavesTheFirstTile) {
    Knight().StartClicked();
    // The limit keeps a stuck run from looping forever, and the assertion then ends the test.
    ASSERT_TRUE(RunUntil([&] { return Knight().TilesEntered >= 2; }, 30.0));
    EXPECT_FALSE(StartingArea::SharedInstance->Object().ActiveSelf());
}

}  // namespace
}  // namespace brv::testing
