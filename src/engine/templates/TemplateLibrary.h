#pragma once
// Object trees authored as data, addressed by resource path ("Prefabs/Path/PathTile").
// Every *.json file under the templates folder holds
//   { "templates": { "Some/Path": { object }, ... } }
// and an object is
//   { "name": "Tile", "tag": "Untagged", "layer": 0, "active": true,
//     "position": [x, y, z], "rotation": [x, y, z] (Euler degrees), "scale": [x, y, z],
//     "template": "Other/Path"      (optional: start from another template, then apply these),
//     "components": [ { "type": "MeshRenderer", ...fields }, ... ],
//     "children": [ object, ... ] }
// Lookups are by name only: a resource path never reaches the file system.
#include "engine/animation/AnimationClip.h"
#include "engine/templates/ComponentRegistry.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <map>
#include <set>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace brv {

class GameObject;
class Scene;

class TemplateLibrary {
public:
    ComponentRegistry& Registry() { return registry; }

    // Reads every template file under `folder`; false with the reasons when any file fails
    // (the good ones stay loaded).
    bool LoadFolder(const std::string& folder, std::string* error);
    // A later text may replace a template of an earlier one (tests do); within one folder a
    // template defined by two files is refused, as one of them would silently lose.
    bool LoadText(const std::string& text, const std::string& sourceName, std::string* error);
    void Add(const std::string& path, nlohmann::json object);

    // Animation clips of the scene data: every *.json under `folder` holds {"clips": [clip, ...]}.
    bool LoadClipFolder(const std::string& folder, std::string* error);
    void AddClip(AnimationClip clip) { clips[clip.name] = std::move(clip); }
    const AnimationClip* FindClip(const std::string& name) const;

    bool Has(const std::string& path) const;
    const nlohmann::json* Find(const std::string& path) const;
    std::vector<std::string> PathsUnder(const std::string& prefix) const;
    // The fields of the template's first component of `type`, following the templates it
    // starts from; nullptr when it has none.
    const nlohmann::json* ComponentFields(const std::string& path, const std::string& type) const;
    size_t Count() const { return templates.size(); }

    // Makes an instance under `parent` (or at the top) at a local placement. nullptr and a
    // message for an unknown template or component, or a field a component refuses; nothing
    // of a failed instance stays in the scene. A refusal nobody asked to hear of is logged as
    // an error, once per template.
    GameObject* Instantiate(Scene& scene, const std::string& path, GameObject* parent, glm::vec3 localPosition,
                            glm::quat localRotation, std::string* error) const;
    GameObject* Instantiate(Scene& scene, const std::string& path, GameObject* parent = nullptr,
                            std::string* error = nullptr) const;
    // An object tree given directly (scene files, tests).
    GameObject* InstantiateJson(Scene& scene, const nlohmann::json& object, GameObject* parent,
                                std::string* error) const;

private:
    bool LoadTextFrom(const std::string& text, const std::string& sourceName, std::string* error,
                      std::map<std::string, std::string>* definedIn);
    // `source` names the template the node was written in, for the messages.
    bool Build(Scene& scene, const nlohmann::json& node, const std::string& source, GameObject* parent, int depth,
               GameObject*& out, std::string& error) const;

    GameObject* Refused(const std::string& path, const std::string& why, std::string* error) const;

    ComponentRegistry registry;
    std::map<std::string, nlohmann::json> templates;
    mutable std::set<std::string> refusalsLogged;
    std::map<std::string, AnimationClip> clips;
};

}  // namespace brv
