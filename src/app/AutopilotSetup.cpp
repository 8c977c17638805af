/*
 * Builds the autopilot or the attract mode from the parsed command line and lets it add its events
 * through the engine's input hook. The hook captures this object, so the destructor clears it, and
 * the engine has to outlive the setup. KeepState and TakeState carry the autopilot's state between
 * sessions in a file of the data folder, which is deleted as soon as it is read.
 */
#include "app/AutopilotSetup.h"

#include "engine/app/Engine.h"
#include "engine/io/DataFolder.h"
#include "progression/SaveGameState.h"
#include "run/AttractMode.h"

#include <nlohmann/json.hpp>

namespace brv {

Autopilot::Options AutopilotOptionsFrom(const CommandLine& cl, uint64_t seed) {
    Autopilot::Options options;
    options.seed = seed;
    // A named skill replaces the whole skill, so it comes before the single figures: poor with a
    // reaction of 0.1 keeps poor's other values.
    if (cl.autopilotSkill)
        if (auto named = AutopilotSkill::Named(*cl.autopilotSkill)) options.skill = *named;
    if (cl.autopilotReaction) options.skill.reaction = float(*cl.autopilotReaction);
    if (cl.autopilotError) options.skill.errorRate = float(*cl.autopilotError);
    if (cl.autopilotTouch) options.style = GestureEmitter::Style::Touch;
    return options;
}

AutopilotSetup::AutopilotSetup(Engine& e, const CommandLine& cl, uint64_t seed) : engine(e) {
    if (cl.autopilot) {
        autopilot = std::make_unique<Autopilot>(engine.GetScene(), AutopilotOptionsFrom(cl, seed));
        engine.inputHook = [this](double now, std::vector<InputEvent>& events) { autopilot->Feed(now, events); };
    } else if (!cl.headless && !cl.testScene) {
        // The demonstrations play well but not flawlessly.
        Autopilot::Options options = AutopilotOptionsFrom(cl, seed);
        options.skill = *AutopilotSkill::Named("good");
        attract = std::make_unique<AttractMode>(engine.GetScene(), options);
        engine.inputHook = [this](double now, std::vector<InputEvent>& events) { attract->Feed(now, events); };
    }
}

AutopilotSetup::~AutopilotSetup() { engine.inputHook = nullptr; }

nlohmann::json AutopilotSetup::Status() const { return autopilot ? autopilot->Status() : nlohmann::json(); }

void AutopilotSetup::KeepState(const std::string& dataDir, double now) const {
    if (!autopilot || dataDir.empty()) return;
    DataFolder folder(dataDir);
    // Only beside a snapshot: without one the next session starts a run of its own.
    if (!folder.Exists(SaveGameState::FileName)) return;
    folder.Write(StateFileName, autopilot->SaveState(now).dump());
}

bool AutopilotSetup::TakeState(const std::string& dataDir, std::string* error) {
    if (dataDir.empty()) return true;
    DataFolder folder(dataDir);
    if (!folder.Exists(StateFileName)) return true;
    const std::optional<std::string> text = folder.ReadAll(StateFileName);
    // Deleted before it is parsed, so a damaged state fails one start and not every later one.
    folder.Delete(StateFileName);
    if (!autopilot || !text) return true;
    // With exceptions off, bad JSON comes back as a discarded value.
    const nlohmann::json saved = nlohmann::json::parse(*text, nullptr, false);
    if (saved.is_discarded()) {
        if (error) *error = std::string(StateFileName) + " is not JSON";
        return false;
    }
    return autopilot->RestoreState(saved, error);
}

}  // namespace brv
