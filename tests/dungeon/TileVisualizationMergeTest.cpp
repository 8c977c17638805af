// Each authored visualization merges its still parts when made: far fewer draws, the same
// triangles, and nothing beneath a hazard or a moving part merged (smashed and swinging parts
// must keep their own draws).
#include "core/Log.h"
#include "dungeon/TileVisualization.h"
#include "engine/animation/AnimationComponent.h"
#include "engine/physics/Collider.h"
#include "engine/pool/PoolManager.h"
#include "engine/render/ProceduralMeshes.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/Scene.h"
#include "engine/templates/TemplateLibrary.h"
#include "engine/tween/Tween.h"
#include "hazards/AbstractDestroyable.h"
#include "run/BrevarionGame.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brv {
namespace {

// Looks at this one object only; the test climbs the parents itself, because a part also moves or
// breaks with whatever it hangs beneath.
bool TileMergeCaseMovesOrBreaks(const GameObject& o) {
    return o.GetComponent<AbstractDestroyable>() || o.GetComponent<Rigidbody>() || o.GetComponent<Tween>() ||
           o.GetComponent<AnimationComponent>();
}

// Counts the visible parts and their triangles from the object tree, then gathers a render frame
// from the same scene and compares the two.
TEST(TileVisualizationMerge, AuthoredTilesMergeTheirStillPartsOnlyAndDrawTheSameTriangles) {
    Log::SetStderrLevel(LogLevel::Error);
    TemplateLibrary library;
    RegisterEngineComponents(library.Registry());
    RegisterGameComponents(library.Registry());
    std::string error;
    ASSERT_TRUE(library.LoadFolder(std::string(BRV_DATA_DIR) + "/templates", &error)) << error;
    // The hazard flag only lifts the limit on the number of draws; the other checks run for every
    // case.
    struct Case {
        const char* name;
        bool hazard;
    };
    const Case cases[] = {{"dungeon_straight_01_prefab", false},
                          {"dungeon_tjunction_01_prefab", false},
                          {"dungeon_treasure_room_01_prefab", false},
                          {"CONST_dungeon_straight_pendulum_01", true},
                          {"CONST_dungeon_straight_portcullis_01", true},
                          {"dungeon_obstacle_block_prefab", true},
                          {"dungeon_critter_gork_prefab", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh scene for each case, so the gathered frame holds the draws of this one
        // visualization.
        Scene scene;
        scene.SetTemplates(&library);
        GameObject* root = library.Instantiate(scene, std::string("Prefabs/Dungeons/Terrain/") + c.name, nullptr, &error);
        ASSERT_NE(root, nullptr) << error;
        const TileVisualization* viz = root->GetComponent<TileVisualization>();
        ASSERT_NE(viz, nullptr);

        int shown = 0, shownTriangles = 0, wronglyMerged = 0;
        for (const MeshRenderer* r : root->GetComponentsInChildren<MeshRenderer>()) {
            // Hidden parts are left out of both counts, while merged parts stay visible and are
            // counted, so the sum covers everything that should reach the frame.
            if (!r->visible) continue;
            ++shown;
            // Three indices make a triangle: 36 indices count as 12.
            shownTriangles += int(BuildProceduralMesh(r->shape).indices.size() / 3);
            if (!r->merged) continue;
            // Climbs from the merged part up to, but not including, the root, so a component on
            // the root itself is not held against its parts. A part beneath two moving objects
            // counts twice, which does no harm as only zero passes.
            for (const GameObject* o = &r->Object(); o && o != root; o = o->Parent())
                if (TileMergeCaseMovesOrBreaks(*o)) ++wronglyMerged;
        }
        EXPECT_EQ(wronglyMerged, 0);

        RenderFrame frame;
        GatherRenderFrame(scene, frame);
        int drawnTriangles = 0;
        // An item with a mesh brings its own triangle count; one without is a plain shape, counted
        // the same way as above.
        for (const DrawItem& item : frame.items)
            drawnTriangles += item.mesh ? item.mesh->Triangles() : int(BuildProceduralMesh(item.shape).indices.size() / 3);
        // Equality catches both a part lost in the merge and a part drawn twice, once in a batch
        // and once on its own.
        EXPECT_EQ(drawnTriangles, shownTriangles);
        EXPECT_GT(viz->MergedBatches(), 0);
        // A plain tile's dozens of parts come down to a few draws a patch.
        if (!c.hazard) {
            // Multiplying avoids the rounding of a division: with 40 parts shown, 13 draws pass
            // (39 < 40) and 14 fail (42).
            EXPECT_LT(frame.items.size() * 3, size_t(shown)) << frame.items.size() << " of " << shown;
        }
    }
}

// A pooled instance wakes before its children are switched on: the merge waits for them.
TEST(TileVisualizationMerge, AVisualizationFromThePoolIsMergedWhenSpawnedAndStaysMergedWhenReused) {
    Log::SetStderrLevel(LogLevel::Error);
    TemplateLibrary library;
    RegisterEngineComponents(library.Registry());
    RegisterGameComponents(library.Registry());
    std::string error;
    ASSERT_TRUE(library.LoadFolder(std::string(BRV_DATA_DIR) + "/templates", &error)) << error;
    Scene scene;
    scene.SetTemplates(&library);
    GameObject* tile = scene.CreateObject("Tile");
    SpawnPool& pool = scene.Pools().Create("TileVisualizations");
    const std::string path = "Prefabs/Dungeons/Terrain/dungeon_straight_01_prefab";
    GameObject* viz = pool.Spawn(path, tile, glm::vec3(0.0f), glm::quat(1, 0, 0, 0), &error);
    ASSERT_NE(viz, nullptr) << error;
    const TileVisualization* component = viz->GetComponent<TileVisualization>();
    ASSERT_NE(component, nullptr);
    // Kept from the first spawn as the number to compare with after reuse.
    const int batches = component->MergedBatches();
    EXPECT_GT(batches, 0);
    pool.Despawn(viz);
    GameObject* again = pool.Spawn(path, tile, glm::vec3(0.0f), glm::quat(1, 0, 0, 0), &error);
    // Must hold before going on, since the component pointer below was taken from the first spawn
    // and speaks for the reused instance only if both are the same object.
    ASSERT_EQ(again, viz) << "the pool hands the same instance back";
    EXPECT_EQ(component->MergedBatches(), batches);
    RenderFrame frame;
    GatherRenderFrame(scene, frame);
    int merged = 0;
    for (const DrawItem& item : frame.items) merged += item.mesh ? 1 : 0;
    // Each batch has to appear in the frame exactly once; batches left over from the first spawn,
    // or missing after the second, would make the numbers differ.
    EXPECT_EQ(merged, batches);
}

}  // namespace
}  // namespace brv
