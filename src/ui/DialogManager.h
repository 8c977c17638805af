#pragma once
// Stacks the game's modal boxes, oldest first, and shows only the newest. While any box is
// open the touch areas of the scene behind are switched off and the run cannot be started.
// The back key (Escape) closes the newest box, once per press; other handlers of the key ask
// EscapeHandled() first, so one press never does two things.
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace brv {

class AdDialogBox;
class DialogBox;
class EditDialogBox;

class DialogManager : public Component {
public:
    static inline DialogManager* SharedInstance = nullptr;

    std::vector<Handle<DialogBox>> dialogBoxes;  // oldest first
    ObjectHandle MenuTouch, StartRunTouch, ClickShieldPanel;
    std::string DialogBoxPrefab = "UI/DialogBox";
    std::string EditDialogBoxPrefab = "UI/EditDialogBox", AdDialogBoxPrefab = "UI/AdDialogBox";

    bool Configure(const nlohmann::json& fields, std::string* error) override;
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    DialogBox* AddDialogBox(std::string_view header, std::string_view body);
    // The same, from another box template; null when it makes no box.
    DialogBox* AddDialogBox(std::string_view header, std::string_view body, const std::string& templatePath);
    // A box whose body is the text the player writes; the caller adds its buttons.
    EditDialogBox* AddEditDialogBox(std::string_view header, std::string_view body);
    // A box for another application; its own two buttons are ready.
    AdDialogBox* AddAdDialogBox(std::string_view header, std::string_view body, std::function<void()> adAction);
    DialogBox* AddOKDialogBox(std::string_view header, std::string_view body);
    // Closing a box twice, or one that is not in the list, is harmless.
    void RemoveDialogBox(DialogBox* box);
    void Set3DUI(bool state);

    DialogBox* Top() const;
    bool IsOpen(const DialogBox* box) const;
    int OpenCount() const { return int(dialogBoxes.size()); }
    static bool AnyOpen() { return SharedInstance && !SharedInstance->dialogBoxes.empty(); }
    // True during the frame in which a box took the Escape press (and only then). The first
    // caller in a frame settles it, so it holds whichever component runs first.
    static bool EscapeHandled();

private:
    void TakeEscape();
    int64_t escapeCheckedFrame = -1, escapeHandledFrame = -1;
    struct Names {
        std::string menuTouch, startRunTouch, clickShield;
    } names;
};

}  // namespace brv
