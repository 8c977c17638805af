#include "engine/templates/FieldReader.h"

#include <algorithm>

namespace brv {

void FieldReader::Bool(const char* key, bool& out) {
    if (const auto* v = Find(key)) v->is_boolean() ? void(out = v->get<bool>()) : Fail(key, "true or false");
}

void FieldReader::Int(const char* key, int32_t& out) {
    if (const auto* v = Find(key)) v->is_number_integer() ? void(out = v->get<int32_t>()) : Fail(key, "a whole number");
}

void FieldReader::Float(const char* key, float& out) {
    if (const auto* v = Find(key)) v->is_number() ? void(out = v->get<float>()) : Fail(key, "a number");
}

void FieldReader::String(const char* key, std::string& out, const char* shape) {
    if (const auto* v = Find(key)) v->is_string() ? void(out = v->get<std::string>()) : Fail(key, shape);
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

void FieldReader::Curve(const char* key, AuthoredCurve& out, bool mayBeEmpty) {
    const char* shape = "a list of keys [time, value] or [time, value, in, out]";
    const nlohmann::json* v = Find(key);
    if (!v) return;
    if (!mayBeEmpty && v->is_array() && v->empty()) return Fail(key, shape);
    std::vector<CurveKey> keys;
    List(key, keys, shape, [](const nlohmann::json& k, CurveKey& value) {
        const bool shaped = k.is_array() && (k.size() == 2 || k.size() == 4) &&
                            std::all_of(k.begin(), k.end(), [](const nlohmann::json& n) { return n.is_number(); });
        if (!shaped) return false;
        if (k.size() == 2) value = CurveKey(k[0].get<float>(), k[1].get<float>());
        else value = CurveKey(k[0].get<float>(), k[1].get<float>(), k[2].get<float>(), k[3].get<float>());
        return true;
    });
    if (ok) out = AuthoredCurve(std::move(keys));
}

void FieldReader::Require(bool holds, const std::string& why) {
    if (ok && !holds) {
        ok = false;
        if (error) *error = why;
    }
}

const nlohmann::json* FieldReader::Find(const char* key) const {
    if (!ok) return nullptr;
    auto it = fields.find(key);
    return it == fields.end() ? nullptr : &*it;
}

void FieldReader::Fail(const char* key, const char* shape) {
    ok = false;
    if (error) *error = std::string(key) + " must be " + shape;
}

}  // namespace brv
