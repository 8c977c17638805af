#pragma once
// The developer's purchases and choices at start-up (--buy, --buy-potion, --wear-outfit, ...),
// each made through the same manager operation the store screens call, in command-line order.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace brv {

// (option without its dashes, value), e.g. ("buy-potion", "Valor").
using StoreAction = std::pair<std::string, std::string>;

// True for the options this file handles; `needs` then says what their value names.
bool IsStoreActionOption(std::string_view option, std::string* needs = nullptr);

// Applies each action in order; false at the first one refused, `error` naming it and why, so a
// scripted check never runs on the wrong loadout.
bool ApplyStoreActions(const std::vector<StoreAction>& actions, std::string* error);

}  // namespace brv
