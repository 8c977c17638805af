#pragma once
// A model carried by a skeleton: rigid pieces, each riding on one named bone. The mesh names the
// bones it needs; the renderer holds the bone objects it draws on and one material that tints
// every piece. Swapping the mesh (an outfit) keeps the skeleton and rebinds the bones by name.
#include "engine/render/RenderFrame.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

#include <memory>
#include <string>
#include <vector>

namespace brv {

struct SkinnedPart {
    int32_t bone = 0;  // index into the mesh's bone names
    MeshShape shape = MeshShape::Box;
    glm::vec3 size{1.0f};
    glm::vec3 offset{0.0f};    // in the bone's frame
    glm::vec3 rotation{0.0f};  // Euler degrees
    glm::vec4 color{1.0f};
    std::string texture;
    glm::vec3 emissive{0.0f};
};

struct SkinnedMesh {
    std::vector<std::string> boneNames;
    std::vector<SkinnedPart> parts;
};

class SkinnedMeshRenderer : public Component {
public:
    std::shared_ptr<const SkinnedMesh> mesh;
    // The bone objects drawn on; a mesh bone with no bone of its name here draws nothing.
    std::vector<ObjectHandle> bones;
    // Colour multiplies each piece's, emissive adds; the texture covers pieces without their own.
    Material material;
    std::string rootBone;  // found among the parent's descendants; the mesh's bones lie under it
    bool visible = true;
    bool castsShadow = true;

    bool Configure(const nlohmann::json& fields, std::string* error) override;
    void Start() override { ResolveBones(); }

    // Finds the mesh's bones under `rootBone` the first time it is asked (or again when `again`).
    void ResolveBones(bool again = false);
    // The mesh swap: `source`'s mesh, the bone list rebuilt from `source`'s bones by name out of
    // the current ones, and a copy of `source`'s material.
    void TakeMeshFrom(SkinnedMeshRenderer& source);
    // For each bone of `source` in order, the first of `current` with the same name; bones
    // without a match are left out.
    static std::vector<ObjectHandle> RebuildBonesByName(const std::vector<ObjectHandle>& source,
                                                        const std::vector<ObjectHandle>& current);
    // The bone a mesh bone draws on now; null when it has none.
    GameObject* BoneFor(int32_t meshBone) const;
    void AppendDrawItems(std::vector<DrawItem>& out) const;

private:
    void BindParts();
    std::vector<int32_t> boneSlot;  // per mesh bone: its index in `bones`, or -1
    bool resolved = false;
};

}  // namespace brv
