#pragma once
// A trap tile's part of the run snapshot: one record per trap of its TrapList, saved, loaded and
// applied by rules chosen from the start of the visualization's name. Other tiles, and trap
// tiles without traps, save nothing and take nothing.
#include "hazards/traps/TrapStates.h"

#include <string_view>
#include <vector>

namespace brv {

class TileVisualization;

enum class TrapSnapshotRule {
    None,
    TweenedParts,    // rams, wall blades, wall presses: each trap's own tween
    BladeDrums,      // blade drums; the moving ones keep their carriage's tween
    PendulumSpikes,  // a pendulum first, spikes after it
    Pendulums,
    Spikes,
    Portcullis,  // the first trap's gate
};

TrapSnapshotRule SnapshotRuleFor(std::string_view visualizationName);
// Blade drums whose carriage is tweened.
bool IsMovingBladeDrums(std::string_view visualizationName);

std::vector<TrapRecord> SaveTrapStates(const TileVisualization& visualization);
// After the tile is rebuilt, before the records are applied: starts the tweens the records
// will set, and keeps a tile whose tweens were running from starting them again.
void LoadTrapStates(TileVisualization& visualization, const std::vector<TrapRecord>& states);
void ApplyTrapStates(TileVisualization& visualization, const std::vector<TrapRecord>& states);

}  // namespace brv
