/*
 * Holds the list of actions with their default, current and fixed inputs, and answers whether an
 * action is pressed or held by asking Input about each of its names. Changes by the player and
 * stored settings both go through Bind, so they meet the same checks. Actions have to be defined
 * before Load, which looks up settings only for those in the list.
 */
#include "engine/input/ActionMap.h"

#include "engine/input/Input.h"
#include "engine/input/KeyNames.h"
#include "engine/input/PadInput.h"
#include "engine/io/SettingsStore.h"

#include <algorithm>

namespace brv {
namespace {
// Pad names are turned away from key slots explicitly, and pad slots take buttons only.
bool FitsSlot(int slot, std::string_view input) {
    if (ActionMap::IsKeySlot(slot)) return IsKeyName(input) && !IsPadKeyName(input);
    return IsPadButtonName(input);
}

// Empty parts are kept because position is the slot number: "W,,PadA," gives "W", "", "PadA" and
// "". Empty text gives one empty part.
std::vector<std::string> SplitBindingSlots(const std::string& text) {
    std::vector<std::string> parts(1);
    for (const char c : text) {
        if (c == ',') parts.emplace_back();
        else parts.back() += c;
    }
    return parts;
}
}  // namespace

// The defaults are copied into the current bindings, so an action works before anything is loaded.
void ActionMap::Define(std::string name, Slots defaults, std::vector<std::string> fixed) {
    actions.push_back({std::move(name), defaults, defaults, std::move(fixed)});
}

const ActionMap::Action* ActionMap::Find(std::string_view action) const {
    for (const Action& a : actions)
        if (a.name == action) return &a;
    return nullptr;
}

ActionMap::Action* ActionMap::FindMutable(std::string_view action) {
    // The cast is sound because this method is not const, so the list it searches is not either.
    return const_cast<Action*>(std::as_const(*this).Find(action));
}

// An unknown action counts as not pressed. Empty slots are skipped, and fixed inputs count just
// like bound ones.
bool ActionMap::Pressed(const Input& input, std::string_view action) const {
    const Action* a = Find(action);
    if (!a) return false;
    for (const std::string& k : a->bound)
        if (!k.empty() && input.GetKeyDown(k)) return true;
    return std::any_of(a->fixed.begin(), a->fixed.end(), [&](const std::string& k) { return input.GetKeyDown(k); });
}

bool ActionMap::Held(const Input& input, std::string_view action) const {
    const Action* a = Find(action);
    if (!a) return false;
    for (const std::string& k : a->bound)
        if (!k.empty() && input.GetKey(k)) return true;
    return std::any_of(a->fixed.begin(), a->fixed.end(), [&](const std::string& k) { return input.GetKey(k); });
}

// Fixed inputs are searched too, which is what stops Bind from giving them to another action.
// Empty input returns early, since it would otherwise match an empty slot.
std::string ActionMap::ActionUsing(std::string_view input) const {
    if (input.empty()) return {};
    for (const Action& a : actions) {
        if (std::find(a.bound.begin(), a.bound.end(), input) != a.bound.end()) return a.name;
        if (std::find(a.fixed.begin(), a.fixed.end(), input) != a.fixed.end()) return a.name;
    }
    return {};
}

bool ActionMap::IsReserved(std::string_view input) { return input == "F3" || input == "F11"; }

// The checks run from the slot to the input, and the first failure is returned with the bindings
// untouched.
ActionMap::Outcome ActionMap::Bind(std::string_view action, int slot, std::string_view input) {
    Action* a = FindMutable(action);
    if (!a || slot < 0 || slot >= kSlots) return {BindResult::Unknown, {}};
    if (!FitsSlot(slot, input)) return {BindResult::WrongKind, {}};
    if (IsReserved(input)) return {BindResult::Reserved, {}};
    // Binding a slot to what it already holds succeeds; this has to come before the search below,
    // which would report the action as conflicting with itself.
    if (a->bound[size_t(slot)] == input) return {BindResult::Bound, {}};
    if (std::string user = ActionUsing(input); !user.empty()) return {BindResult::Conflict, user};
    a->bound[size_t(slot)] = std::string(input);
    return {BindResult::Bound, {}};
}

void ActionMap::Clear(std::string_view action, int slot) {
    if (Action* a = FindMutable(action); a && slot >= 0 && slot < kSlots) a->bound[size_t(slot)].clear();
}

void ActionMap::RestoreDefaults() {
    for (Action& a : actions) a.bound = a.defaults;
}

bool ActionMap::IsDefault() const {
    return std::all_of(actions.begin(), actions.end(), [](const Action& a) { return a.bound == a.defaults; });
}

// Starts from the defaults, so actions without a stored entry end up with them whatever was bound
// before.
void ActionMap::Load(const SettingsStore& settings) {
    RestoreDefaults();
    // First empty every stored action, so an input moved from one action to another is free
    // for the one it moved to whatever the order.
    std::vector<std::pair<Action*, std::vector<std::string>>> stored;
    for (Action& a : actions) {
        const std::string key = std::string(kSettingsPrefix) + a.name;
        if (!settings.HasKey(key)) continue;
        stored.emplace_back(&a, SplitBindingSlots(settings.GetString(key)));
        // An action with an entry loses its defaults in all slots, so a slot the player cleared
        // stays empty.
        a.bound = {};
    }
    // Refusals from Bind are ignored and leave the slot empty, for instance when a stored input is
    // now the default of an action that has no entry. Parts beyond the last slot are dropped.
    for (auto& [a, parts] : stored)
        for (int slot = 0; slot < kSlots && slot < int(parts.size()); ++slot)
            if (!parts[size_t(slot)].empty()) Bind(a->name, slot, parts[size_t(slot)]);
}

void ActionMap::Save(SettingsStore& settings) const {
    for (const Action& a : actions) {
        const std::string key = std::string(kSettingsPrefix) + a.name;
        if (a.bound == a.defaults) {
            // Defaults are not written down, so a later build's new defaults reach the player.
            if (settings.HasKey(key)) settings.DeleteKey(key);
            continue;
        }
        std::string joined;
        // Empty slots still get their comma, so an action with every slot cleared is stored as
        // ",,," and loads as cleared, not as default.
        for (int slot = 0; slot < kSlots; ++slot) joined += (slot ? "," : "") + a.bound[size_t(slot)];
        settings.SetString(key, joined);
    }
}

}  // namespace brv
