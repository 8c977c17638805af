#pragma once
// The main menu: its news button plays an attention animation while there is unread news, and
// the badges on the store buttons count what the player can afford.
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"

#include <string>
#include <vector>

namespace brv {

// A small round count on a button; it is hidden when there is nothing to count.
class BuyCountBadge : public Component {
public:
    void SetNumBuyables(int count);
    void Bounce();
    void Hide();
    int Count() const { return count; }

private:
    int count = 0;
};

class MainMenuGUI : public Component {
public:
    static inline MainMenuGUI* SharedInstance = nullptr;
    ObjectHandle NewsButton;
    std::vector<Handle<BuyCountBadge>> buyLabels;

    bool Configure(const nlohmann::json& fields, std::string* error) override;
    void Awake() override;
    void OnDestroy() override;
    void OnMessage(std::string_view name, const MessageArg& arg) override;

    void Initialize();
    // The news came in; `unread` tells whether the player has read all of it.
    void NewsReady(bool unread);
    void InitializeNews();
    void BounceBuyLabels();
    void HideBuyLabels();
    bool UnreadNews() const { return unread; }

private:
    void Resolve();
    bool resolved = false;
    std::string newsButtonPath = "News";
    std::vector<std::string> badgePaths;
    bool unread = false;
};

}  // namespace brv
