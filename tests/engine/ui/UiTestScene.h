#pragma once
// A bare scene with the engine's components registered and an interface over it, for the
// toolkit's tests: widgets come from JSON as a template would give them.
#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "engine/templates/TemplateLibrary.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/Widget.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace brv::test {

// Remembers the messages its object receives.
class MessageLog : public Component {
public:
    std::vector<std::string> names;
    void OnMessage(std::string_view name, const MessageArg&) override { names.emplace_back(name); }
    int Count(std::string_view name) const { return int(std::count(names.begin(), names.end(), name)); }
};

struct UiTestScene {
    Scene scene;
    TemplateLibrary templates;
    UiSystem ui;
    glm::ivec2 screen{1280, 720};

    UiTestScene() {
        RegisterEngineComponents(templates.Registry());
        templates.Registry().Register<MessageLog>("MessageLog");
        scene.SetTemplates(&templates);
    }
    // A canvas (1280x720 reference) holding the given widget objects.
    GameObject* Canvas(const std::vector<nlohmann::json>& children,
                       const nlohmann::json& canvasFields = nlohmann::json::object()) {
        nlohmann::json canvas = canvasFields;
        canvas["type"] = "UiCanvas";
        nlohmann::json root = {{"name", "Canvas"}, {"components", {canvas}}, {"children", nlohmann::json(children)}};
        std::string error;
        GameObject* made = templates.InstantiateJson(scene, root, nullptr, &error);
        EXPECT_NE(made, nullptr) << error;
        return made;
    }
    template <class T = Widget>
    T* Get(const std::string& path) const {
        GameObject* o = scene.FindAny(path);
        EXPECT_NE(o, nullptr) << path;
        return o ? o->GetComponent<T>() : nullptr;
    }
    UiRect RectOf(const std::string& path) {
        ui.Layout(scene, screen);
        Widget* w = Get(path);
        return w ? w->placement.rect : UiRect{};
    }
    // One frame of input as the engine runs it: the input, then the interface before the game.
    void Frame(std::vector<InputEvent> events = {}) {
        scene.GetInput().BeginFrame(events);
        ui.RouteInput(scene, screen);
    }
};

inline InputEvent Mouse(InputEvent::Kind kind, glm::vec2 at) {
    InputEvent e;
    e.kind = kind;
    e.position = at;
    return e;
}
inline InputEvent Finger(InputEvent::Kind kind, glm::vec2 at, int id = 0) {
    InputEvent e = Mouse(kind, at);
    e.fingerId = id;
    return e;
}

// A widget object: {"name": name, "components": [component]} with children.
// (Children come as a vector: a braced single json would be taken for the element itself.)
inline nlohmann::json Node(const std::string& name, nlohmann::json component,
                           const std::vector<nlohmann::json>& children = {}) {
    nlohmann::json node = nlohmann::json::object();
    node["name"] = name;
    node["components"] = nlohmann::json::array({component});
    node["children"] = nlohmann::json(children);
    return node;
}

}  // namespace brv::test
