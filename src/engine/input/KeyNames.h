#pragma once
// The key names the engine hands the game: the window gives no others, so a script that names
// any other key would press nothing.
#include <string>
#include <string_view>

namespace brv {

bool IsKeyName(std::string_view name);
// The known name that `name` misspells only in letter case ("space" -> "Space"); empty if none.
std::string KeyNameIgnoringCase(std::string_view name);

}  // namespace brv
