#pragma once
// Which keys and pad buttons do what: each action has two key slots and two pad-button slots,
// kept in the settings store. One input serves one action only, so a new binding that another
// action (or another slot of the same one) already uses is refused, naming that action.
// Fixed bindings (the pad's stick) belong to an action too but are not the player's to change.
#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace brv {

class Input;
class SettingsStore;

class ActionMap {
public:
    static constexpr int kKeySlots = 2;
    static constexpr int kPadSlots = 2;
    static constexpr int kSlots = kKeySlots + kPadSlots;  // keys first, then pad buttons
    using Slots = std::array<std::string, kSlots>;         // an empty slot binds nothing
    // Stored as "<prefix><action>" = the slots joined by commas.
    static constexpr std::string_view kSettingsPrefix = "Controls.";

    struct Action {
        std::string name;
        Slots defaults, bound;
        std::vector<std::string> fixed;
    };

    enum class BindResult { Bound, Conflict, WrongKind, Reserved, Unknown };
    struct Outcome {
        BindResult result = BindResult::Unknown;
        std::string usedBy;  // the action already using the input, for a Conflict
    };

    void Define(std::string name, Slots defaults, std::vector<std::string> fixed = {});
    const std::vector<Action>& Actions() const { return actions; }
    const Action* Find(std::string_view action) const;

    // Whether one of the action's inputs went down this frame / is held.
    bool Pressed(const Input& input, std::string_view action) const;
    bool Held(const Input& input, std::string_view action) const;
    // The action the input is bound to, or empty.
    std::string ActionUsing(std::string_view input) const;
    static bool IsKeySlot(int slot) { return slot >= 0 && slot < kKeySlots; }
    // Keys the window keeps for itself; they never reach the game.
    static bool IsReserved(std::string_view input);

    Outcome Bind(std::string_view action, int slot, std::string_view input);
    void Clear(std::string_view action, int slot);
    void RestoreDefaults();
    bool IsDefault() const;

    // Reads what was stored; a missing action keeps its defaults, and a stored input that is
    // unknown, of the wrong kind or already taken is left out rather than trusted.
    void Load(const SettingsStore& settings);
    void Save(SettingsStore& settings) const;

private:
    Action* FindMutable(std::string_view action);
    std::vector<Action> actions;
};

}  // namespace brv
