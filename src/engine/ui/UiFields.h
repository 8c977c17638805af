#pragma once
// Readers of the interface's authored fields on top of the checked field reader: pairs of
// numbers, colours, anchors by name, and a refusal of fields nobody reads (typos).
#include <glm/glm.hpp>
#include <initializer_list>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace brv {

class FieldReader;

// [x, y], or a single number for both.
void ReadVec2(FieldReader& reader, const char* key, glm::vec2& out);
// [r, g, b] or [r, g, b, a] from 0 to 1, or "#rrggbb" / "#rrggbbaa".
void ReadColor(FieldReader& reader, const char* key, glm::vec4& out);
// A named choice; `names` lists them in the order of the values.
void ReadChoice(FieldReader& reader, const char* key, int& out, std::initializer_list<const char*> names);

// False with "unknown field 'x'" when `fields` holds a key that is not in `known`.
bool OnlyKnownFields(const nlohmann::json& fields, const std::vector<const char*>& known, std::string* error);

}  // namespace brv
