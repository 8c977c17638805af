/*
 * Checks and converts the fields of one JSON object, turning each problem into an exception that
 * names the field's path. Lookups go through one function that records the key, and the final
 * check compares the object's keys with that record. Callers therefore read everything they know,
 * including optional fields, before asking for the final check.
 */
#include "engine/audio/synth/RecipeFields.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include <nlohmann/json.hpp>

namespace brv::synth {
namespace {

// Shortens a value for a message to at most 40 characters. Non-finite numbers are handled first
// because the JSON library would print them as null.
std::string Describe(const nlohmann::json& value) {
    if (value.is_number_float() && !std::isfinite(value.get<double>())) return "a non-finite number";
    std::string text = value.dump();
    if (text.size() > 40) text = text.substr(0, 37) + "...";
    return text;
}

// A stream prints 16 as "16", where std::to_string would give "16.000000".
std::string FormatNumber(double v) {
    std::ostringstream out;
    out << v;
    return out.str();
}

}  // namespace

// Keeps a reference to the object, which must outlive this reader. The body says this->where
// because the parameter of that name has already been moved from.
RecipeFields::RecipeFields(const nlohmann::json& object, std::string where)
    : object(object), where(std::move(where)) {
    if (!object.is_object())
        throw RecipeError((this->where.empty() ? std::string("recipe") : this->where) +
                          " must be an object, got " + Describe(object));
}

std::string RecipeFields::PathOf(std::string_view key) const {
    return where.empty() ? std::string(key) : where + "." + std::string(key);
}

// Does not mark the field as read, so a key that is only tested here is still refused by Done.
bool RecipeFields::Has(std::string_view key) const { return object.contains(key); }

// A field holding null counts as present, so the typed readers reject it instead of using their
// fallback.
const nlohmann::json* RecipeFields::Find(std::string_view key) {
    auto it = object.find(key);
    if (it == object.end()) return nullptr;
    read.emplace_back(key);
    return &*it;
}

const nlohmann::json& RecipeFields::Require(std::string_view key) {
    const nlohmann::json* value = Find(key);
    if (!value) Fail(key, "is missing");
    return *value;
}

// Both bounds are allowed values. The finite test must precede the range test, because NaN
// compares false with both bounds and would slip through.
double NumberValue(const nlohmann::json& value, const std::string& path, double min, double max) {
    if (!value.is_number()) throw RecipeError(path + " must be a number, got " + Describe(value));
    const double v = value.get<double>();
    if (!std::isfinite(v)) throw RecipeError(path + " must be a finite number, got " + Describe(value));
    if (v < min || v > max)
        throw RecipeError(path + " must be between " + FormatNumber(min) + " and " + FormatNumber(max) +
                          ", got " + FormatNumber(v));
    return v;
}

double RecipeFields::Number(std::string_view key, double min, double max) {
    return NumberValue(Require(key), PathOf(key), min, max);
}

// The fallback is returned as it is, without a range check.
double RecipeFields::Number(std::string_view key, double min, double max, double fallback) {
    const nlohmann::json* value = Find(key);
    return value ? NumberValue(*value, PathOf(key), min, max) : fallback;
}

// Reads through a double, so 4.0 is accepted as 4 while 4.5 is refused.
long long RecipeFields::Integer(std::string_view key, long long min, long long max, long long fallback) {
    const nlohmann::json* value = Find(key);
    if (!value) return fallback;
    const double v = NumberValue(*value, PathOf(key), double(min), double(max));
    if (v != std::floor(v)) Fail(key, "must be a whole number, got " + Describe(*value));
    return (long long)v;
}

bool RecipeFields::Bool(std::string_view key, bool fallback) {
    const nlohmann::json* value = Find(key);
    if (!value) return fallback;
    if (!value->is_boolean()) Fail(key, "must be true or false, got " + Describe(*value));
    return value->get<bool>();
}

std::string RecipeFields::Text(std::string_view key) {
    const nlohmann::json& value = Require(key);
    if (!value.is_string()) Fail(key, "must be text, got " + Describe(value));
    return value.get<std::string>();
}

std::string RecipeFields::Text(std::string_view key, std::string_view fallback) {
    if (!Has(key)) return std::string(fallback);
    return Text(key);
}

// A negative fallback makes the field required. The result is a position in choices, so callers
// depend on the order of that list.
int RecipeFields::Choice(std::string_view key, const std::vector<std::string_view>& choices, int fallback) {
    if (!Has(key)) {
        if (fallback < 0) Fail(key, "is missing");
        return fallback;
    }
    const std::string text = Text(key);
    for (size_t i = 0; i < choices.size(); ++i)
        if (choices[i] == text) return int(i);
    std::string list;
    for (std::string_view c : choices) list += (list.empty() ? "" : ", ") + std::string(c);
    Fail(key, "'" + text + "' is not one of: " + list);
}

const nlohmann::json* RecipeFields::Array(std::string_view key, bool required) {
    const nlohmann::json* value = required ? &Require(key) : Find(key);
    if (value && !value->is_array()) Fail(key, "must be a list, got " + Describe(*value));
    return value;
}

const nlohmann::json* RecipeFields::Object(std::string_view key, bool required) {
    const nlohmann::json* value = required ? &Require(key) : Find(key);
    if (value && !value->is_object()) Fail(key, "must be an object, got " + Describe(*value));
    return value;
}

// Call it after the last read. It looks only at this object's own keys; a nested object needs its
// own reader and its own call.
void RecipeFields::Done() const {
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (it.key() == "comment") continue;
        if (std::find(read.begin(), read.end(), it.key()) == read.end()) Fail(it.key(), "is not a known field");
    }
}

// Joins path and problem into one sentence, such as "drums.kick.pattern must have 1 to 64 steps",
// so problems are worded to follow a name.
void RecipeFields::Fail(std::string_view key, std::string_view problem) const {
    throw RecipeError(PathOf(key) + " " + std::string(problem));
}

}  // namespace brv::synth
