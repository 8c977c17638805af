// The topmost widget under a press wins it, and the game never sees a press the interface took.
#include "UiTestScene.h"

#include "engine/ui/UiButton.h"
#include "engine/ui/UiCheckbox.h"
#include "engine/ui/UiScrollPanel.h"
#include "engine/ui/UiSlider.h"
#include "engine/ui/UiTextInput.h"

namespace brv::test {
namespace {

using Kind = InputEvent::Kind;

// Two overlapping buttons over a panel, a label over the top one, and a free corner.
struct Buttons : UiTestScene {
    // Back covers x 0 to 800 and y 0 to 400, Lower 100 to 300 by 100 to 200, and Upper 200 to 400
    // by 150 to 250. The tests pick their points from this: (250, 175) is on both buttons, (120,
    // 120) on Lower alone, (700, 50) on Back alone, and (1000, 600) on nothing.
    Buttons() {
        auto button = [](const char* name, glm::vec2 at) {
            return Node(name, {{"type", "UiButton"}, {"anchor", "bottomLeft"}, {"position", {at.x, at.y}}, {"size", {200, 100}}});
        };
        Canvas({Node("Back", {{"type", "UiPanel"}, {"sprite", "frame"}, {"anchor", "bottomLeft"}, {"position", {0, 0}}, {"size", {800, 400}}}),
                button("Lower", {100, 100}), button("Upper", {200, 150}),
                Node("Caption", {{"type", "UiLabel"}, {"anchor", "bottomLeft"}, {"position", {250, 180}}, {"text", "over"}})});
        for (const char* name : {"Lower", "Upper"})
            scene.FindAny(std::string("Canvas/") + name)->AddComponent<MessageLog>();
    }
    // Works for Lower and Upper only, the two widgets given a log in the constructor.
    MessageLog& Log(const char* name) { return *scene.FindAny(std::string("Canvas/") + name)->GetComponent<MessageLog>(); }
    // Press and release arrive in one frame, as a fast click can on a slow frame, and must still
    // count as a click.
    void Click(glm::vec2 at) {
        Frame({Mouse(Kind::MouseDown, at), Mouse(Kind::MouseUp, at)});
        Frame();
    }
};

TEST(UiInput, TheTopmostWidgetUnderAClickWinsIt) {
    Buttons t;
    t.Click({250, 175});  // both buttons and the label are here; the later button lies on top
    EXPECT_EQ(t.Log("Upper").Count("OnClick"), 1);
    EXPECT_EQ(t.Log("Lower").Count("OnClick"), 0);
    // OnPress comes twice, once as the button goes down and once as it is let go, and OnClick
    // follows the release.
    EXPECT_EQ(t.Log("Upper").names, (std::vector<std::string>{"OnPress", "OnPress", "OnClick"}));
    t.Click({120, 120});  // only the lower one
    EXPECT_EQ(t.Log("Lower").Count("OnClick"), 1);
    EXPECT_EQ(t.Log("Upper").Count("OnClick"), 1);
}

TEST(UiInput, AClickTheInterfaceTakesNeverReachesTheGame) {
    Buttons t;
    Input& input = t.scene.GetInput();
    // A mouse press on Upper and a finger on Lower are held at the same time, so each pointer must
    // keep its own pressed widget.
    t.Frame({Mouse(Kind::MouseDown, {250, 175}), Finger(Kind::TouchDown, {120, 120}, 3)});
    EXPECT_FALSE(input.GetMouseButtonDown(0));
    EXPECT_FALSE(input.GetMouseButton(0));
    EXPECT_FALSE(input.AnyKeyDown());
    EXPECT_EQ(input.TouchCount(), 0);
    t.Frame({Mouse(Kind::MouseUp, {250, 175}), Finger(Kind::TouchUp, {120, 120}, 3)});
    // The release has to be hidden along with the press, or the game would see a button go up that
    // never went down.
    EXPECT_FALSE(input.GetMouseButtonUp(0));
    EXPECT_EQ(input.TouchCount(), 0);
    EXPECT_EQ(t.Log("Upper").Count("OnClick"), 1);
    EXPECT_EQ(t.Log("Lower").Count("OnClick"), 1);  // a tap clicks as the mouse does

    // The panel behind takes its presses too; a press on bare screen goes to the game.
    t.Frame({Finger(Kind::TouchDown, {700, 50}, 4), Mouse(Kind::MouseDown, {1000, 600})});
    EXPECT_EQ(input.TouchCount(), 0);
    EXPECT_TRUE(input.GetMouseButtonDown(0));
    // Finger 4 lifts from the panel in the very frame finger 5 lands on bare screen. Only finger 5
    // may show: a touch that began on the interface stays hidden to its end.
    t.Frame({Finger(Kind::TouchUp, {700, 50}, 4), Finger(Kind::TouchDown, {1000, 600}, 5), Mouse(Kind::MouseUp, {1000, 600})});
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).fingerId, 5);
}

TEST(UiInput, AReleaseOffTheButtonIsNoClick) {
    Buttons t;
    t.Frame({Mouse(Kind::MouseDown, {120, 120})});
    EXPECT_TRUE(t.Get<UiButton>("Canvas/Lower")->pressed);
    t.Frame({Mouse(Kind::MouseMove, {1000, 600})});
    t.Frame({Mouse(Kind::MouseUp, {1000, 600})});
    EXPECT_EQ(t.Log("Lower").Count("OnClick"), 0);
    // The release far away still sends the second OnPress, which lets the button leave its pressed
    // look, but no OnClick.
    EXPECT_EQ(t.Log("Lower").Count("OnPress"), 2);
    EXPECT_FALSE(t.Get<UiButton>("Canvas/Lower")->pressed);
    // The game saw none of that press, not even its release away from the button.
    EXPECT_FALSE(t.scene.GetInput().GetMouseButtonUp(0));
}

TEST(UiInput, AClickShieldBlocksWhatLiesBehindAndDisabledButtonsStillBlock) {
    Buttons t;
    // The disabled button is still the topmost widget at that point, so it takes the click and
    // does nothing with it; the click must not fall through to Lower.
    t.Get("Canvas/Upper")->interactable = false;
    t.Click({250, 175});
    EXPECT_EQ(t.Log("Upper").Count("OnClick"), 0);
    EXPECT_EQ(t.Log("Lower").Count("OnClick"), 0);
    // The shield sits on a second canvas whose sort order puts it above the first. It is given no
    // size, yet must also cover (1000, 600), where no other widget lies.
    t.Canvas({Node("Shield", {{"type", "UiClickShield"}})}, {{"sortOrder", 5}});
    t.Click({120, 120});
    t.Click({1000, 600});
    EXPECT_EQ(t.Log("Lower").Count("OnClick"), 0);
    EXPECT_FALSE(t.scene.GetInput().GetMouseButtonUp(0));
}

TEST(UiInput, ShortcutKeysClickTheirButtonAndAreConsumed) {
    Buttons t;
    t.Get<UiButton>("Canvas/Lower")->key = "Return";
    InputEvent key;
    key.kind = Kind::KeyDown;
    key.key = "Return";
    t.Frame({key});
    // No KeyUp was sent, so the shortcut clicks as the key goes down.
    EXPECT_EQ(t.Log("Lower").Count("OnClick"), 1);
    EXPECT_FALSE(t.scene.GetInput().GetKeyDown("Return"));
}

TEST(UiInput, CheckboxesToggleAndSlidersFollowTheDrag) {
    UiTestScene t;
    t.Canvas({Node("Tick", {{"type", "UiCheckbox"}, {"anchor", "bottomLeft"}, {"position", {0, 0}}, {"size", {40, 40}}}),
              Node("Volume", {{"type", "UiSlider"}, {"anchor", "bottomLeft"}, {"position", {100, 0}}, {"size", {440, 40}},
                              {"value", 0}, {"minValue", 0}, {"maxValue", 10}, {"steps", 10}})});
    t.scene.FindAny("Canvas/Tick")->AddComponent<MessageLog>();
    t.Frame({Mouse(Kind::MouseDown, {20, 20}), Mouse(Kind::MouseUp, {20, 20})});
    t.Frame();
    EXPECT_TRUE(t.Get<UiCheckbox>("Canvas/Tick")->value);
    EXPECT_EQ(t.scene.FindAny("Canvas/Tick")->GetComponent<MessageLog>()->Count("OnValueChanged"), 1);
    // The knob (as wide as the slider is tall) travels 400 pixels from 120 to 520.
    t.Frame({Mouse(Kind::MouseDown, {320, 20})});
    // (320 - 120) / 400 is 0.5, and half of the range 0 to 10 is 5.
    EXPECT_FLOAT_EQ(t.Get<UiSlider>("Canvas/Volume")->value, 5.0f);
    // The pointer is now past the slider's right edge at 540, yet the drag goes on and the value
    // stops at its maximum.
    t.Frame({Mouse(Kind::MouseMove, {900, 20})});
    EXPECT_FLOAT_EQ(t.Get<UiSlider>("Canvas/Volume")->value, 10.0f);
    // 45 / 400 of the range is 1.125, and with ten steps over 0 to 10 the nearest value is 1.
    t.Frame({Mouse(Kind::MouseMove, {165, 20})});  // 45 of 400 rounds to the nearest step
    EXPECT_FLOAT_EQ(t.Get<UiSlider>("Canvas/Volume")->value, 1.0f);
    t.Frame({Mouse(Kind::MouseUp, {165, 20})});
}

InputEvent Key(Kind kind, const char* name) {
    InputEvent e;
    e.kind = kind;
    e.key = name;
    return e;
}

TEST(UiInput, AFocusedTextInputTakesTheKeysItTypesWith) {
    UiTestScene t;
    t.Canvas({Node("Name", {{"type", "UiTextInput"}, {"anchor", "bottomLeft"}, {"size", {300, 50}}, {"maxLength", 4}})});
    auto* name = t.Get<UiTextInput>("Canvas/Name");
    auto* log = t.scene.FindAny("Canvas/Name")->AddComponent<MessageLog>();
    Input& input = t.scene.GetInput();
    t.Frame({Key(Kind::KeyDown, "A")});  // not focused yet: the game has the key
    EXPECT_TRUE(input.GetKeyDown("A"));
    // A is let go before the field takes focus, so the A typed later is a fresh press and not one
    // still held.
    t.Frame({Key(Kind::KeyUp, "A"), Mouse(Kind::MouseDown, {20, 20}), Mouse(Kind::MouseUp, {20, 20})});
    t.Frame();
    ASSERT_TRUE(name->IsFocused());
    // One key per frame with none released: shift stays down and turns the letters into capitals,
    // while adding no character itself.
    for (const char* key : {"LeftShift", "A", "B"}) t.Frame({Key(Kind::KeyDown, key)});
    EXPECT_FALSE(input.GetKeyDown("B"));
    t.Frame({Key(Kind::KeyUp, "LeftShift"), Key(Kind::KeyUp, "A"), Key(Kind::KeyUp, "B"), Key(Kind::KeyDown, "Space")});
    for (const char* key : {"7", "8", "9"}) t.Frame({Key(Kind::KeyDown, key)});
    // A, B, the space and 7 fill the four places, so 8 and 9 are dropped.
    EXPECT_EQ(name->text, "AB 7");  // four at most
    t.Frame({Key(Kind::KeyDown, "Backspace")});
    t.Frame({Key(Kind::KeyDown, "Return")});
    // Backspace took the 7, and the space now at the end is kept on submit.
    EXPECT_EQ(name->text, "AB ");
    EXPECT_FALSE(name->IsFocused());
    EXPECT_EQ(log->Count("OnSubmit"), 1);
    // Return gives up the focus in this same frame, but the game still must not see the key that
    // did it.
    EXPECT_FALSE(input.GetKeyDown("Return"));
    // The 7 typed earlier was never released, so it goes up first to make this a new press.
    t.Frame({Key(Kind::KeyUp, "7"), Key(Kind::KeyDown, "7")});
    EXPECT_TRUE(input.GetKeyDown("7"));  // the game has its keys back
    EXPECT_EQ(name->text, "AB ");
}

}  // namespace
}  // namespace brv::test
