/*
 * Bakes the unit shapes of still renderers into shared meshes and draws those in the renderers'
 * place. MergeStillMeshes groups renderers by patch, shadow flag and material, hands each group to
 * BuildMergedMesh and sets the renderers' `merged` flag, which makes the frame gatherer pass over
 * them. AppendMergedDrawItems then emits one draw per batch, or clears the flags of a batch that
 * no longer shows whole. Flag and batch have to change together: a flag left set without a batch
 * leaves its renderer undrawn, and a batch without flags draws its parts twice.
 */
#include "engine/render/MeshMerge.h"

#include "engine/render/ProceduralMeshes.h"
#include "engine/scene/GameObject.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace brv {
namespace {

const MeshData& UnitShape(MeshShape shape) {
    // Built once, on first use. The array's size is fixed at 8, so a shape numbered 8 or higher is
    // not stored and comes back as the box.
    static const std::array<MeshData, 8> shapes = [] {  // every MeshShape
        std::array<MeshData, 8> built;
        for (MeshShape s : AllMeshShapes())
            if (size_t(s) < built.size()) built[size_t(s)] = BuildProceduralMesh(s);
        return built;
    }();
    const size_t index = size_t(shape) < shapes.size() ? size_t(shape) : size_t(MeshShape::Box);
    return shapes[index];
}

// Texture placement is left out: it goes into the merged texture coordinates.
bool SameMaterial(const Material& a, const Material& b) {
    // A batch is drawn with its first renderer's material, so a difference not compared here would
    // be lost for the others.
    return a.name == b.name && a.color == b.color && a.texture == b.texture && a.emissive == b.emissive &&
           a.unlit == b.unlit && a.look == b.look;
}

// The object and each one above it up to `root` hold only still components.
bool StaysStill(const GameObject& object, const GameObject& root,
                const std::function<bool(const Component&)>& keepsStill) {
    // `root` itself is tested too, so `keepsStill` must accept the mesh renderers and whatever
    // component on `root` holds the batches. An object that is not beneath `root` runs out of
    // parents and counts as not still.
    for (const GameObject* o = &object; o; o = o->Parent()) {
        for (const auto& c : o->Components())
            if (!c->IsRetired() && !keepsStill(*c)) return false;
        if (o == &root) return true;
    }
    return false;
}

}  // namespace

std::shared_ptr<BuiltMesh> BuildMergedMesh(const std::vector<MergePart>& parts) {
    auto mesh = std::make_shared<BuiltMesh>();
    MeshData& out = mesh->data;
    glm::vec3 low(INFINITY), high(-INFINITY);
    for (const MergePart& part : parts) {
        const MeshData& shape = UnitShape(part.shape);
        const glm::mat3 linear{part.model};
        // The inverse transpose keeps normals at right angles to their surfaces when a part is
        // scaled unevenly.
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(linear));
        const bool mirrored = glm::determinant(linear) < 0.0f;
        // Shape indices count from 0, so each part's are shifted by the vertices before it: after
        // one box of 24 vertices the next part starts at 24.
        const uint32_t first = uint32_t(out.vertices.size());
        for (const MeshVertex& v : shape.vertices) {
            MeshVertex placed = v;
            placed.position = glm::vec3(part.model * glm::vec4(v.position, 1.0f));
            placed.uv = v.uv * part.uvScale + part.uvOffset;
            const glm::vec3 n = normalMatrix * v.normal;
            // The comparison also fails for NaN, which a flattened part's matrix can give; the
            // shape's own normal is used then.
            placed.normal = glm::dot(n, n) > 0.0f ? glm::normalize(n) : v.normal;
            low = glm::min(low, placed.position);
            high = glm::max(high, placed.position);
            out.vertices.push_back(placed);
        }
        for (size_t i = 0; i + 2 < shape.indices.size(); i += 3) {
            const uint32_t a = first + shape.indices[i], b = first + shape.indices[i + 1], c = first + shape.indices[i + 2];
            // A mirroring matrix, such as scale -1 on x, turns the winding round; swapping two
            // corners turns it back.
            if (mirrored) out.indices.insert(out.indices.end(), {a, c, b});
            else out.indices.insert(out.indices.end(), {a, b, c});
        }
    }
    // Without vertices the bounds are still infinite and their middle would be NaN, so centre and
    // radius stay 0.
    if (out.vertices.empty()) return mesh;
    // The sphere sits at the middle of the bounding box and reaches to the farthest vertex; it
    // holds the whole mesh but need not be the smallest that does.
    mesh->centre = (low + high) * 0.5f;
    float radius2 = 0.0f;
    for (const MeshVertex& v : out.vertices) {
        const glm::vec3 d = v.position - mesh->centre;
        radius2 = std::max(radius2, glm::dot(d, d));
    }
    mesh->radius = std::sqrt(radius2);
    return mesh;
}

void MergedMeshes::MergeStillMeshes(GameObject& root, const std::function<bool(const Component&)>& keepsStill) {
    struct Group {
        const MeshRenderer* first;
        glm::ivec2 patch;
        std::vector<MeshRenderer*> renderers;
        std::vector<MergePart> parts;
    };
    std::vector<Group> groups;
    const glm::mat4 toRoot = root.transform.WorldToLocal();
    for (MeshRenderer* r : root.GetComponentsInChildren<MeshRenderer>()) {
        // Renderers already in a batch are passed over, so a second call cannot put one in two
        // batches.
        if (!r->visible || r->merged || !r->IsActiveAndEnabled() || r->material.color.a < 0.999f) continue;
        if (!StaysStill(r->Object(), root, keepsStill)) continue;
        // Placement is taken relative to `root` and baked in: the batch follows `root`, but not a
        // part that moves on its own later.
        const glm::mat4 model = toRoot * r->ModelMatrix();
        // Patches are centred on multiples of kPatchSize: x from -10 up to but not including 10
        // gives 0, and x = 10 gives floor(1.0) = 1. The part's origin decides, not its extent.
        const glm::ivec2 patch(int(std::floor(model[3].x / kPatchSize + 0.5f)),
                               int(std::floor(model[3].z / kPatchSize + 0.5f)));
        auto same = [&](const Group& g) {
            return g.patch == patch && g.first->castsShadow == r->castsShadow && SameMaterial(g.first->material, r->material);
        };
        auto group = std::find_if(groups.begin(), groups.end(), same);
        if (group == groups.end()) group = groups.insert(groups.end(), Group{r, patch, {}, {}});
        group->renderers.push_back(r);
        group->parts.push_back({r->shape, model, r->material.textureScale, r->material.textureOffset});
    }
    for (Group& g : groups) {
        if (g.renderers.size() < 2) continue;
        Batch batch;
        batch.mesh = BuildMergedMesh(g.parts);
        batch.castsShadow = g.first->castsShadow;
        for (MeshRenderer* r : g.renderers) {
            // From here on the gatherer leaves this renderer to the batch.
            r->merged = true;
            batch.renderers.push_back(r);
        }
        batches.push_back(std::move(batch));
    }
}

void MergedMeshes::AppendMergedDrawItems(const GameObject& root, std::vector<DrawItem>& out) {
    const glm::mat4& model = root.transform.LocalToWorld();
    for (size_t b = 0; b < batches.size();) {
        Batch& batch = batches[b];
        // A destroyed renderer has a null handle, which counts as not showing.
        const bool allShow = std::all_of(batch.renderers.begin(), batch.renderers.end(), [](const Handle<MeshRenderer>& h) {
            const MeshRenderer* r = h.Get();
            return r && r->merged && r->visible && r->IsActiveAndEnabled();
        });
        if (!allShow) {
            for (const Handle<MeshRenderer>& h : batch.renderers)
                if (MeshRenderer* r = h.Get()) r->merged = false;
            // The next batch slides into place b, so b must not advance here.
            batches.erase(batches.begin() + std::ptrdiff_t(b));
            continue;
        }
        // The renderers share one material; the first one's carries later changes (the level's tint).
        DrawItem item;
        item.model = model;
        // The front handle was just found alive, and a batch holds at least two renderers.
        item.material = batch.renderers.front().Get()->material;
        // The parts' texture placement is already in the vertices; keeping the material's would
        // apply it twice.
        item.material.textureScale = glm::vec2(1.0f);
        item.material.textureOffset = glm::vec2(0.0f);
        item.castsShadow = batch.castsShadow;
        item.mesh = batch.mesh;
        out.push_back(std::move(item));
        ++b;
    }
}

void MergedMeshes::UndoMerge() {
    // The flags are cleared while the handles still exist; after that the renderers can be merged
    // anew.
    for (const Batch& batch : batches)
        for (const Handle<MeshRenderer>& h : batch.renderers)
            if (MeshRenderer* r = h.Get()) r->merged = false;
    batches.clear();
}

int MergedMeshes::MergedRenderers() const {
    int count = 0;
    // Renderers destroyed since the merge still count until their batch is undone.
    for (const Batch& b : batches) count += int(b.renderers.size());
    return count;
}

}  // namespace brv
