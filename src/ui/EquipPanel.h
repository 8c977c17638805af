#pragma once
// The panel before a run: a button per potion (with the stock), a checkbox per outfit and per
// trinket. What the player lacks is offered in the store, at the right section.
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "progression/ProgressEnums.h"

#include <string>

namespace brv {

// The texts of the equip panel's questions.
struct EquipQuestions {
    std::string GetMoreHeader = "Get More!", NoPotionText = "You don't have a {0}!  Do you want to get one?",
                NoSkinText = "You don't have this outfit!  Do you want to buy it?",
                NoTrinketText = "You don't have this trinket!  Do you want to buy it?", WhoopsHeader = "Whoops!",
                WhoopsText = "You can only equip 2 Trinkets at a time.  Unequip one first!", NoText = "No",
                YesText = "Yes";
};

// On the panel itself: its questions' texts, authored through the text table.
class EquipTexts : public Component, public EquipQuestions {
public:
    static inline EquipTexts* SharedInstance = nullptr;
    bool Configure(const nlohmann::json& fields, std::string* error) override;
    void Awake() override { SharedInstance = this; }
    void OnDestroy() override;
};

// Shared by the three: the check mark, the icon and the one question each keeps open.
class EquipControl : public Component {
public:
    ObjectHandle Checkbox, Sprite, openBox;
    void Awake() override;
    void OnMessage(std::string_view name, const MessageArg& arg) override;
    virtual void OnClick() = 0;

protected:
    bool BoxOpen() const;
    // Asks whether to go to the store; "Yes" goes there, scrolled to `section`.
    void OfferStore(const std::string& header, const std::string& body, const std::string& section);
    void ShowCheck(bool shown);
    // Owned things show whole, the rest faded.
    void FadeFor(bool owned);
};

class EquipPotionButton : public EquipControl {
public:
    PotionTypes PotionType = PotionTypes::NotDying;
    ObjectHandle QuantityLabel;
    bool Equipped = false;
    int lastQuantity = -1;

    bool Configure(const nlohmann::json& fields, std::string* error) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnClick() override;

private:
    void ShowQuantity(int quantity);
    int frames = 0;
};

class EquipSkinCheckbox : public EquipControl {
public:
    SkinTypes SkinType = SkinTypes::Brevarion;
    bool Configure(const nlohmann::json& fields, std::string* error) override;
    void Update() override;
    void OnClick() override;
};

class EquipTrinketCheckbox : public EquipControl {
public:
    TrinketType trinketType = TrinketType::EquipOMatic;
    bool Configure(const nlohmann::json& fields, std::string* error) override;
    void Update() override;
    void OnClick() override;
};

}  // namespace brv
