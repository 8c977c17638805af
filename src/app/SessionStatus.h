#pragma once
// The `--status` line's figures: the game's state as it stands (the desktop prints it at the
// end of a session, the web page reads it whenever it likes).
#include <cstdint>
#include <nlohmann/json.hpp>

namespace brv {

class Engine;
class GameModule;

// The interface must have been laid out for the screen's size (`screen` names its top screen).
nlohmann::json SessionStatus(Engine& engine, GameModule& module, uint64_t seed);

}  // namespace brv
