/*
 * Replays a finished path and judges each tile by the rules that applied when it was chosen.
 * CheckGrownPath walks from the second tile on, keeps its own index of the last tile of each
 * class, and takes one branch per tile: sequence member, tile after a sequence, treasure room,
 * follow-up, or ordinary choice. Limits are compared with the total of the tile before, because
 * the decision was made from there. The records must be in growth order and unbroken, since
 * spacing is measured in indexes.
 */
#pragma once
// Checks over a grown path (each tile attached to the one before): every tile against the
// unlock table, the spacing recomputed from the path's own history, the levels, treasure
// room spacing, multi-tile follow-ups and the order of path sequences.
#include "dungeon/PathRuleTest.h"

#include <algorithm>
#include <array>
#include <map>
#include <set>

namespace brv::testing {

// CheckGrownPath only adds to these numbers and never clears them, so one object can gather
// several paths; firstTile then keeps the value found first.
struct PathStats {
    std::map<TC, int> classes;
    int sequencesLaid = 0;      // complete ones
    int treasureRooms = 0;
    int fastTurns = 0;          // turns offered by a burst
    int clustered = 0;          // hazards that only the fast obstacle window allowed
    int multiTiles = 0;
    int firstTile[int(GC::GeneralTileClassCount)] = {};  // TotalTiles of the first of each class
};

// ASSERTs need a function without a result, hence the out parameter.
inline void CheckGrownPath(const PathRuleManager& rules, const VisualizationCatalog& catalog,
                           const std::vector<GrownTile>& path, PathStats& stats) {
    auto general = [](TC c) { return PathTile::GeneralClassificationForClassification(c); };
    auto isHazard = [](TC c) { return c == TC::Trap || c == TC::Obstacle || c == TC::Critter; };
    auto unlock = [&](GC k) {
        auto it = rules.TilesUntilTileClasses.find(k);
        return it == rules.TilesUntilTileClasses.end() ? 0 : it->second;
    };
    auto fastObstacleMode = [&](int32_t t) {
        return rules.FastObstacleModeEnabled && t > rules.TilesUntilFastObstacle;
    };
    // Turn spacing grows by one for each 25 tiles past the start of the fast mode: 60 tiles past
    // it gives 60 / 25 + 5 = 7.
    auto turnSpacing = [&](int32_t t) {
        return fastObstacleMode(t) ? (t - rules.TilesUntilFastObstacle) / 25 + 5 : 5;
    };
    // Index of the last tile of each general class; the first tile counts as all of them.
    std::array<int, 10> last{};
    int lastTreasure = -1;
    size_t sequenceStart = 0;
    const PathSequence* sequence = nullptr;

    for (size_t i = 1; i < path.size(); ++i) {
        const GrownTile& g = path[i];
        const GrownTile& a = path[i - 1];
        const int32_t t = a.total;
        const VisualizationTemplate* attachViz = catalog.Find(a.viz);
        const VisualizationTemplate* viz = catalog.Find(g.viz);
        const GC k = general(g.cls);
        ASSERT_NE(viz, nullptr) << "tile " << g.total;
        ASSERT_NE(attachViz, nullptr) << "tile " << a.total;
        ASSERT_EQ(g.total, t + 1);
        // Levels are numbered downwards, with High as the smallest value and Low as the largest.
        ASSERT_GE(int(g.altitude), int(LA::High)) << "above the top at tile " << g.total;
        ASSERT_LE(int(g.altitude), int(LA::Low)) << "below the bottom at tile " << g.total;
        // Measured from the attach tile at i - 1, not from the new tile, so the result is 0 when
        // the attach tile itself has class c.
        auto since = [&](GC c) { return int(i - 1) - last[size_t(c)]; };
        const std::string where = "tile " + std::to_string(g.total) + " " + std::string(EnumName(g.cls));

        // Sequences: members hold the tracker from the moment they are made.
        if (g.tracker && g.tracker != a.tracker) {
            const PathSequenceTracker* tracker = g.tracker->GetComponent<PathSequenceTracker>();
            ASSERT_NE(tracker, nullptr);
            // The start conditions below are tested on the attach tile, because the sequence was
            // chosen there; the new tile is already position 0.
            sequence = tracker->trackedSequence;
            sequenceStart = i;
            ASSERT_NE(sequence, nullptr);
            EXPECT_FALSE(sequence->disabled || sequence->TutorialSequence) << where;
            EXPECT_EQ(attachViz->VizClass, TC::Straight) << where;
            EXPECT_GT(t, rules.WeightingEndTile) << where;
            EXPECT_FALSE(sequence->IsDisallowedAt(a.altitude)) << where;
            EXPECT_EQ(g.tracker->Parent(), &a.tile->Object()) << where;
        }
        if (g.tracker) {
            const size_t position = i - sequenceStart;
            ASSERT_LT(position, sequence->TileSequence.size()) << where;
            EXPECT_EQ(viz, sequence->TileSequence[position]) << where << " at " << position;
            EXPECT_EQ(g.cls, viz->VizClass) << where;
            if (position + 1 == sequence->TileSequence.size()) ++stats.sequencesLaid;
        } else if (a.tracker) {
            // The tile whose request found the sequence used up.
            EXPECT_EQ(i - sequenceStart, sequence->TileSequence.size()) << "sequence cut short before " << where;
            EXPECT_EQ(g.cls, TC::Straight) << where;
        } else if (g.cls == TC::Treasure) {
            EXPECT_TRUE(attachViz->CanPrecedeTreasureRoom) << where;
            EXPECT_EQ(g.tile->TileOrientation, a.tile->TileOrientation) << where;
            // Before the first room the minimum counts from zero; after one it counts from that
            // room's total. With a minimum of 75 and a room at 80, the next needs t of at least
            // 155.
            EXPECT_GE(t, rules.MinTilesBetweenTreasureRooms + (lastTreasure < 0 ? 0 : path[size_t(lastTreasure)].total))
                << where;
            lastTreasure = int(i);
            ++stats.treasureRooms;
        } else if (!attachViz->VisualizationsMustFollow.empty()) {
            EXPECT_EQ(g.cls, TC::MultiTile) << where;
            const auto& follow = attachViz->VisualizationsMustFollow;
            EXPECT_NE(std::find(follow.begin(), follow.end(), g.viz), follow.end()) << where;
            ++stats.multiTiles;
        } else {
            EXPECT_EQ(viz->VizClass, g.cls) << where;
            // Uses the rule state recorded before the decision, as the decision itself may change
            // it. The modifier shortens the turn spacing: with a spacing of 5 and a modifier of 3,
            // two tiles since the last turn are enough.
            const bool burst = g.fastTurnBefore && unlock(GC::Turn) < t &&
                               (a.cls == TC::Straight || general(a.cls) == GC::Turn) &&
                               since(GC::Turn) >= turnSpacing(t) - g.fastTurnModBefore && since(GC::SpecialTurn) > 1;
            if (burst) {
                EXPECT_EQ(k, GC::Turn) << "a burst offers only turns: " << where;
                ++stats.fastTurns;
            } else if (g.cls != TC::Straight) {
                EXPECT_LT(unlock(k), t) << "locked: " << where;
                EXPECT_TRUE(k >= GC::Turn && k <= GC::SpecialTurn) << where;
                bool spaced = true;
                for (int c = 2; c <= 9; ++c) {
                    // Turn after turn follows the growing spacing and not the table; the other
                    // pairs use the table, with the earlier class first.
                    const int32_t need = (GC(c) == GC::Turn && k == GC::Turn) ? turnSpacing(t) : rules.Spacing(GC(c), k);
                    spaced = spaced && since(GC(c)) >= need;
                }
                // Inside an open window a hazard tile may be followed at once by another hazard or
                // a level change, whatever the spacing says.
                const bool mayCluster = fastObstacleMode(t) && g.canFastObstacleBefore && isHazard(a.cls) &&
                                        (k == GC::Trap || k == GC::Obstacle || k == GC::LevelChange || k == GC::Critter);
                EXPECT_TRUE(spaced || mayCluster) << "too close: " << where;
                if (!spaced) ++stats.clustered;
            }
        }
        // Stairs never lead off the levels.
        EXPECT_FALSE(g.cls == TC::LevelChangeDown && g.altitude == LA::Low) << where;
        EXPECT_FALSE(g.cls == TC::LevelChangeUp && g.altitude == LA::High) << where;

        // The index moves before the counters are compared, so a tile's own class must read 0.
        // Tiles of class None leave the indexes as they are.
        if (k != GC::None) last[size_t(k)] = int(i);
        for (int c = 1; c <= 9; ++c)
            EXPECT_EQ(g.tile->Spec.TilesSinceClass.at(GC(c)), int(i) - last[size_t(c)]) << where << " class " << c;
        ++stats.classes[g.cls];
        // Zero stands for a class not met yet. The path's first tile is not counted, as the loop
        // starts at index 1.
        if (stats.firstTile[size_t(k)] == 0) stats.firstTile[size_t(k)] = g.total;
    }
}

}  // namespace brv::testing
