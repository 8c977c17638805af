// A skinned mesh draws its pieces on the bones it holds; a mesh swap rebinds bones by name.
#include "engine/render/SkinnedMeshRenderer.h"

#include "engine/scene/Scene.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace brv {
namespace {

// Root -> Hips -> Head, with the renderer on a sibling of the skeleton, as the knight has it.
struct SkinRig {
    GameObject* model;
    GameObject* hips;
    GameObject* head;
    SkinnedMeshRenderer* renderer;
};

SkinRig MakeSkinRig(Scene& scene, const std::string& name, const nlohmann::json& mesh,
                    const std::vector<std::string>& extraBones = {}) {
    SkinRig rig{};
    rig.model = scene.CreateObject(name);
    rig.hips = scene.CreateObject("Hips", rig.model);
    rig.head = scene.CreateObject("Head", rig.hips);
    rig.head->transform.SetLocalPosition({0, 1, 0});
    for (const std::string& extra : extraBones) scene.CreateObject(extra, rig.hips);
    GameObject* body = scene.CreateObject("Body", rig.model);
    rig.renderer = body->AddComponent<SkinnedMeshRenderer>();
    std::string error;
    EXPECT_TRUE(rig.renderer->Configure({{"rootBone", "Hips"}, {"mesh", mesh}}, &error)) << error;
    rig.renderer->ResolveBones();
    return rig;
}

nlohmann::json SkinPart(const std::string& bone, float r) {
    return {{"bone", bone}, {"shape", "Sphere"}, {"size", {0.2, 0.2, 0.2}}, {"color", {r, 0, 0, 1}}};
}

TEST(SkinnedMeshRenderer, MeshSwapRebindsBonesByNameAndLeavesOutUnmatchedOnes) {
    Scene scene;
    SkinRig knight = MakeSkinRig(scene, "Knight", {{"bones", {"Hips", "Head"}}, {"parts", {SkinPart("Head", 0.1f)}}});
    // The source has a tail the knight lacks, listed before the head.
    SkinRig source = MakeSkinRig(
        scene, "Source",
        {{"bones", {"Hips", "Tail", "Head"}}, {"parts", {SkinPart("Tail", 0.5f), SkinPart("Head", 0.9f)}}}, {"Tail"});
    source.head->transform.SetLocalPosition({5, 5, 5});  // the source's own pose never shows
    ASSERT_EQ(source.renderer->bones.size(), 3u);

    knight.renderer->TakeMeshFrom(*source.renderer);

    ASSERT_EQ(knight.renderer->bones.size(), 2u);
    EXPECT_EQ(knight.renderer->bones[0].Get(), knight.hips);
    EXPECT_EQ(knight.renderer->bones[1].Get(), knight.head);  // not shifted onto the missing tail's place
    EXPECT_EQ(knight.renderer->mesh, source.renderer->mesh);
    std::vector<DrawItem> items;
    knight.renderer->AppendDrawItems(items);
    ASSERT_EQ(items.size(), 1u);  // the tail has no bone here and draws nothing
    EXPECT_FLOAT_EQ(items[0].material.color.r, 0.9f);
    EXPECT_NEAR(items[0].model[3].y, 1.0f, 1e-5f);  // on the knight's head, not the source's
}

TEST(SkinnedMeshRenderer, MaterialIsACopyThatTintsEveryPiece) {
    Scene scene;
    SkinRig knight = MakeSkinRig(scene, "Knight", {{"bones", {"Head"}}, {"parts", {SkinPart("Head", 1.0f)}}});
    SkinRig source = MakeSkinRig(scene, "Source", {{"bones", {"Head"}}, {"parts", {SkinPart("Head", 1.0f)}}});
    source.renderer->material.color = {0.5f, 1, 1, 1};
    knight.renderer->TakeMeshFrom(*source.renderer);
    source.renderer->material.color = {0.0f, 1, 1, 1};  // later changes to the source stay there
    std::vector<DrawItem> items;
    knight.renderer->AppendDrawItems(items);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_FLOAT_EQ(items[0].material.color.r, 0.5f);
    knight.renderer->visible = false;
    items.clear();
    knight.renderer->AppendDrawItems(items);
    EXPECT_TRUE(items.empty());
}

TEST(SkinnedMeshRenderer, BadMeshDataIsRefusedWithAClearMessage) {
    const struct {
        nlohmann::json mesh;
        const char* says;
    } cases[] = {
        {{{"bones", {"Head"}}, {"parts", {SkinPart("Neck", 1.0f)}}}, "bone 'Neck' is not one of the mesh's bones"},
        {{{"bones", {"Head"}}, {"parts", {{{"bone", "Head"}, {"shape", "Cone"}}}}}, "unknown shape 'Cone'"},
        {{{"bones", {"Head"}}, {"parts", {{{"bone", "Head"}, {"size", "big"}}}}}, "parts[0]: size"},
        {{{"bones", {"Head"}}, {"parts", 3}}, "parts"},
        {"a mesh", "mesh"},
    };
    for (const auto& c : cases) {
        SkinnedMeshRenderer renderer;
        std::string error;
        EXPECT_FALSE(renderer.Configure({{"mesh", c.mesh}}, &error)) << c.mesh.dump();
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace brv
