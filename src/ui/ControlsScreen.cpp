/*
 * Draws the table of action bindings and lets the player change it one slot at a time. Clicking a
 * slot starts a wait that suspends the interface's navigation; while it lasts, the per-frame
 * update hands a newly pressed input to the code that binds, clears, refuses or cancels. The
 * action name and slot number of the wait are shared state: they decide how presses are read and
 * which slot is drawn as waiting. The bindings themselves live in the game controls' map, so the
 * labels are redrawn from it after a change, and edits are saved straight away.
 */
#include "ui/ControlsScreen.h"

#include "engine/input/Input.h"
#include "engine/input/KeyNames.h"
#include "engine/input/PadInput.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/templates/FieldReader.h"
#include "engine/time/GameTime.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiLabel.h"
#include "engine/ui/UiSystem.h"
#include "knight/GameControls.h"
#include "services/AudioManager.h"

#include <nlohmann/json.hpp>

namespace brv {
namespace {
// Replaces every "{field}" mark in the text. "{action}: {input}" filled with "Jump" for action
// gives "Jump: {input}", and a second call fills the rest.
std::string FillControlsText(std::string text, std::string_view field, const std::string& value) {
    const std::string mark = "{" + std::string(field) + "}";
    // The search resumes after the inserted value, so a value that itself contains the mark is not
    // expanded again and cannot loop forever.
    for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + value.size()))
        text.replace(at, mark.size(), value);
    return text;
}

constexpr std::string_view kControlsActions[] = {GameControls::Left, GameControls::Right, GameControls::Jump,
                                                 GameControls::Slide, GameControls::Pause};

// Action "Jump" with slot 1 gives "Rows/Jump/Slot1". Awake looks for the button at this path and
// Refresh for the label in its "Text" child, so the scene's rows must be named after the actions.
std::string ControlsSlotPath(std::string_view action, int slot) {
    return "Rows/" + std::string(action) + "/Slot" + std::to_string(slot);
}
}  // namespace

// The object paths are only stored here; Awake resolves them, so they have to be read before it
// runs.
bool ControlsScreen::Configure(const nlohmann::json& f, std::string* error) {
    FieldReader r(f, error);
    r.String("MainPanel", mainPanelPath, "an object path");
    r.String("Message", messagePath, "an object path");
    r.String("Restore", restorePath, "an object path");
    r.String("Back", backPath, "an object path");
    r.Text("PressKey", PressKey);
    r.Text("PressPad", PressPad);
    r.Text("Conflict", Conflict);
    r.Text("Reserved", Reserved);
    r.Text("WrongKind", WrongKind);
    r.Text("KeyKind", KeyKind);
    r.Text("PadKind", PadKind);
    r.Text("Restored", Restored);
    r.Text("Bound", Bound);
    r.Text("Cleared", Cleared);
    r.Text("Empty", Empty);
    r.Text("Hint", Hint);
    return r.Ok();
}

// Looks up the children and wires their clicks. A child or component that isn't found is skipped,
// leaving that control without effect while the others still work.
void ControlsScreen::Awake() {
    SharedInstance = this;
    GameObject& self = Object();
    if (GameObject* parent = self.Parent()) mainPanel = parent->FindChild(mainPanelPath);
    if (GameObject* o = self.FindChild(messagePath)) messageLabel = o->GetComponent<UiLabel>();
    if (GameObject* o = self.FindChild(restorePath))
        if (auto* b = o->GetComponent<UiButton>()) b->onClick = [this] { RestoreDefaults(); };
    if (GameObject* o = self.FindChild(backPath))
        if (auto* b = o->GetComponent<UiButton>()) b->onClick = [this] { Leave(); };
    for (std::string_view action : kControlsActions)
        for (int slot = 0; slot < ActionMap::kSlots; ++slot)
            if (GameObject* o = self.FindChild(ControlsSlotPath(action, slot)))
                if (auto* b = o->GetComponent<UiButton>())
                    b->onClick = [this, a = std::string(action), slot] { BeginCapture(a, slot); };
    // Awake only, so the options can reach the screen before it was ever shown.
    self.SetActive(false);
}

void ControlsScreen::OnDestroy() {
    // Clears the pointer only if it still refers to this screen, so destroying an older instance
    // does not drop a newer one.
    if (SharedInstance == this) SharedInstance = nullptr;
}

void ControlsScreen::OnMessage(std::string_view name, const MessageArg&) {
    if (name == "Initialize") Refresh();
}

bool ControlsScreen::Shown() const { return Object().ActiveInHierarchy(); }

void ControlsScreen::Enter() {
    if (GameObject* main = mainPanel.Get()) main->SetActive(false);
    Object().SetActive(true);
    // Ends any leftover wait before the redraw, so that no slot opens showing "...".
    EndCapture();
    Say(Hint);
    Refresh();
}

void ControlsScreen::Leave() {
    EndCapture();
    Object().SetActive(false);
    if (GameObject* main = mainPanel.Get()) main->SetActive(true);
}

// Compares frame numbers rather than a flag, so the answer lapses by itself on the next frame and
// still holds after Leave has hidden the screen.
bool ControlsScreen::TookEscapeThisFrame() {
    return SharedInstance && SharedInstance->escapeFrame == SharedInstance->GetScene().Time().FrameCount();
}

std::string ControlsScreen::ActionText(const std::string& action) const {
    // The row's own label says it as the player reads it.
    if (GameObject* o = Object().FindChild("Rows/" + action + "/Label"))
        if (auto* label = o->GetComponent<UiLabel>()) return label->text;
    return action;
}

// Inputs missing from the table, such as a letter key, are shown under their own name.
std::string ControlsScreen::InputName(const std::string& input) {
    static const std::pair<std::string_view, std::string_view> names[] = {
        {"PadA", "A"},           {"PadB", "B"},
        {"PadX", "X"},           {"PadY", "Y"},
        {"PadBack", "Back"},     {"PadStart", "Start"},
        {"PadLeftShoulder", "LB"},  {"PadRightShoulder", "RB"},
        {"PadLeftStickClick", "L3"}, {"PadRightStickClick", "R3"},
        {"PadDpadUp", "D-pad Up"}, {"PadDpadDown", "D-pad Down"},
        {"PadDpadLeft", "D-pad Left"}, {"PadDpadRight", "D-pad Right"},
        {"LeftShift", "Left Shift"}, {"RightShift", "Right Shift"},
        {"LeftCtrl", "Left Ctrl"}, {"RightCtrl", "Right Ctrl"},
        {"LeftAlt", "Left Alt"},   {"RightAlt", "Right Alt"},
        {"PageUp", "Page Up"},     {"PageDown", "Page Down"},
    };
    for (const auto& [key, name] : names)
        if (key == input) return std::string(name);
    return input;
}

void ControlsScreen::Say(std::string text) {
    message = std::move(text);
    if (UiLabel* label = messageLabel.Get()) label->SetText(message);
}

// Redraws every slot from the current map: "..." for the one being waited on, the Empty text for
// an unbound slot or an action the map lacks, otherwise the readable name, so "PadA" appears as
// "A".
void ControlsScreen::Refresh() {
    const ActionMap& map = GameControls::Current();
    for (std::string_view action : kControlsActions) {
        const ActionMap::Action* a = map.Find(action);
        for (int slot = 0; slot < ActionMap::kSlots; ++slot) {
            GameObject* o = Object().FindChild(ControlsSlotPath(action, slot) + "/Text");
            auto* label = o ? o->GetComponent<UiLabel>() : nullptr;
            if (!label) continue;
            const bool waiting = captureAction == action && captureSlot == slot;
            const std::string& bound = a ? a->bound[size_t(slot)] : std::string();
            label->SetText(waiting ? "..." : bound.empty() ? Empty : InputName(bound));
        }
    }
}

// Every way out of a wait has to pass through here, because this is what gives navigation back to
// the interface. Calling it with no wait in progress is harmless.
void ControlsScreen::EndCapture() {
    captureAction.clear();
    captureSlot = -1;
    if (UiSystem* ui = GetScene().Services().ui) ui->Router().suspended = false;
}

void ControlsScreen::BeginCapture(const std::string& action, int slot) {
    // Without an editable map nothing could be bound, so no wait starts and navigation stays on.
    if (!GameControls::Editable()) return;
    captureAction = action;
    captureSlot = slot;
    // The next key is the player's answer, not a step through the screen.
    if (UiSystem* ui = GetScene().Services().ui) ui->Router().suspended = true;
    Say(FillControlsText(ActionMap::IsKeySlot(slot) ? PressKey : PressPad, "action", ActionText(action)));
    // Choosing another slot during a wait simply moves the wait; the redraw puts the earlier
    // slot's binding back.
    Refresh();
}

void ControlsScreen::Offer(const std::string& input) {
    ActionMap* map = GameControls::Editable();
    if (!Capturing() || !map) return;
    // Copied because EndCapture resets both members, while the map calls and messages below still
    // need them.
    const std::string action = captureAction;
    const int slot = captureSlot;
    // Escape, Delete and Backspace are handled before Bind is reached, so none of them can be
    // bound from this screen. Delete also clears a pad slot, since no check of the input's kind
    // comes first.
    if (input == "Escape") {
        EndCapture();
        Say(Hint);
    } else if (input == "Delete" || input == "Backspace") {
        map->Clear(action, slot);
        EndCapture();
        GameControls::Save(GetScene());
        Say(FillControlsText(Cleared, "action", ActionText(action)));
    } else {
        const ActionMap::Outcome o = map->Bind(action, slot, input);
        switch (o.result) {
            case ActionMap::BindResult::Bound:
                EndCapture();
                GameControls::Save(GetScene());
                Say(FillControlsText(FillControlsText(Bound, "action", ActionText(action)), "input", InputName(input)));
                break;
            case ActionMap::BindResult::Conflict:
                // Refused; the slot keeps what it had and waits no longer.
                EndCapture();
                Say(FillControlsText(FillControlsText(Conflict, "input", InputName(input)), "action", ActionText(o.usedBy)));
                break;
            case ActionMap::BindResult::Reserved:
                // The wait goes on after a reserved input, so the player can press another
                // straight away.
                Say(FillControlsText(Reserved, "input", InputName(input)));
                break;
            case ActionMap::BindResult::WrongKind:
                // A key while a pad button is wanted (or the other way round): keep waiting.
                Say(FillControlsText(WrongKind, "kind", ActionMap::IsKeySlot(slot) ? KeyKind : PadKind));
                break;
            case ActionMap::BindResult::Unknown: EndCapture(); break;
        }
    }
    AudioManager::Play("general_button_tap");
    Refresh();
}

void ControlsScreen::RestoreDefaults() {
    ActionMap* map = GameControls::Editable();
    if (!map) return;
    // A wait may be open when the button is clicked; ending it first keeps the next press from
    // being bound over the restored defaults.
    EndCapture();
    map->RestoreDefaults();
    GameControls::Save(GetScene());
    Say(Restored);
    Refresh();
}

void ControlsScreen::Update() {
    if (!Shown()) return;
    Input& input = GetScene().GetInput();
    if (Capturing()) {
        // The stick's directions are fixed, never offered.
        std::string pressed;
        // With several presses in one frame the last listed wins, except that Escape overrides
        // them all.
        for (const std::string& k : input.KeysDown())
            if (!k.starts_with("PadStick")) pressed = k;
        if (input.GetKeyDown("Escape")) pressed = "Escape";
        if (pressed.empty()) return;
        // Consumed before the offer, since Offer may end the wait and resume navigation within
        // this same frame.
        input.ConsumeKeyDown(pressed);
        if (pressed == "Escape") escapeFrame = GetScene().Time().FrameCount();
        Offer(pressed);
        return;
    }
    // Reached only when no slot is waiting, so a first Escape cancels the wait and a second one
    // leaves the screen.
    if (input.GetKeyDown("Escape")) {
        input.ConsumeKeyDown("Escape");
        escapeFrame = GetScene().Time().FrameCount();
        Leave();
    }
}

}  // namespace brv
