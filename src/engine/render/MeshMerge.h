#pragma once
// A tile's still parts merged into one mesh per material and patch of floor, so a tile costs a
// handful of draws instead of one per wall stone. Made once, when the object is made; parts
// that move, hide or get smashed stay draws of their own. Looks only: the game never reads it.
#include "engine/render/MeshData.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/Handle.h"

#include <functional>
#include <memory>
#include <vector>

namespace brv {

class Component;
class GameObject;

// A unit shape placed in the merged mesh's frame, with its material's texture placement.
struct MergePart {
    MeshShape shape = MeshShape::Box;
    glm::mat4 model{1.0f};
    glm::vec2 uvScale{1.0f};
    glm::vec2 uvOffset{0.0f};
};

// The parts' triangles in one mesh; mirrored parts are rewound so their front faces stay front.
// Each part's texture scale and offset go into its texture coordinates, so parts that differ
// only there share a batch (drawn with scale 1 and offset 0).
std::shared_ptr<BuiltMesh> BuildMergedMesh(const std::vector<MergePart>& parts);

// Held by the component whose object's still meshes are merged (a tile's visualization); the
// frame gatherer draws its batches in place of the renderers they hold.
class MergedMeshes {
public:
    virtual ~MergedMeshes() = default;

    // Lights are chosen per draw, so a batch should not reach far beyond its lights: each square
    // patch this wide, centred on the object, gets its own batches (one for a 20-unit tile, whose
    // walls span it anyway; a bigger room is split).
    static constexpr float kPatchSize = 20.0f;

    // Merges the shown, opaque renderers beneath `root` whose own object and every object up to
    // `root` carry only components `keepsStill` accepts. Renderers that share a material (but for
    // its texture placement), a shadow flag and a patch become one batch; a renderer alone in its batch stays as it is.
    void MergeStillMeshes(GameObject& root, const std::function<bool(const Component&)>& keepsStill);
    // The batches as draws at `root`'s placement. A batch whose renderers no longer all show
    // (switched off, hidden, destroyed) is undone for good: its renderers draw alone again.
    void AppendMergedDrawItems(const GameObject& root, std::vector<DrawItem>& out);

    // Every batch undone: the renderers draw alone again.
    void UndoMerge();

    int MergedBatches() const { return int(batches.size()); }
    int MergedRenderers() const;

private:
    struct Batch {
        std::shared_ptr<const BuiltMesh> mesh;
        std::vector<Handle<MeshRenderer>> renderers;
        bool castsShadow = true;
    };
    std::vector<Batch> batches;
};

}  // namespace brv
