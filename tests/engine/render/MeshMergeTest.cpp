// A tile's still parts are drawn as one mesh per material and patch; parts that move, see-through
// parts and parts alone in their material stay draws of their own, and nothing is lost.
#include "engine/render/MeshMerge.h"

#include "engine/render/ProceduralMeshes.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/Scene.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brv {
namespace {

// Stands for anything that moves its object (a trap's swing, a tween).
class MeshMergeTestMover : public Component {};

struct MeshMergeTestTile : public Component, public MergedMeshes {};

// Handed to each merge below as its test of stillness. The pointer form of dynamic_cast gives null
// for other kinds, so just the mover, or a kind derived from it, answers false.
bool MeshMergeTestKeepsStill(const Component& c) { return !dynamic_cast<const MeshMergeTestMover*>(&c); }

MeshRenderer* MeshMergeTestPart(Scene& scene, GameObject* parent, const std::string& name, glm::vec3 at,
                                const std::string& material, MeshShape shape = MeshShape::Box) {
    GameObject* o = scene.CreateObject(name, parent);
    o->transform.SetLocalPosition(at);
    MeshRenderer* r = o->AddComponent<MeshRenderer>();
    r->shape = shape;
    r->material.name = material;
    return r;
}

// A batch carries its own mesh; a part drawn alone has a null one and names its shape, which is
// built again here to be counted.
int MeshMergeTestTriangles(const DrawItem& item) {
    return item.mesh ? item.mesh->Triangles() : int(BuildProceduralMesh(item.shape).indices.size() / 3);
}

// Gathers a fresh frame and splits its draws by whether they carry a mesh. Both outputs are added
// to, not reset, so callers pass an empty list and a zero; either may be null.
int MeshMergeTestFrameTriangles(const Scene& scene, std::vector<std::string>* separate = nullptr, int* batches = nullptr) {
    RenderFrame frame;
    GatherRenderFrame(scene, frame);
    int triangles = 0;
    for (const DrawItem& item : frame.items) {
        triangles += MeshMergeTestTriangles(item);
        if (item.mesh && batches) ++*batches;
        if (!item.mesh && separate) separate->push_back(item.material.name);
    }
    return triangles;
}

// Nine parts, each there for one rule of merging: three walls that join, five parts that draw
// alone and one that is hidden. Unmerged they make eight draws; merged they make six, one batch
// and five single ones.
struct MeshMergeTestScene {
    Scene scene;
    GameObject* root = nullptr;
    MeshMergeTestTile* tile = nullptr;
    MeshRenderer* wallB = nullptr;

    MeshMergeTestScene() {
        root = scene.CreateObject("Tile");
        root->transform.SetLocalPosition({40, 0, 60});
        tile = root->AddComponent<MeshMergeTestTile>();
        MeshMergeTestPart(scene, root, "wall a", {-4, 1, 2}, "stone");
        wallB = MeshMergeTestPart(scene, root, "wall b", {4, 1, 2}, "stone", MeshShape::Cylinder);
        // Its texture placement goes into the merged texture coordinates: it still joins the walls.
        MeshMergeTestPart(scene, root, "wall c", {2, 3, 4}, "stone", MeshShape::Wedge)->material.textureScale = {2, 5};
        MeshMergeTestPart(scene, root, "far stone", {2, 1, 24}, "stone");  // the next patch, alone there
        MeshMergeTestPart(scene, root, "floor", {0, 0, 0}, "floor", MeshShape::Plane);  // alone in its material
        // Shares its material name and surroundings with the walls; its alpha of 0.5 is what must
        // keep it out of their batch.
        MeshRenderer* glass = MeshMergeTestPart(scene, root, "glass", {1, 1, 1}, "stone");
        glass->material.color.a = 0.5f;
        MeshRenderer* hidden = MeshMergeTestPart(scene, root, "hidden", {1, 1, 2}, "stone");
        hidden->visible = false;
        GameObject* trap = scene.CreateObject("trap", root);
        // The mover sits on the blades' parent, not on the blades, so a merge that asked just a
        // part's own components would wrongly take both of them in.
        trap->AddComponent<MeshMergeTestMover>();
        MeshMergeTestPart(scene, trap, "blade", {0, 1, 3}, "stone");
        MeshMergeTestPart(scene, trap, "blade 2", {0, 2, 3}, "stone");
    }
};

TEST(MeshMerge, StillPartsSharingAMaterialAndPatchBecomeOneDrawWithTheSameTriangles) {
    MeshMergeTestScene t;
    // Counted before the merge as the reference: a part lost, or drawn both in the batch and
    // alone, would change the sum.
    const int before = MeshMergeTestFrameTriangles(t.scene);
    t.tile->MergeStillMeshes(*t.root, MeshMergeTestKeepsStill);
    EXPECT_EQ(t.tile->MergedBatches(), 1);
    EXPECT_EQ(t.tile->MergedRenderers(), 3);
    std::vector<std::string> separate;
    int batches = 0;
    EXPECT_EQ(MeshMergeTestFrameTriangles(t.scene, &separate, &batches), before);
    EXPECT_EQ(batches, 1);
    std::sort(separate.begin(), separate.end());
    // The far stone, the floor, the glass and the trap's two blades; the hidden part not at all.
    EXPECT_EQ(separate, (std::vector<std::string>{"floor", "stone", "stone", "stone", "stone"}));
}

TEST(MeshMerge, ABatchDrawsAtItsTileAndFollowsTheMaterialOfItsParts) {
    MeshMergeTestScene t;
    t.tile->MergeStillMeshes(*t.root, MeshMergeTestKeepsStill);
    // Tile and materials change after the merge, so the checks below fail if the batch keeps the
    // place or texture it had when it was built.
    t.root->transform.SetLocalPosition({100, -5, 0});
    for (MeshRenderer* r : t.root->GetComponentsInChildren<MeshRenderer>()) r->material.texture = "brick";
    RenderFrame frame;
    GatherRenderFrame(t.scene, frame);
    const DrawItem* batch = nullptr;
    for (const DrawItem& item : frame.items)
        if (item.mesh) batch = &item;
    ASSERT_NE(batch, nullptr);
    EXPECT_EQ(batch->material.texture, "brick");
    // Wall a's box spans x from -4.5 to -3.5 under the tile: at the new place, from 95.5 to 96.5.
    const glm::vec3 centre = glm::vec3(batch->model * glm::vec4(batch->mesh->centre, 1.0f));
    // The walls stand at heights 1, 1 and 3, so the batch's middle lies near 2 in the tile and
    // near -3 with the tile at -5. The wide tolerance leaves room for the shapes' differing
    // extents.
    EXPECT_NEAR(centre.y, -5.0f + 2.0f, 0.6f);
    float lowest = 1e9f;
    for (const MeshVertex& v : batch->mesh->data.vertices)
        lowest = std::min(lowest, glm::vec3(batch->model * glm::vec4(v.position, 1.0f)).x);
    EXPECT_NEAR(lowest, 95.5f, 1e-4f);
    for (const MeshVertex& v : batch->mesh->data.vertices)
        EXPECT_LE(glm::length(v.position - batch->mesh->centre), batch->mesh->radius + 1e-4f);
}

TEST(MeshMerge, APartSwitchedOffUndoesItsBatchAndTheOthersDrawAlone) {
    MeshMergeTestScene t;
    t.tile->MergeStillMeshes(*t.root, MeshMergeTestKeepsStill);
    const int merged = MeshMergeTestFrameTriangles(t.scene);
    // Switched off after a frame has already drawn the batch: the change must show in the next
    // gathered frame without a second merge call.
    t.wallB->Object().SetActive(false);
    std::vector<std::string> separate;
    int batches = 0;
    const int cylinder = int(BuildProceduralMesh(MeshShape::Cylinder).indices.size() / 3);
    EXPECT_EQ(MeshMergeTestFrameTriangles(t.scene, &separate, &batches), merged - cylinder);
    EXPECT_EQ(batches, 0);
    EXPECT_EQ(t.tile->MergedBatches(), 0);
    EXPECT_EQ(separate.size(), 7u) << "wall a and wall c draw alone, with the five that were never merged";
}

// Mirrored and turned parts keep their faces outward: each merged triangle winds along its normal.
TEST(MeshMerge, MergedTrianglesKeepTheirWindingUnderMirrorsAndTurns) {
    const glm::mat4 turned = glm::rotate(glm::translate(glm::mat4(1.0f), {1, 2, 3}), 0.7f, glm::vec3(0, 1, 0));
    // Scaling by -1 in x and 2 in y gives a determinant of -2. A negative one reverses the
    // winding, so indices copied as they are would make the faces point inward.
    const glm::mat4 mirrored = glm::scale(glm::translate(glm::mat4(1.0f), {-3, 0, 0}), glm::vec3(-1, 2, 1));
    for (MeshShape shape : AllMeshShapes()) {
        const auto mesh = BuildMergedMesh({{shape, turned}, {shape, mirrored, {2, 3}, {0.5f, 0}}});
        const MeshData unit = BuildProceduralMesh(shape);
        ASSERT_EQ(mesh->data.indices.size(), 2 * unit.indices.size());
        ASSERT_EQ(mesh->data.vertices.size(), 2 * unit.vertices.size());
        // Parts are appended in the order given, so this is vertex 1 of the second, mirrored part.
        // Its texture coordinates are scaled, then shifted: (1, 1) would become (2.5, 3).
        const MeshVertex& placed = mesh->data.vertices[unit.vertices.size() + 1];
        EXPECT_EQ(placed.uv, unit.vertices[1].uv * glm::vec2(2, 3) + glm::vec2(0.5f, 0));
        int wrong = 0;
        for (size_t i = 0; i + 2 < mesh->data.indices.size(); i += 3) {
            const MeshVertex& a = mesh->data.vertices[mesh->data.indices[i]];
            const MeshVertex& b = mesh->data.vertices[mesh->data.indices[i + 1]];
            const MeshVertex& c = mesh->data.vertices[mesh->data.indices[i + 2]];
            const glm::vec3 face = glm::cross(b.position - a.position, c.position - a.position);
            // The cross product follows the winding and the summed normals give the outward side;
            // a negative dot product means they disagree. A triangle without area gives 0 and
            // passes.
            if (glm::dot(face, a.normal + b.normal + c.normal) < 0.0f) ++wrong;
        }
        EXPECT_EQ(wrong, 0) << "shape " << int(shape);
    }
}

}  // namespace
}  // namespace brv
