#pragma once
// The controls screen of the options: one row per action with its two keys and two pad
// buttons. Choosing a slot waits for the next key (or pad button); one already used elsewhere
// is refused with a message naming its action; Delete clears the slot, Escape gives up.
// Restore Defaults puts every binding back. Every change is written to the settings at once.
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"

#include <string>

namespace brv {

class UiLabel;

class ControlsScreen : public Component {
public:
    static inline ControlsScreen* SharedInstance = nullptr;

    // Texts (the table's): "{action}", "{input}" and "{kind}" are filled in.
    std::string PressKey = "Press a key for {action} (Escape cancels)";
    std::string PressPad = "Press a pad button for {action} (Escape cancels)";
    std::string Conflict = "\u201c{input}\u201d is already used by {action}";
    std::string Reserved = "\u201c{input}\u201d belongs to the window";
    std::string WrongKind = "That is not a {kind}";
    std::string KeyKind = "key", PadKind = "pad button";
    std::string Restored = "Controls restored to their defaults";
    std::string Bound = "{action}: {input}";
    std::string Cleared = "{action}: slot cleared";
    std::string Empty = "-";
    std::string Hint;

    bool Configure(const nlohmann::json& fields, std::string* error) override;
    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    void OnMessage(std::string_view name, const MessageArg& arg) override;

    // Shows the screen in place of the options' main panel, and back.
    void Enter();
    void Leave();
    bool Shown() const;
    // Waiting for a key: the interface's navigation leaves the keys alone meanwhile.
    bool Capturing() const { return !captureAction.empty(); }
    static bool IsCapturing() { return SharedInstance && SharedInstance->Capturing(); }
    // Whether the back key was this screen's in this frame (it cancelled or left).
    static bool TookEscapeThisFrame();

    void BeginCapture(const std::string& action, int slot);
    // What a press while waiting does: binds, clears, refuses or cancels.
    void Offer(const std::string& input);
    void RestoreDefaults();
    const std::string& Message() const { return message; }
    // How a key or pad button is written for the player.
    static std::string InputName(const std::string& input);

private:
    void Refresh();
    void Say(std::string text);
    std::string ActionText(const std::string& action) const;
    void EndCapture();
    std::string mainPanelPath = "../Panel", messagePath = "Message", restorePath = "Restore", backPath = "Back";
    ObjectHandle mainPanel;
    Handle<UiLabel> messageLabel;
    std::string captureAction;
    int captureSlot = -1;
    std::string message;
    int64_t escapeFrame = -1;
};

}  // namespace brv
