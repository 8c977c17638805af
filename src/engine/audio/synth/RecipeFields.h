#pragma once
// Strict reading of one JSON object of a sound recipe. Every field read is remembered, so
// Done() can refuse fields nobody asked for: a typo in the data is an error, not silence.
// Problems are thrown as RecipeError carrying the path of the field ("parts[2].duration").
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace brv::synth {

struct RecipeError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class RecipeFields {
public:
    // `where` names the object in messages; empty for the recipe itself.
    RecipeFields(const nlohmann::json& object, std::string where);

    const std::string& Where() const { return where; }
    // Path of a field of this object, for messages and for naming child objects.
    std::string PathOf(std::string_view key) const;

    bool Has(std::string_view key) const;
    // The field, or nullptr when absent; marks it as read.
    const nlohmann::json* Find(std::string_view key);

    // Finite number within [min, max]; the first form requires the field.
    double Number(std::string_view key, double min, double max);
    double Number(std::string_view key, double min, double max, double fallback);
    // Whole number within [min, max].
    long long Integer(std::string_view key, long long min, long long max, long long fallback);
    bool Bool(std::string_view key, bool fallback);
    std::string Text(std::string_view key);
    std::string Text(std::string_view key, std::string_view fallback);
    // One of `choices`; returns its index.
    int Choice(std::string_view key, const std::vector<std::string_view>& choices, int fallback);
    // Arrays and objects, checked for their kind; nullptr when absent.
    const nlohmann::json* Array(std::string_view key, bool required);
    const nlohmann::json* Object(std::string_view key, bool required);

    // Refuses every field that was not read ("comment" is always allowed).
    void Done() const;

    [[noreturn]] void Fail(std::string_view key, std::string_view problem) const;

private:
    const nlohmann::json& Require(std::string_view key);

    const nlohmann::json& object;
    std::string where;
    std::vector<std::string> read;
};

// A finite number from a JSON value; throws naming `path` otherwise.
double NumberValue(const nlohmann::json& value, const std::string& path, double min, double max);

}  // namespace brv::synth
