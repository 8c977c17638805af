#pragma once
// Checked reading of authored fields from a JSON object: a missing key keeps the default, a
// wrong type is an authoring mistake to report, not something to guess around. The first
// mistake stops the reading and leaves "<key> must be <shape>" in the error text.
#include "core/AuthoredCurve.h"

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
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
    void Ints(const char* key, std::vector<int32_t>& out);
    // Keys are [time, value] or [time, value, in, out]; some curves must have at least one.
    void Curve(const char* key, AuthoredCurve& out, bool mayBeEmpty = true);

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
    void Fail(const char* key, const char* shape);

private:
    const nlohmann::json& fields;
    std::string* error;
    bool ok = true;
};

}  // namespace brv
