#pragma once
// Opens and closes the options screen: a small button shows it while the knight waits in
// staging; its back button or the back key (when no dialog box took the key) closes it.
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"

#include <cstdint>
#include <string>

namespace brv {

class OptionsScreen : public Component {
public:
    static inline OptionsScreen* SharedInstance = nullptr;
    ObjectHandle Opener, Screen, Back;

    bool Configure(const nlohmann::json& fields, std::string* error) override;
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    void Open();
    void Close();
    bool Shown() const;
    static bool IsOpen() { return SharedInstance && SharedInstance->Shown(); }
    // Whether the back key closed the screen in this frame (it then does nothing else).
    static bool TookEscapeThisFrame();

private:
    int64_t escapeFrame = -1;
    std::string openerPath = "Opener", screenPath = "Screen", backPath = "Screen/Panel/Back";
};

}  // namespace brv
