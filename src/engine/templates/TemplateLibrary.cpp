#include "engine/templates/TemplateLibrary.h"

#include "core/Rotation.h"
#include "engine/animation/ClipJson.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace brv {
namespace {
constexpr int kMaxDepth = 32;  // nesting of templates and children; deeper is a loop
}

glm::vec3 JsonVec3(const nlohmann::json& fields, const char* key, glm::vec3 fallback) {
    auto it = fields.find(key);
    if (it == fields.end()) return fallback;
    if (it->is_number()) return glm::vec3(it->get<float>());
    if (it->is_array() && (it->size() == 2 || it->size() == 3)) {
        for (const auto& v : *it)
            if (!v.is_number()) return fallback;
        // Pairs (texture scales and offsets) keep the fallback's third value.
        return {(*it)[0].get<float>(), (*it)[1].get<float>(), it->size() == 3 ? (*it)[2].get<float>() : fallback.z};
    }
    return fallback;
}

glm::vec4 JsonColor(const nlohmann::json& fields, const char* key, glm::vec4 fallback) {
    auto it = fields.find(key);
    if (it == fields.end() || !it->is_array() || (it->size() != 3 && it->size() != 4)) return fallback;
    for (const auto& v : *it)
        if (!v.is_number()) return fallback;
    return {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>(),
            it->size() == 4 ? (*it)[3].get<float>() : 1.0f};
}

bool TemplateLibrary::LoadText(const std::string& text, const std::string& sourceName, std::string* error) {
    return LoadTextFrom(text, sourceName, error, nullptr);
}

bool TemplateLibrary::LoadTextFrom(const std::string& text, const std::string& sourceName, std::string* error,
                                   std::map<std::string, std::string>* definedIn) {
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("templates") || !doc["templates"].is_object()) {
        if (error) *error = sourceName + ": not a template file (expected {\"templates\": {...}})";
        return false;
    }
    for (auto& [path, object] : doc["templates"].items()) {
        if (!object.is_object()) {
            if (error) *error = sourceName + ": template '" + path + "' is not an object";
            return false;
        }
        if (definedIn) {
            auto [at, fresh] = definedIn->emplace(path, sourceName);
            if (!fresh) {
                if (error) *error = "template '" + path + "' is defined in both " + at->second + " and " + sourceName;
                return false;
            }
        }
        templates[path] = object;
    }
    return true;
}

bool TemplateLibrary::LoadFolder(const std::string& folder, std::string* error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        if (error) *error = "template folder missing: " + folder;
        return false;
    }
    std::vector<fs::path> files;
    for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
        if (it->is_regular_file() && it->path().extension() == ".json") files.push_back(it->path());
    std::sort(files.begin(), files.end());  // the same order on every machine
    bool ok = true;
    std::string reasons;
    std::map<std::string, std::string> definedIn;
    for (const fs::path& file : files) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        std::string why;
        if (!LoadTextFrom(text.str(), file.string(), &why, &definedIn)) {
            ok = false;
            reasons += (reasons.empty() ? "" : "; ") + why;
        }
    }
    if (!ok && error) *error = reasons;
    return ok;
}

const AnimationClip* TemplateLibrary::FindClip(const std::string& name) const {
    auto it = clips.find(name);
    return it == clips.end() ? nullptr : &it->second;
}

bool TemplateLibrary::LoadClipFolder(const std::string& folder, std::string* error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        if (error) *error = "clip folder missing: " + folder;
        return false;
    }
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        const nlohmann::json doc = nlohmann::json::parse(text.str(), nullptr, false);
        if (doc.is_discarded() || !doc.contains("clips") || !doc["clips"].is_array()) {
            if (error) *error = file.string() + ": not a clip file (expected {\"clips\": [...]})";
            return false;
        }
        for (const auto& c : doc["clips"]) {
            std::string why;
            auto clip = ClipFromJson(c, &why);
            if (!clip) {
                if (error) *error = file.string() + ": " + why;
                return false;
            }
            AddClip(std::move(*clip));
        }
    }
    return true;
}

void TemplateLibrary::Add(const std::string& path, nlohmann::json object) { templates[path] = std::move(object); }

bool TemplateLibrary::Has(const std::string& path) const { return templates.count(path) > 0; }

const nlohmann::json* TemplateLibrary::Find(const std::string& path) const {
    auto it = templates.find(path);
    return it == templates.end() ? nullptr : &it->second;
}

std::vector<std::string> TemplateLibrary::PathsUnder(const std::string& prefix) const {
    std::vector<std::string> paths;
    for (auto it = templates.lower_bound(prefix); it != templates.end() && it->first.compare(0, prefix.size(), prefix) == 0;
         ++it)
        paths.push_back(it->first);
    return paths;
}

bool TemplateLibrary::Build(Scene& scene, const nlohmann::json& node, GameObject* parent, int depth, GameObject*& out,
                            std::string& error) const {
    if (depth > kMaxDepth) {
        error = "templates nest too deep (a template that contains itself?)";
        return false;
    }
    if (!node.is_object()) {
        error = "an object must be a JSON object";
        return false;
    }
    GameObject* object = nullptr;
    if (auto base = node.find("template"); base != node.end()) {
        if (!base->is_string()) {
            error = "\"template\" must name a template";
            return false;
        }
        const nlohmann::json* baseNode = Find(base->get<std::string>());
        if (!baseNode) {
            error = "unknown template '" + base->get<std::string>() + "'";
            return false;
        }
        if (!Build(scene, *baseNode, parent, depth + 1, object, error)) return false;
    } else {
        object = scene.CreateObject(node.value("name", std::string("Object")), parent);
    }
    out = object;
    if (node.contains("name") && node["name"].is_string()) object->SetName(node["name"].get<std::string>());
    if (node.contains("tag") && node["tag"].is_string()) object->SetTag(node["tag"].get<std::string>());
    if (node.contains("layer") && node["layer"].is_number_integer()) object->SetLayer(node["layer"].get<int>());
    Transform& t = object->transform;
    t.SetLocal(JsonVec3(node, "position", t.LocalPosition()),
               node.contains("rotation") ? QuatFromEuler(JsonVec3(node, "rotation", glm::vec3(0))) : t.LocalRotation(),
               JsonVec3(node, "scale", t.LocalScale()));

    if (auto list = node.find("components"); list != node.end()) {
        if (!list->is_array()) {
            error = object->Name() + ": \"components\" must be a list";
            return false;
        }
        for (const auto& fields : *list) {
            const std::string type = fields.is_object() ? fields.value("type", std::string()) : std::string();
            Component* component = registry.Create(type, *object);
            if (!component) {
                error = object->Name() + ": unknown component type '" + type + "'";
                return false;
            }
            std::string why;
            if (!component->Configure(fields, &why)) {
                error = object->Name() + ": " + type + ": " + (why.empty() ? "bad fields" : why);
                return false;
            }
        }
    }
    if (auto list = node.find("children"); list != node.end()) {
        if (!list->is_array()) {
            error = object->Name() + ": \"children\" must be a list";
            return false;
        }
        for (const auto& child : *list) {
            GameObject* made = nullptr;
            if (!Build(scene, child, object, depth + 1, made, error)) return false;
        }
    }
    // Last, so components awake with the object already in its final state.
    if (node.contains("active") && node["active"].is_boolean()) object->SetActive(node["active"].get<bool>());
    return true;
}

GameObject* TemplateLibrary::InstantiateJson(Scene& scene, const nlohmann::json& node, GameObject* parent,
                                             std::string* error) const {
    GameObject* root = nullptr;
    std::string why;
    scene.BeginBatch();
    const bool ok = Build(scene, node, parent, 0, root, why);
    if (!ok && root) scene.DestroyImmediate(root);
    scene.EndBatch();
    if (!ok) {
        if (error) *error = why;
        return nullptr;
    }
    return root;
}

GameObject* TemplateLibrary::Instantiate(Scene& scene, const std::string& path, GameObject* parent,
                                         glm::vec3 localPosition, glm::quat localRotation, std::string* error) const {
    const nlohmann::json* node = Find(path);
    if (!node) {
        if (error) *error = "unknown template '" + path + "'";
        return nullptr;
    }
    // Placement before the components wake, so they see where they stand.
    scene.BeginBatch();
    GameObject* object = InstantiateJson(scene, *node, parent, error);
    if (object) object->transform.SetLocal(localPosition, localRotation, object->transform.LocalScale());
    scene.EndBatch();
    return object;
}

GameObject* TemplateLibrary::Instantiate(Scene& scene, const std::string& path, GameObject* parent,
                                         std::string* error) const {
    const nlohmann::json* node = Find(path);
    if (!node) {
        if (error) *error = "unknown template '" + path + "'";
        return nullptr;
    }
    return InstantiateJson(scene, *node, parent, error);
}

}  // namespace brv
