/*
 * Turns authored JSON values into vectors, colours and choice indexes. The three readers look a
 * key up through the FieldReader, return quietly when it is absent so the caller's default stands,
 * and report a wrong shape through Fail. They assign `out` only after the whole value has passed,
 * so a bad field leaves no half-read result.
 */
#include "engine/ui/UiFields.h"

#include "engine/templates/FieldReader.h"

#include <algorithm>
#include <cstring>

namespace brv {

void ReadVec2(FieldReader& r, const char* key, glm::vec2& out) {
    const nlohmann::json* v = r.Find(key);
    if (!v) return;
    if (v->is_number()) {
        out = glm::vec2(v->get<float>());
        return;
    }
    if (!v->is_array() || v->size() != 2 || !(*v)[0].is_number() || !(*v)[1].is_number())
        return r.Fail(key, "[x, y] or one number");
    out = {(*v)[0].get<float>(), (*v)[1].get<float>()};
}

void ReadColor(FieldReader& r, const char* key, glm::vec4& out) {
    const nlohmann::json* v = r.Find(key);
    if (!v) return;
    const char* shape = "[r, g, b] or [r, g, b, a] from 0 to 1, or \"#rrggbb\"";
    if (v->is_string()) {
        const std::string text = v->get<std::string>();
        if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return r.Fail(key, shape);
        // Starts at 1 so a value without an alpha part is opaque.
        glm::vec4 c{1.0f};
        for (size_t i = 1; i < text.size(); i += 2) {
            char* end = nullptr;
            const std::string pair = text.substr(i, 2);
            const long value = std::strtol(pair.c_str(), &end, 16);
            if (*end != '\0') return r.Fail(key, shape);
            // The digits start at 1, so i / 2 maps 1, 3, 5, 7 to channels 0 to 3: "#ff8000" gives
            // 1, 128 / 255 (about 0.5), 0, and alpha stays 1.
            c[int(i / 2)] = float(value) / 255.0f;
        }
        out = c;
        return;
    }
    if (!v->is_array() || (v->size() != 3 && v->size() != 4)) return r.Fail(key, shape);
    glm::vec4 c{1.0f};
    for (size_t i = 0; i < v->size(); ++i) {
        if (!(*v)[i].is_number()) return r.Fail(key, shape);
        c[int(i)] = (*v)[i].get<float>();
    }
    out = c;
}

// `out` gets the position in `names`, so a caller that casts it to an enum must list the names in
// the enum's order.
void ReadChoice(FieldReader& r, const char* key, int& out, std::initializer_list<const char*> names) {
    const nlohmann::json* v = r.Find(key);
    if (!v) return;
    std::string shape = "one of";
    for (const char* n : names) shape += std::string(" '") + n + "'";
    if (v->is_string()) {
        int i = 0;
        for (const char* n : names) {
            if (v->get<std::string>() == n) {
                out = i;
                return;
            }
            ++i;
        }
    }
    r.Fail(key, shape.c_str());
}

// Fields that are not an object pass, and "type" and "comment" are accepted without being listed.
bool OnlyKnownFields(const nlohmann::json& fields, const std::vector<const char*>& known, std::string* error) {
    if (!fields.is_object()) return true;
    for (const auto& item : fields.items()) {
        // A plain name, not a structured binding: clang 14 (the web build's) cannot capture those.
        const std::string& key = item.key();
        const bool ok = key == "type" || key == "comment" ||
                        std::any_of(known.begin(), known.end(), [&](const char* k) { return key == k; });
        if (!ok) {
            if (error) *error = "unknown field '" + key + "'";
            return false;
        }
    }
    return true;
}

}  // namespace brv
