/*
 * Reads authored values out of a JSON object by key, checking the type before writing to the
 * caller's variable. Readers get their value through Find, which returns null for a missing key
 * and for every key once a mistake is recorded. A caller can therefore run its readers in a row
 * and test Ok() once at the end, with the first error text intact. Sequences go through List,
 * which replaces the output only when every element passed.
 */
#include "engine/templates/FieldReader.h"

#include <algorithm>

namespace brv {

void FieldReader::Bool(const char* key, bool& out) {
    // The cast to void gives both branches of the conditional the same type, as Fail returns
    // nothing.
    if (const auto* v = Find(key)) v->is_boolean() ? void(out = v->get<bool>()) : Fail(key, "true or false");
}

void FieldReader::Int(const char* key, int32_t& out) {
    // The stored JSON type decides, so 2.0 is refused here although Float accepts both 2 and 2.0.
    if (const auto* v = Find(key)) v->is_number_integer() ? void(out = v->get<int32_t>()) : Fail(key, "a whole number");
}

void FieldReader::Float(const char* key, float& out) {
    if (const auto* v = Find(key)) v->is_number() ? void(out = v->get<float>()) : Fail(key, "a number");
}

void FieldReader::String(const char* key, std::string& out, const char* shape) {
    if (const auto* v = Find(key)) v->is_string() ? void(out = v->get<std::string>()) : Fail(key, shape);
}

void FieldReader::Text(const char* key, std::string& out) {
    String(key, out);
    const std::string keyField = std::string(key) + "Key";
    std::string tableKey;
    String(keyField.c_str(), tableKey, "a key of the text table");
    // Runs after the literal was read, so the table's entry wins: with key "title", a non-empty
    // "titleKey" replaces the text of "title". Without a table the literal or the default stays.
    if (ok && !tableKey.empty() && TextForKey) out = TextForKey(tableKey);
}

void FieldReader::Strings(const char* key, std::vector<std::string>& out, const char* shape) {
    List(key, out, shape, [](const nlohmann::json& e, std::string& value) {
        if (!e.is_string()) return false;
        value = e.get<std::string>();
        return true;
    });
}

void FieldReader::Ints(const char* key, std::vector<int32_t>& out) {
    List(key, out, "a list of whole numbers", [](const nlohmann::json& e, int32_t& value) {
        if (!e.is_number_integer()) return false;
        value = e.get<int32_t>();
        return true;
    });
}

void FieldReader::Floats(const char* key, std::vector<float>& out) {
    List(key, out, "a list of numbers", [](const nlohmann::json& e, float& value) {
        if (!e.is_number()) return false;
        value = e.get<float>();
        return true;
    });
}

namespace {
// True for an empty list, so callers check the size as well before they index.
bool AllNumbers(const nlohmann::json& list) {
    return std::all_of(list.begin(), list.end(), [](const nlohmann::json& n) { return n.is_number(); });
}
}  // namespace

void FieldReader::Vec3(const char* key, glm::vec3& out) {
    const nlohmann::json* v = Find(key);
    if (!v) return;
    if (v->is_number()) {
        out = glm::vec3(v->get<float>());
        return;
    }
    if (!v->is_array() || (v->size() != 2 && v->size() != 3) || !AllNumbers(*v))
        return Fail(key, "[x, y, z] or one number");
    // out.z is read before the assignment: (1, 1, 5) with [2, 3] becomes (2, 3, 5).
    out = {(*v)[0].get<float>(), (*v)[1].get<float>(), v->size() == 3 ? (*v)[2].get<float>() : out.z};
}

void FieldReader::Points(const char* key, std::vector<glm::vec3>& out) {
    List(key, out, "a list of points [x, y, z]", [](const nlohmann::json& p, glm::vec3& value) {
        if (!p.is_array() || p.size() != 3 || !AllNumbers(p)) return false;
        value = {p[0].get<float>(), p[1].get<float>(), p[2].get<float>()};
        return true;
    });
}

void FieldReader::Vec2(const char* key, glm::vec2& out) {
    const nlohmann::json* v = Find(key);
    if (!v) return;
    if (v->is_number()) out = glm::vec2(v->get<float>());
    else if (v->is_array() && (v->size() == 2 || v->size() == 3) && AllNumbers(*v))
        out = {(*v)[0].get<float>(), (*v)[1].get<float>()};
    else Fail(key, "[x, y] or one number");
}

void FieldReader::Color(const char* key, glm::vec3& out) {
    // Starting from the current colour hands it back unchanged when the key is missing or wrong.
    glm::vec4 c(out, 1.0f);
    Color(key, c);
    out = glm::vec3(c);
}

void FieldReader::Color(const char* key, glm::vec4& out) {
    const nlohmann::json* v = Find(key);
    if (!v) return;
    if (!v->is_array() || (v->size() != 3 && v->size() != 4) || !AllNumbers(*v))
        return Fail(key, "a colour [r, g, b] or [r, g, b, a]");
    // A missing alpha becomes 1 whatever out held before, unlike the third value in Vec3.
    out = {(*v)[0].get<float>(), (*v)[1].get<float>(), (*v)[2].get<float>(), v->size() == 4 ? (*v)[3].get<float>() : 1.0f};
}

void FieldReader::Layers(const char* key, uint32_t& mask) {
    std::vector<int32_t> layers;
    List(key, layers, "a list of layer numbers 0 to 31", [](const nlohmann::json& e, int32_t& value) {
        // Compared at 64 bits before narrowing, so a huge number cannot wrap into range; the limit
        // of 31 also keeps the shift below valid.
        if (!e.is_number_integer() || e.get<int64_t>() < 0 || e.get<int64_t>() > 31) return false;
        value = e.get<int32_t>();
        return true;
    });
    // A missing key and an empty list both leave layers empty, but only the empty list may clear
    // the mask. The list [0, 3] gives 1 + 8 = 9.
    if (!ok || !Find(key)) return;
    mask = 0;
    for (int32_t layer : layers) mask |= 1u << layer;
}

void FieldReader::Curve(const char* key, AuthoredCurve& out, bool mayBeEmpty) {
    const char* shape = "a list of keys [time, value] or [time, value, in, out]";
    const nlohmann::json* v = Find(key);
    if (!v) return;
    // Checked ahead of List, which accepts an empty array.
    if (!mayBeEmpty && v->is_array() && v->empty()) return Fail(key, shape);
    std::vector<CurveKey> keys;
    List(key, keys, shape, [](const nlohmann::json& k, CurveKey& value) {
        const bool shaped = k.is_array() && (k.size() == 2 || k.size() == 4) && AllNumbers(k);
        if (!shaped) return false;
        if (k.size() == 2) value = CurveKey(k[0].get<float>(), k[1].get<float>());
        else value = CurveKey(k[0].get<float>(), k[1].get<float>(), k[2].get<float>(), k[3].get<float>());
        return true;
    });
    // After a bad key the list is still empty, and building from it would wipe the caller's curve.
    if (ok) out = AuthoredCurve(std::move(keys));
}

void FieldReader::Require(bool holds, const std::string& why) {
    // An earlier mistake keeps its message.
    if (ok && !holds) {
        ok = false;
        if (error) *error = why;
    }
}

const nlohmann::json* FieldReader::Find(const char* key) const {
    if (!ok) return nullptr;
    auto it = fields.find(key);
    // A key whose value is JSON null counts as present, so it fails the type check instead of
    // keeping the default.
    return it == fields.end() ? nullptr : &*it;
}

void FieldReader::Fail(const char* key, const std::string& shape) {
    // Overwrites any earlier message, so call it only after Find has returned a value.
    ok = false;
    if (error) *error = std::string(key) + " must be " + shape;
}

}  // namespace brv
