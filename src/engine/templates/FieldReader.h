#pragma once
// Checked reading of authored fields from a JSON object: a missing key keeps the default, a
// wrong type is an authoring mistake to report, not something to guess around. The first
// mistake stops the reading and leaves "<key> must be <shape>" in the error text.
#include "core/AuthoredCurve.h"
#include "core/EnumNames.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <nlohmann/json.hpp>
#include <string>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace brv {

class FieldReader {
public:
    FieldReader(const nlohmann::json& fields, std::string* error) : fields(fields), error(error) {}
    FieldReader(nlohmann::json&&, std::string*) = delete;  // it keeps a reference to the fields
    bool Ok() const { return ok; }

    void Bool(const char* key, bool& out);
    void Int(const char* key, int32_t& out);
    void Float(const char* key, float& out);
    // The shape names what the text stands for, as the author knows it.
    void String(const char* key, std::string& out, const char* shape = "a text");
    void Strings(const char* key, std::vector<std::string>& out, const char* shape = "a list of names");
    // A text the player reads: "<key>" as written, or the text table's entry named by
    // "<key>Key" when the game has a table (TextForKey), so a translation is the table alone.
    void Text(const char* key, std::string& out);
    static inline std::string (*TextForKey)(std::string_view key) = nullptr;
    void Ints(const char* key, std::vector<int32_t>& out);
    void Floats(const char* key, std::vector<float>& out);
    // [x, y, z], or one number for all three; a pair [x, y] keeps the third value.
    void Vec3(const char* key, glm::vec3& out);
    void Points(const char* key, std::vector<glm::vec3>& out);  // each [x, y, z]
    // [x, y], or one number for both; the authoring scripts write texture scales as [x, y, 1].
    void Vec2(const char* key, glm::vec2& out);
    // [r, g, b] or [r, g, b, a]; alpha 1 when left out (and dropped where there is none).
    void Color(const char* key, glm::vec4& out);
    void Color(const char* key, glm::vec3& out);
    // A list of layer numbers, 0 to 31, as one bit mask.
    void Layers(const char* key, uint32_t& mask);
    // Keys are [time, value] or [time, value, in, out]; some curves must have at least one.
    void Curve(const char* key, AuthoredCurve& out, bool mayBeEmpty = true);

    // A member of an enumeration with names (core/EnumNames.h): its name, or its value.
    template <class E>
    void Enum(const char* key, E& out) {
        const nlohmann::json* v = Find(key);
        if (!v) return;
        if (auto e = EnumFrom<E>(*v)) out = *e;
        else Fail(key, EnumShape<E>());
    }
    template <class E>
    void Enums(const char* key, std::vector<E>& out) {
        const std::string shape = "a list of " + EnumShape<E>();
        List(key, out, shape.c_str(), [](const nlohmann::json& e, E& value) {
            auto parsed = EnumFrom<E>(e);
            if (parsed) value = *parsed;
            return parsed.has_value();
        });
    }
    template <class E>
    static std::optional<E> EnumFrom(const nlohmann::json& v) {
        if (v.is_string()) return EnumFromName<E>(v.get_ref<const std::string&>());
        if (v.is_number_integer() && v.get<int64_t>() >= 0 && v.get<int64_t>() < EnumCount<E>())
            return static_cast<E>(v.get<int32_t>());
        return std::nullopt;
    }
    template <class E>
    static std::string EnumShape() {
        std::string names;
        for (std::string_view n : EnumNames<E>::names) names += (names.empty() ? "" : ", ") + std::string(n);
        return "one of " + names;
    }

    // A nested object, read by read(FieldReader&) on its own fields; its mistakes are named
    // "<key>: <field> must be ...".
    template <class Read>
    void Object(const char* key, Read read) {
        const nlohmann::json* v = Find(key);
        if (!v) return;
        if (!v->is_object()) return Fail(key, "an object");
        std::string why;
        FieldReader inner(*v, &why);
        read(inner);
        if (!inner.Ok()) Require(false, std::string(key) + ": " + why);
    }

    // A list whose elements read(element, value) turns into values; false from it fails the
    // whole list. The list is only replaced once every element has been read.
    template <class T, class Read>
    void List(const char* key, std::vector<T>& out, const char* shape, Read read) {
        const nlohmann::json* v = Find(key);
        if (!v) return;
        if (!v->is_array()) return Fail(key, shape);
        std::vector<T> values;
        values.reserve(v->size());
        for (const auto& e : *v) {
            T value{};
            if (!read(e, value)) return Fail(key, shape);
            values.push_back(std::move(value));
        }
        out = std::move(values);
    }

    // A rule the values together must keep.
    void Require(bool holds, const std::string& why);

    // For readers of a caller's own types: the field, or null when it is missing or reading
    // has already failed.
    const nlohmann::json* Find(const char* key) const;
    void Fail(const char* key, const std::string& shape);

private:
    const nlohmann::json& fields;
    std::string* error;
    bool ok = true;
};

}  // namespace brv
