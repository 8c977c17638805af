/*
 * Builds the credits list by copying line templates into a table, once per component. Configure
 * reads the roles and paths, Awake finds the table from its path, and an "Initialize" message
 * starts the filling. Every role goes through AddHeader and one of the two label methods, which
 * all end in AddElement. Y carries the line number from one call to the next, so the order of the
 * calls fixes the order of the lines.
 */
#include "ui/Credits.h"

#include "engine/scene/Scene.h"
#include "engine/templates/FieldReader.h"
#include "engine/templates/TemplateLibrary.h"
#include "engine/ui/UiLabel.h"

#include <cstdio>
#include <nlohmann/json.hpp>

namespace brv {

bool Credits::Configure(const nlohmann::json& f, std::string* error) {
    FieldReader r(f, error);
    r.String("Header", Header, "a template path");
    r.String("Label", Label, "a template path");
    r.String("LabelMajor", LabelMajor, "a template path");
    r.String("Table", tablePath, "an object path");
    r.List("Roles", Roles, "a list of {header or headerKey, names or namesKey, major}", [](const nlohmann::json& e, Role& role) {
        if (!e.is_object()) return false;
        std::string why;
        FieldReader inner(e, &why);
        inner.Text("header", role.header);
        inner.Text("names", role.names);
        inner.Bool("major", role.major);
        return inner.Ok();
    });
    return r.Ok();
}

void Credits::Awake() {
    Table = Object().FindChild(tablePath);
}

void Credits::OnMessage(std::string_view name, const MessageArg&) {
    if (name == "Initialize") Initialize();
}

void Credits::Initialize() {
    // Later messages find the flag set, so the list is not added a second time.
    if (Populated) return;
    Populated = true;
    Populate();
}

void Credits::Populate() {
    for (const Role& role : Roles) {
        AddHeader(role.header);
        if (role.major) AddLabelMajor(role.names);
        else AddLabel(role.names);
    }
}

void Credits::AddHeader(const std::string& text) {
    AddElement(" ", Label);  // a spacer line
    AddElement(text, Header);
}

void Credits::AddLabel(const std::string& text) { AddElement(text, Label); }

void Credits::AddLabelMajor(const std::string& text) { AddElement(text, LabelMajor); }

GameObject* Credits::AddElement(const std::string& text, const std::string& labelTemplate) {
    GameObject* table = Table.Get();
    TemplateLibrary* templates = GetScene().Templates();
    if (!table || !templates) return nullptr;
    GameObject* copy = templates->Instantiate(GetScene(), labelTemplate, table);
    if (!copy) return nullptr;
    if (UiLabel* label = copy->GetComponent<UiLabel>()) label->SetText(text);
    copy->transform.SetLocalPosition(glm::vec3(0.0f));
    char name[24];
    // Leading zeros keep text order equal to number order: 2 gives 0002_Credits and 10 gives
    // 0010_Credits, while a bare 10 would sort before 2. Y moves on only after a copy was made, so
    // a line without one uses up no number.
    std::snprintf(name, sizeof name, "%04d_Credits", int(Y));
    copy->SetName(name);
    ++Y;
    return copy;
}

}  // namespace brv
