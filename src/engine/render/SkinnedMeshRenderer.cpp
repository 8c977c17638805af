/*
 * Draws a skeleton-borne model as rigid pieces, one draw item per piece, placed by the scene
 * object that stands for its bone. Configuring parses the mesh and turns each piece's bone name
 * into an index into the mesh's bone names. Resolving then finds the scene objects of those names,
 * and binding maps mesh bone indices to slots in the found list. Drawing goes through that map, so
 * it must be rebuilt whenever the mesh or the bone list changes.
 */
#include "engine/render/SkinnedMeshRenderer.h"

#include "core/Rotation.h"
#include "engine/templates/FieldReader.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <nlohmann/json.hpp>

namespace brv {
namespace {
// Matches the exact spelling, case included; on an unknown name `shape` keeps its value and the
// caller reports the error.
bool ShapeFromName(const std::string& name, MeshShape& shape) {
    static const std::pair<const char*, MeshShape> names[] = {
        {"Box", MeshShape::Box},       {"Cylinder", MeshShape::Cylinder}, {"Sphere", MeshShape::Sphere},
        {"Capsule", MeshShape::Capsule}, {"Plane", MeshShape::Plane},     {"Ramp", MeshShape::Ramp},
        {"Wedge", MeshShape::Wedge},     {"BevelBox", MeshShape::BevelBox}};
    for (const auto& [n, s] : names)
        if (name == n) {
            shape = s;
            return true;
        }
    return false;
}

void ReadMaterial(FieldReader& r, Material& m) {
    r.Color("color", m.color);
    r.String("texture", m.texture);
    r.Vec3("emissive", m.emissive);
}
}  // namespace

bool SkinnedMeshRenderer::Configure(const nlohmann::json& f, std::string* error) {
    FieldReader r(f, error);
    r.String("rootBone", rootBone);
    r.Bool("visible", visible);
    r.Bool("castsShadow", castsShadow);
    r.Object("material", [&](FieldReader& m) { ReadMaterial(m, material); });
    if (!r.Ok()) return false;
    const nlohmann::json* m = r.Find("mesh");
    // Fields without a mesh are valid: the component keeps the mesh it has, if any.
    if (!m) return true;
    if (!m->is_object()) {
        r.Fail("mesh", "an object with bones and parts");
        return false;
    }
    // Filled aside and assigned only after every part has passed, so a bad part leaves the
    // previous mesh in place.
    auto built = std::make_shared<SkinnedMesh>();
    r.Object("mesh", [&](FieldReader& inner) {
        inner.Strings("bones", built->boneNames);
        const nlohmann::json* parts = inner.Find("parts");
        if (!parts) return;
        if (!parts->is_array()) return inner.Fail("parts", "a list of parts");
        for (size_t i = 0; i < parts->size() && inner.Ok(); ++i) {
            const std::string at = "parts[" + std::to_string(i) + "]";
            if (!(*parts)[i].is_object()) return inner.Require(false, at + " must be an object");
            // Each part reports into its own string, so the final message can carry the part's
            // index, as in "parts[2]: ...".
            std::string why;
            FieldReader p((*parts)[i], &why);
            SkinnedPart part;
            std::string boneName, shapeName = "Box";
            p.String("bone", boneName);
            p.String("shape", shapeName);
            p.Vec3("size", part.size);
            p.Vec3("offset", part.offset);
            p.Vec3("meshRotation", part.rotation);
            p.Color("color", part.color);
            p.String("texture", part.texture);
            p.Vec3("emissive", part.emissive);
            if (!p.Ok()) return inner.Require(false, at + ": " + why);
            if (!ShapeFromName(shapeName, part.shape))
                return inner.Require(false, at + ": unknown shape '" + shapeName + "'");
            const auto& names = built->boneNames;
            const auto found = std::find(names.begin(), names.end(), boneName);
            if (found == names.end())
                return inner.Require(false, at + ": bone '" + boneName + "' is not one of the mesh's bones");
            // With bones "Hips", "Spine", a part on "Spine" stores 1; a repeated name gives its
            // first position.
            part.bone = int32_t(found - names.begin());
            built->parts.push_back(std::move(part));
        }
    });
    if (!r.Ok()) return false;
    mesh = std::move(built);
    return true;
}

void SkinnedMeshRenderer::ResolveBones(bool again) {
    if (resolved && !again) return;
    // Set even when nothing is found, so later calls search again only with `again`.
    resolved = true;
    bones.clear();
    GameObject& self = Object();
    // Starting at the parent lets the bones be siblings of this object rather than its children.
    GameObject* searchFrom = self.Parent() ? self.Parent() : &self;
    GameObject* root = rootBone.empty() ? searchFrom
                       : searchFrom->Name() == rootBone ? searchFrom
                                                         : searchFrom->FindDescendant(rootBone);
    if (root && mesh) {
        for (const std::string& name : mesh->boneNames) {
            GameObject* bone = root->Name() == name ? root : root->FindDescendant(name);
            // A missing bone is skipped, so positions in `bones` can differ from those in the
            // mesh's names.
            if (bone) bones.emplace_back(bone);
        }
    }
    BindParts();
}

std::vector<ObjectHandle> SkinnedMeshRenderer::RebuildBonesByName(const std::vector<ObjectHandle>& source,
                                                                  const std::vector<ObjectHandle>& current) {
    std::vector<ObjectHandle> out;
    for (const ObjectHandle& wanted : source) {
        const GameObject* w = wanted.Get();
        if (!w) continue;
        for (const ObjectHandle& have : current)
            if (GameObject* h = have.Get(); h && h->Name() == w->Name()) {
                out.emplace_back(h);
                break;
            }
    }
    return out;
}

// Both sides resolve first, because the source's bones give the names and order while this
// renderer's give the objects. With source bones Head, Hips, Tail and own bones Hips, Spine, Head,
// the list becomes Head, Hips.
void SkinnedMeshRenderer::TakeMeshFrom(SkinnedMeshRenderer& source) {
    ResolveBones();
    source.ResolveBones();
    mesh = source.mesh;
    bones = RebuildBonesByName(source.bones, bones);
    material = source.material;
    BindParts();
}

// Mesh names Hips, Spine, Head with bones Hips, Head give slots 0, -1, 1. Names are compared here
// once, so drawing needs only index lookups.
void SkinnedMeshRenderer::BindParts() {
    boneSlot.assign(mesh ? mesh->boneNames.size() : 0, -1);
    for (size_t i = 0; i < boneSlot.size(); ++i)
        for (size_t b = 0; b < bones.size(); ++b)
            if (const GameObject* bone = bones[b].Get(); bone && bone->Name() == mesh->boneNames[i]) {
                boneSlot[i] = int32_t(b);
                break;
            }
}

GameObject* SkinnedMeshRenderer::BoneFor(int32_t meshBone) const {
    if (meshBone < 0 || size_t(meshBone) >= boneSlot.size() || boneSlot[meshBone] < 0) return nullptr;
    return bones[size_t(boneSlot[meshBone])].Get();
}

void SkinnedMeshRenderer::AppendDrawItems(std::vector<DrawItem>& out) const {
    if (!visible || !mesh) return;
    for (const SkinnedPart& part : mesh->parts) {
        const GameObject* bone = BoneFor(part.bone);
        if (!bone || bone->IsDestroyed()) continue;
        // Points are scaled first, then turned, then offset, then taken to the world by the bone,
        // so `size` does not stretch `offset`. Unturned, with height 2 and offset 1 up, a box's
        // top at 0.5 lands at 2 in the bone's frame.
        glm::mat4 m = glm::translate(bone->transform.LocalToWorld(), part.offset);
        if (part.rotation != glm::vec3(0.0f)) m *= glm::mat4_cast(QuatFromEuler(part.rotation));
        m = glm::scale(m, part.size);
        DrawItem item{part.shape, m, material, castsShadow, nullptr};
        // The product covers alpha too: 0.5 on the piece and 0.5 on the material give 0.25.
        item.material.color = part.color * material.color;
        item.material.emissive = part.emissive + material.emissive;
        if (!part.texture.empty()) item.material.texture = part.texture;
        out.push_back(std::move(item));
    }
}

}  // namespace brv
