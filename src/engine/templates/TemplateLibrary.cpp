/*
 * Loads object templates and animation clips from JSON into two maps, and builds GameObject trees
 * from the templates. Loading checks little more than that a template is an object; its fields are
 * read when Build makes an instance, so a misspelt component type shows up only then. Both
 * Instantiate overloads wrap the path in a small node and pass it to InstantiateJson, which opens
 * a scene batch, lets Build recurse through base template, components and children, and destroys
 * what was made if any step fails. Component types have to be in the registry before a tree that
 * uses them is built.
 */
#include "engine/templates/TemplateLibrary.h"

#include "core/Log.h"
#include "core/Rotation.h"
#include "engine/animation/ClipJson.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/templates/FieldReader.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace brv {
namespace {
// Build counts base steps and child steps together: a child at depth 3 that names a template,
// which itself starts from another, reaches depth 5.
constexpr int kMaxDepth = 32;  // nesting of templates and children; deeper is a loop

// The document, or a discarded value and the parser's reason, named after the file.
nlohmann::json ParseDataFile(const std::string& text, const std::string& sourceName, std::string* error) {
    // Read without exceptions (the web build does not catch them); the parser's own message
    // is kept all the same.
    struct Reader : nlohmann::detail::json_sax_dom_parser<nlohmann::json> {
        using json_sax_dom_parser::json_sax_dom_parser;
        std::string message;
        // sax_parse is a template on the handler's type, so this takes the place of the base
        // handler without being virtual. Returning false ends the parse.
        bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& ex) {
            message = ex.what();
            return false;
        }
    };
    nlohmann::json doc;
    Reader reader(doc, false);
    if (nlohmann::json::sax_parse(text, &reader) && reader.message.empty()) return doc;
    if (error) *error = sourceName + ": not valid JSON (" + reader.message + ")";
    // Discarded rather than null, because the text "null" is valid JSON and parses to a null
    // document; callers tell the two apart with is_discarded().
    return nlohmann::json(nlohmann::json::value_t::discarded);
}
}  // namespace

bool TemplateLibrary::LoadText(const std::string& text, const std::string& sourceName, std::string* error) {
    return LoadTextFrom(text, sourceName, error, nullptr);
}

// Entries are stored one by one, so those read ahead of a refused entry stay in the library. A
// null `definedIn` turns the duplicate check off, and a path already known is then overwritten.
bool TemplateLibrary::LoadTextFrom(const std::string& text, const std::string& sourceName, std::string* error,
                                   std::map<std::string, std::string>* definedIn) {
    nlohmann::json doc = ParseDataFile(text, sourceName, error);
    if (doc.is_discarded()) return false;
    if (!doc.is_object() || !doc.contains("templates") || !doc["templates"].is_object()) {
        if (error) *error = sourceName + ": not a template file (expected {\"templates\": {...}})";
        return false;
    }
    for (auto& [path, object] : doc["templates"].items()) {
        if (!object.is_object()) {
            if (error) *error = sourceName + ": template '" + path + "' is not an object";
            return false;
        }
        if (definedIn) {
            // emplace leaves the first file's name in place when the path is taken, so at->second
            // is the other file for the message.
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
    // increment(ec) and not ++, which reports a failed step by throwing.
    for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
        if (it->is_regular_file() && it->path().extension() == ".json") files.push_back(it->path());
    std::sort(files.begin(), files.end());  // the same order on every machine
    bool ok = true;
    std::string reasons;
    // Lives for this call only: of two files here that define one path, the earlier in sort order
    // keeps it, while a path from a previous load may still be replaced.
    std::map<std::string, std::string> definedIn;
    for (const fs::path& file : files) {
        // A file that cannot be opened gives empty text, which is not valid JSON, so it is
        // reported below instead of being skipped.
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        std::string why;
        // A bad file does not stop the loop; the reasons of all bad files are joined with "; "
        // into one message.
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

// Unlike LoadFolder this looks only at the folder itself, not below it, and stops at the first
// failure. Clips added before that stay.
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
        const nlohmann::json doc = ParseDataFile(text.str(), file.string(), error);
        if (doc.is_discarded()) return false;
        if (!doc.is_object() || !doc.contains("clips") || !doc["clips"].is_array()) {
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
            // A clip with the name of an earlier one replaces it, so the sorted file order decides
            // which one is kept.
            AddClip(std::move(*clip));
        }
    }
    return true;
}

void TemplateLibrary::Add(const std::string& path, nlohmann::json object) { templates[path] = std::move(object); }

bool TemplateLibrary::Has(const std::string& path) const { return templates.count(path) > 0; }

// The pointer goes into the map. It survives the adding of other paths, as map nodes do not move,
// but loading the same path again changes the value behind it.
const nlohmann::json* TemplateLibrary::Find(const std::string& path) const {
    auto it = templates.find(path);
    return it == templates.end() ? nullptr : &it->second;
}

std::vector<std::string> TemplateLibrary::PathsUnder(const std::string& prefix) const {
    std::vector<std::string> paths;
    // Keys are sorted, so all that share the prefix stand together and the first mismatch ends the
    // walk. The match is on plain text: "Prefabs/Path" also finds "Prefabs/PathTile".
    for (auto it = templates.lower_bound(prefix); it != templates.end() && it->first.compare(0, prefix.size(), prefix) == 0;
         ++it)
        paths.push_back(it->first);
    return paths;
}

// Goes from the template towards its bases, so the entry nearest to `path` wins. That entry is
// returned whole; nothing from a base's entry of the same type is merged in.
const nlohmann::json* TemplateLibrary::ComponentFields(const std::string& path, const std::string& type) const {
    const nlohmann::json* node = Find(path);
    // The depth bound ends a chain of templates that leads back to itself, after 33 nodes.
    for (int depth = 0; node && node->is_object() && depth <= kMaxDepth; ++depth) {
        if (auto list = node->find("components"); list != node->end() && list->is_array())
            for (const auto& c : *list)
                if (c.is_object() && c.contains("type") && c["type"] == type) return &c;
        auto base = node->find("template");
        node = base != node->end() && base->is_string() ? Find(base->get<std::string>()) : nullptr;
    }
    return nullptr;
}

// Applies `node` on top of the object its base template made, or on a new one. `out` receives the
// object even when a later step fails, since InstantiateJson needs the root to take the partial
// tree down.
bool TemplateLibrary::Build(Scene& scene, const nlohmann::json& node, const std::string& source, GameObject* parent,
                            int depth, GameObject*& out, std::string& error) const {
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
        const std::string& basePath = base->get_ref<const std::string&>();
        const nlohmann::json* baseNode = Find(basePath);
        if (!baseNode) {
            error = (source.empty() ? "" : source + ": ") + "unknown template '" + basePath + "'";
            return false;
        }
        // The base is built under the same parent and becomes this very object, not a child of it.
        // Passing basePath as the source makes messages name the template where the bad field is
        // written.
        const bool built = Build(scene, *baseNode, basePath, parent, depth + 1, object, error);
        out = object;  // what was made goes again with the rest when it failed
        if (!built) return false;
    }
    // Name, layer, position, scale and active state start from what the object already has, so a
    // node that gives only "scale" keeps the base's other values.
    std::string name = object ? object->Name() : "Object", tag, why;
    FieldReader fields(node, &why);
    fields.String("name", name);
    fields.String("tag", tag);
    if (!object) object = scene.CreateObject(name, parent);
    out = object;
    object->SetName(name);
    const std::string where = (source.empty() ? "" : source + ": ") + name + ": ";
    // `tag` does not start from the object's own tag, so setting it without this test would wipe
    // the one a base template gave.
    if (node.contains("tag")) object->SetTag(tag);
    int32_t layer = object->Layer();
    fields.Int("layer", layer);
    Transform& t = object->transform;
    glm::vec3 position = t.LocalPosition(), scale = t.LocalScale(), euler(0.0f);
    fields.Vec3("position", position);
    fields.Vec3("rotation", euler);
    fields.Vec3("scale", scale);
    bool active = object->ActiveSelf();
    fields.Bool("active", active);
    // One check covers all the reads above; layer, placement and active state are applied only
    // after it passes.
    if (!fields.Ok()) {
        error = where + why;
        return false;
    }
    object->SetLayer(layer);
    // `euler` starts at zero, not at the current rotation, so a node without "rotation" has to
    // keep the base's quaternion explicitly.
    t.SetLocal(position, node.contains("rotation") ? QuatFromEuler(euler) : t.LocalRotation(), scale);

    if (auto list = node.find("components"); list != node.end()) {
        if (!list->is_array()) {
            error = where + "\"components\" must be a list";
            return false;
        }
        for (const auto& entry : *list) {
            std::string type;
            if (entry.is_object()) FieldReader(entry, nullptr).String("type", type);
            Component* component = registry.Create(type, *object);
            if (!component) {
                error = where + "unknown component type '" + type + "'";
                return false;
            }
            // Cleared for each component, so the message can only come from this Configure.
            why.clear();
            if (!component->Configure(entry, &why)) {
                error = where + type + ": " + (why.empty() ? "bad fields" : why);
                return false;
            }
        }
    }
    if (auto list = node.find("children"); list != node.end()) {
        if (!list->is_array()) {
            error = where + "\"children\" must be a list";
            return false;
        }
        for (const auto& child : *list) {
            GameObject* made = nullptr;
            // A child is written in the same template as its parent, hence the same source. `made`
            // is not needed here: the child already hangs under `object`.
            if (!Build(scene, child, source, object, depth + 1, made, error)) return false;
        }
    }
    // Last, so components awake with the object already in its final state.
    if (active != object->ActiveSelf()) object->SetActive(active);
    return true;
}

GameObject* TemplateLibrary::InstantiateJson(Scene& scene, const nlohmann::json& node, GameObject* parent,
                                             std::string* error) const {
    GameObject* root = nullptr;
    std::string why;
    scene.BeginBatch();
    const bool ok = Build(scene, node, "", parent, 0, root, why);
    // Has to come before EndBatch, so that components of a refused tree do not wake. `root` is
    // still null when the failure came before any object was made, as with an unknown base.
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
    if (!Has(path)) {
        if (error) *error = "unknown template '" + path + "'";
        return nullptr;
    }
    // Placement before the components wake, so they see where they stand. Built as an object
    // that starts from the template, so the messages name it.
    scene.BeginBatch();
    std::string why;
    // The braces make the object {"template": path}. This wrapper is depth 0 and the template
    // itself is built at depth 1.
    GameObject* object = InstantiateJson(scene, {{"template", path}}, parent, &why);
    // Replaces the template's own position and rotation but keeps its scale. The outer batch is
    // still open here, although InstantiateJson has ended its own.
    if (object) object->transform.SetLocal(localPosition, localRotation, object->transform.LocalScale());
    scene.EndBatch();
    return object ? object : Refused(path, why, error);
}

GameObject* TemplateLibrary::Instantiate(Scene& scene, const std::string& path, GameObject* parent,
                                         std::string* error) const {
    if (!Has(path)) {
        if (error) *error = "unknown template '" + path + "'";
        return nullptr;
    }
    // Built as an object that starts from the template, so the messages name it.
    std::string why;
    GameObject* object = InstantiateJson(scene, {{"template", path}}, parent, &why);
    return object ? object : Refused(path, why, error);
}

GameObject* TemplateLibrary::Refused(const std::string& path, const std::string& why, std::string* error) const {
    if (error) *error = why;
    else if (refusalsLogged.insert(path).second) Log::Error("template refused: " + why);
    return nullptr;
}

}  // namespace brv
