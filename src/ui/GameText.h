#pragma once
// Every text the player reads, by key, from the scene data: a translation is another data file.
// The table belongs to the one GameText object of the scene; Get works without one (it answers
// with the key), so screens built alone in tests still show something readable.
#include "engine/scene/Component.h"

#include <string>
#include <string_view>

namespace brv {

class GameText : public Component {
public:
    // The text for key; the key itself, with one warning per key, when the table has none.
    static const std::string& Get(std::string_view key);
    static bool Has(std::string_view key);
    // Replaces the whole table (the scene's GameText does this as it is read).
    static void SetTable(const nlohmann::json& texts);
    static void ClearTable();

    bool Configure(const nlohmann::json& fields, std::string* error) override;
};

}  // namespace brv
