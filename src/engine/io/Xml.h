#pragma once
// Plain records as XML, one child element per field: <speed>7.5</speed>.
// Floats are written in the shortest form that reads back to the same bits; reading
// tolerates surrounding whitespace and refuses anything else that is not a number.
#include <cstdint>
#include <optional>
#include <pugixml.hpp>
#include <string>
#include <string_view>

namespace brv::xml {

std::string FormatFloat(float value);
std::string FormatDouble(double value);

// Each fills `out` only on success. Whitespace (space, tab, CR, LF) around the text is
// ignored, and a leading '+' is allowed on numbers; nothing else may follow.
bool ParseFloat(std::string_view text, float& out);
bool ParseDouble(std::string_view text, double& out);
bool ParseInt32(std::string_view text, std::int32_t& out);
bool ParseInt64(std::string_view text, std::int64_t& out);
// "true"/"false", also "1"/"0".
bool ParseBool(std::string_view text, bool& out);

// Appends <name>value</name> to parent and returns the new element.
pugi::xml_node AddField(pugi::xml_node parent, const char* name, std::int32_t value);
pugi::xml_node AddField(pugi::xml_node parent, const char* name, std::int64_t value);
pugi::xml_node AddField(pugi::xml_node parent, const char* name, float value);
pugi::xml_node AddField(pugi::xml_node parent, const char* name, double value);
pugi::xml_node AddField(pugi::xml_node parent, const char* name, bool value);
pugi::xml_node AddField(pugi::xml_node parent, const char* name, std::string_view value);
// Without this a string literal would pick the bool overload.
pugi::xml_node AddField(pugi::xml_node parent, const char* name, const char* value);

// Reads the first child element called name; false (out untouched) when it is missing
// or does not parse. Strings are taken exactly, whitespace included.
bool ReadField(pugi::xml_node parent, const char* name, std::int32_t& out);
bool ReadField(pugi::xml_node parent, const char* name, std::int64_t& out);
bool ReadField(pugi::xml_node parent, const char* name, float& out);
bool ReadField(pugi::xml_node parent, const char* name, double& out);
bool ReadField(pugi::xml_node parent, const char* name, bool& out);
bool ReadField(pugi::xml_node parent, const char* name, std::string& out);

// UTF-8 text with an XML declaration and two-space indentation.
std::string ToString(const pugi::xml_document& document);

struct ParsedXml {
    std::optional<pugi::xml_document> document;  // empty when parsing failed
    std::string error;                           // what went wrong and at which byte
    explicit operator bool() const { return document.has_value(); }
};
// Parses text; whitespace-only field text survives, so strings read back as written.
ParsedXml Parse(std::string_view text);

}  // namespace brv::xml
