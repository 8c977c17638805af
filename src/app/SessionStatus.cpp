#include "app/SessionStatus.h"

#include "engine/app/Engine.h"
#include "engine/app/GameModule.h"
#include "engine/time/GameTime.h"

namespace brv {

nlohmann::json SessionStatus(Engine& engine, GameModule& module, uint64_t seed) {
    const GameTime& time = engine.GetScene().Time();
    // Every key is always there; a part of the game that is not running keeps its starting value.
    nlohmann::json status = {{"game_mode", "None"}, {"knight_mode", "Hold"}, {"lane", 0},
                             {"distance", 0.0},     {"speed", 0.0},         {"height", 0.0},
                             {"score", 0},          {"loot", 0},            {"multiplier", 1},
                             {"tiles_entered", 0},  {"death_type", "None"}};
    status.update(module.Status());
    status["screen"] = engine.Ui().TopScreen();
    status["game_time"] = time.Time();
    status["frames"] = time.FrameCount();
    status["seed"] = seed;
    return status;
}

}  // namespace brv
