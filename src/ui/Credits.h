#pragma once
// The credits: a header per role and the names under it, stacked by a table in the order
// they were added (each line is named by its number, and the table sorts by name). The list
// is made the first time the credits are shown.
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"

#include <cstdint>
#include <string>
#include <vector>

namespace brv {

class Credits : public Component {
public:
    struct Role {
        std::string header, names;
        bool major = false;
    };
    std::string Header = "UI/Menus/CreditsHeader", Label = "UI/Menus/CreditsLabel",
                LabelMajor = "UI/Menus/CreditsLabelMajor";  // the three line templates
    ObjectHandle Table;
    int32_t Y = 1;
    bool Populated = false;
    std::vector<Role> Roles;  // in the order they are shown

    bool Configure(const nlohmann::json& fields, std::string* error) override;
    void Awake() override;
    void OnMessage(std::string_view name, const MessageArg& arg) override;

    void Initialize();
    void Populate();
    void AddHeader(const std::string& text);
    void AddLabel(const std::string& text);
    void AddLabelMajor(const std::string& text);
    GameObject* AddElement(const std::string& text, const std::string& labelTemplate);

private:
    std::string tablePath = "Scroll/Table";
};

}  // namespace brv
