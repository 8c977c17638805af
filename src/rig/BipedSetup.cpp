// Setting up a biped from its skeleton's bone names: which bones take part, their collider
// shapes and sizes scaled to the character's height, joint axes, limits and masses.
#include "core/Log.h"
#include "engine/animation/AnimationComponent.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/scene/Scene.h"
#include "rig/Biped.h"
#include "rig/RigMath.h"

#include <algorithm>
#include <limits>

namespace brv {
namespace {

using rig::NearestCardinalAxis;

// Empty handles are dropped, so an index here need not match the slot's index in the vector. The
// header starts spine with one empty slot, so test the result of this call for emptiness rather
// than the size of the member.
std::vector<BodyPart*> Present(const std::vector<Handle<BodyPart>>& slots) {
    std::vector<BodyPart*> out;
    for (const auto& h : slots)
        if (BodyPart* p = h.Get()) out.push_back(p);
    return out;
}

glm::vec3 WorldPos(const BodyPart* p) { return p->Bone()->transform.Position(); }

bool EndsWith(const std::string& s, const std::string& end) {
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

GameObject* FindDepthFirst(GameObject& o, const std::function<bool(const GameObject&)>& match) {
    if (match(o)) return &o;
    for (GameObject* c : o.Children())
        if (GameObject* f = FindDepthFirst(*c, match)) return f;
    return nullptr;
}

// Part of the name after the last ':' (a namespace some tools put before bone names).
std::string Unqualified(const std::string& name) {
    const size_t colon = name.rfind(':');
    return colon == std::string::npos ? name : name.substr(colon + 1);
}

// The highest point of a drawn shape: the corners of its unit box through its model matrix.
float TopOf(const glm::mat4& model) {
    float top = -std::numeric_limits<float>::infinity();
    for (int i = 0; i < 8; ++i) {
        // The three low bits of i choose the sign on x, y and z, so 0 to 7 visits each corner
        // once; i = 5 (binary 101) gives (0.5, -0.5, 0.5). All eight are needed because a turned
        // box can have a different corner on top. The w of 1 lets the matrix apply its
        // translation.
        const glm::vec4 corner((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f, 1.0f);
        top = std::max(top, (model * corner).y);
    }
    return top;
}

// Both plain meshes and the pieces a skinned mesh puts on the bones (an outfit's whole body):
// counting only the plain ones measured the knight by its sword.
void CollectMeshTops(const GameObject& o, float& top, bool& any) {
    auto take = [&](float y) {
        // The first height replaces whatever top held, and later ones can raise it. With pieces at
        // -5 and then -3 the result is -3, where a plain max against a starting 0 would report 0
        // for a character standing below the world's zero.
        top = any ? std::max(top, y) : y;
        any = true;
    };
    std::vector<DrawItem> pieces;
    for (const auto& c : o.Components()) {
        if (c->IsRetired()) continue;
        if (auto* m = dynamic_cast<const MeshRenderer*>(c.get())) {
            take(TopOf(m->ModelMatrix()));
        } else if (auto* s = dynamic_cast<SkinnedMeshRenderer*>(c.get())) {
            s->ResolveBones();  // the rig may be set up before the mesh has started
            pieces.clear();
            s->AppendDrawItems(pieces);
            for (const DrawItem& piece : pieces) take(TopOf(piece.model));
        }
    }
    for (const GameObject* child : o.Children()) CollectMeshTops(*child, top, any);
}

}  // namespace

// Fields not assigned here keep the header's defaults, such as Head, Neck, Spine, Foot and Hand.
// The side prefixes carry their own trailing space, so with the prefix "Bip01 " the left upper leg
// is looked up as "Bip01 L Thigh".
BipedNamingConvention BipedNamingConvention::Max(const std::string& prefix) {
    BipedNamingConvention n;
    n.characterNamePrefix = prefix;
    n.leftPrefix = "L ";
    n.rightPrefix = "R ";
    n.pelvis = "Pelvis";
    n.upperLeg = "Thigh";
    n.lowerLeg = "Calf";
    n.toe = "Toe";
    n.collar = "Clavicle";
    n.upperArm = "UpperArm";
    n.forearm = "Forearm";
    n.handTip = "Finger";
    return n;
}

// The same word can mean another bone in another convention: "LeftShoulder" is the upper arm here
// but the collar in the default names. Bones on the middle line get the centre prefix, so the
// pelvis is looked up as "CenterRoot".
BipedNamingConvention BipedNamingConvention::Maya() {
    BipedNamingConvention n;
    n.centerPrefix = "Center";
    n.pelvis = "Root";
    n.upperLeg = "Hip";
    n.lowerLeg = "Knee";
    n.toe = "Toe";
    n.collar = "Collar";
    n.upperArm = "Shoulder";
    n.forearm = "Elbow";
    n.handTip = "MiddleFinger";
    return n;
}

// The member defaults in the header are already the names of this convention, so changing a
// default there changes this set as well.
BipedNamingConvention BipedNamingConvention::HumanIK() { return BipedNamingConvention(); }

namespace BipedHelpers {

GameObject* GetTransformInHierarchy(GameObject& hierarchy, const std::string& name) {
    return FindDepthFirst(hierarchy, [&](const GameObject& o) {
        return o.Name() == name || (o.Name().find(':') != std::string::npos && Unqualified(o.Name()) == name);
    });
}

std::string FindCharacterNamePrefixOnMaxBiped(const GameObject& root) {
    GameObject* found = FindDepthFirst(const_cast<GameObject&>(root),
                                       [](const GameObject& o) { return EndsWith(o.Name(), "Pelvis"); });
    // Everything before the last "Pelvis" is the prefix, including any separator: "Bip01 Pelvis"
    // yields "Bip01 ". Without a matching bone the prefix is empty and the bone names are searched
    // for as they stand.
    return found ? found->Name().substr(0, found->Name().rfind("Pelvis")) : std::string();
}

// A bone that already has a part gets a new one in its place, so values set on the old part do not
// survive a repeated set-up. A missing bone gives null, which the caller stores as an empty
// handle.
BodyPart* AddPartByName(const std::string& boneName, GameObject& hierarchy) {
    GameObject* b = GetTransformInHierarchy(hierarchy, boneName);
    if (!b) return nullptr;
    if (BodyPart* old = b->GetComponent<BodyPart>()) b->GetScene().Destroy(old);
    return b->AddComponent<BodyPart>();
}

// Picks one finger or toe to stand for the tip. If exactly one child's name contains tipName, the
// child starting with it wins: "LeftHandMiddle1" among the fingers for "LeftHandMiddle". Otherwise
// a numbered name is tried, and after that the first child. A bone without children gives null,
// unless nothing was given to search under, which gives null too.
BodyPart* FindLimbTip(GameObject* tipParent, GameObject& hierarchy, const std::string& tipName) {
    if (!tipParent) return nullptr;
    const auto& kids = tipParent->Children();
    GameObject* tip = nullptr;
    if (kids.size() >= 2) {
        int containing = 0;
        for (GameObject* c : kids)
            if (c->Name().find(tipName) != std::string::npos) ++containing;
        if (containing == 1)
            for (GameObject* c : kids)
                if (c->Name().rfind(tipName, 0) == 0) {
                    tip = c;
                    break;
                }
        // Numbered fingers are told apart by index, and half the child count points at the middle
        // one: five children give 5 / 2 = 2, so "L Finger" becomes "L Finger2". The search runs
        // over the whole hierarchy, not just these children.
        if (!tip) tip = GetTransformInHierarchy(hierarchy, tipName + std::to_string(kids.size() / 2));
    }
    if (!tip && !kids.empty()) tip = kids.front();
    if (!tip) return nullptr;
    if (BodyPart* old = tip->GetComponent<BodyPart>()) tip->GetScene().Destroy(old);
    return tip->AddComponent<BodyPart>();
}

// Returns a running position along the chain for each part, rising by the distance to the next
// part as a fraction of chainLength. The last part has no next one and takes what is left up to 1.
// parameterOffset scales every step: at 1 the last value is 1, while at 0.7 a chain of one part
// gets 0.7.
std::vector<float> ComputeChainParameterValues(const std::vector<BodyPart*>& parts, float chainLength,
                                               float parameterOffset) {
    std::vector<float> values;
    float s = 0.0f;
    const bool flat = rig::NearlyZero(chainLength);  // bones on one point: even steps
    for (size_t i = 0; i < parts.size(); ++i) {
        float a;
        if (i + 1 == parts.size()) a = 1.0f - s;
        else if (flat) a = 1.0f / float(parts.size());
        else a = glm::distance(WorldPos(parts[i]), WorldPos(parts[i + 1])) / chainLength;
        s += a * parameterOffset;
        values.push_back(s);
    }
    return values;
}

// Shares the limits of a whole chain out among its bones, so that longer segments may bend more.
// With positions 0.4 and 1.0 the shares are 0.4 and 0.6; under the default linear curve an xMax of
// 120 becomes 48 and 72, which add up to the limit asked for.
void SetJointChainLimits(const std::vector<BodyPart*>& chain, float chainLength, const AuthoredCurve& curve,
                         float xMin, float xMax, float yMax, float zMax) {
    if (chain.empty()) return;
    const std::vector<float> t = ComputeChainParameterValues(chain, chainLength, 1.0f);
    for (size_t i = 0; i < chain.size(); ++i) {
        // The positions are cumulative, so the previous one is subtracted to get this bone's own
        // share. The first bone has nothing before it and uses its position directly.
        const float w = curve.Evaluate(i == 0 ? t[0] : t[i] - t[i - 1]);
        chain[i]->xMin = w * xMin;
        chain[i]->xMax = w * xMax;
        chain[i]->yMax = w * yMax;
        chain[i]->zMax = w * zMax;
    }
}

}  // namespace BipedHelpers

// The order of the steps matters: parts must exist before they can be paired, parented or sized,
// and masses come last, after shapes and sizes are settled. When the minimum requirements fail it
// returns false early, but the parts already added stay on the bones. An anim object that is
// already set is kept.
bool Biped::AutomateSetup(DCCApplication from) {
    switch (from) {
        case DCCApplication::HumanIK: namingConvention = BipedNamingConvention::HumanIK(); break;
        case DCCApplication::Maya: namingConvention = BipedNamingConvention::Maya(); break;
        case DCCApplication::Max:
            namingConvention = BipedNamingConvention::Max(BipedHelpers::FindCharacterNamePrefixOnMaxBiped(Object()));
            break;
        // Custom keeps the naming convention the component already holds; the other choices
        // overwrite it completely, including the character prefix.
        case DCCApplication::Custom: break;
    }
    FindBonesUsingNamingConvention();
    if (!ValidateMinimumRequirements()) return false;
    if (!anim) anim = Object().GetComponentInChildren<AnimationComponent>(true)
                          ? &Object().GetComponentInChildren<AnimationComponent>(true)->Object()
                          : nullptr;
    MapSymmetry(true);
    SetParentParts();
    SetDefaultColliderShapes();
    SetDefaultColliderSizes();
    SetDefaultJointAxes(true);
    SetDefaultJointLimits();
    DistributeMass();
    return true;
}

void Biped::FindBonesUsingNamingConvention() {
    const BipedNamingConvention& n = namingConvention;
    GameObject& root = Object();
    const std::string c = n.characterNamePrefix + n.centerPrefix;
    const std::string l = n.characterNamePrefix + n.leftPrefix;
    const std::string r = n.characterNamePrefix + n.rightPrefix;
    auto add = [&](const std::string& name) { return Part(BipedHelpers::AddPartByName(name, root)); };
    head = add(c + n.head);
    // Cleared first so that a repeated set-up which finds no tip does not keep the handle from the
    // run before.
    headTip = Part();
    if (BodyPart* h = head.Get()) {
        GameObject* best = nullptr;
        const glm::vec3 headAt = root.transform.InverseTransformPoint(WorldPos(h));
        // The tip is the highest child of the head that lies above it and within 0.01 of the
        // character's middle plane. Both tests use the root's space, so they hold however the
        // character is turned, and the sideways one leaves out bones such as eyes or ears.
        for (GameObject* child : h->Bone()->Children()) {
            const glm::vec3 at = root.transform.InverseTransformPoint(child->transform.Position());
            if (std::abs(at.x) < 0.01f && at.y > headAt.y &&
                (!best || at.y > root.transform.InverseTransformPoint(best->transform.Position()).y))
                best = child;
        }
        if (best) {
            if (BodyPart* old = best->GetComponent<BodyPart>()) GetScene().Destroy(old);
            headTip = best->AddComponent<BodyPart>();
        }
    }
    pelvis = add(c + n.pelvis);
    leftHip = add(l + n.upperLeg);
    leftLowerLeg = add(l + n.lowerLeg);
    leftFoot = add(l + n.foot);
    rightHip = add(r + n.upperLeg);
    rightLowerLeg = add(r + n.lowerLeg);
    rightFoot = add(r + n.foot);
    leftCollar = add(l + n.collar);
    leftUpperArm = add(l + n.upperArm);
    leftForearm = add(l + n.forearm);
    leftHand = add(l + n.hand);
    rightCollar = add(r + n.collar);
    rightUpperArm = add(r + n.upperArm);
    rightForearm = add(r + n.forearm);
    rightHand = add(r + n.hand);
    // Unlike the named bones above, neck and spine bones reuse a part that is already there. A
    // bone that was given its part earlier in this run therefore keeps it, and the handle stored
    // for it stays valid.
    auto partOf = [&](GameObject* bone) {
        BodyPart* p = bone->GetComponent<BodyPart>();
        return Part(p ? p : bone->AddComponent<BodyPart>());
    };
    neck.clear();
    spine.clear();
    if (BodyPart* h = head.Get()) {
        const std::string neckName = c + n.neck, spineName = c + n.spine;
        // The neck is the unbroken run of matching bones directly above the head in the hierarchy;
        // if the head's parent does not match, the neck stays empty. The climb goes downwards
        // through the body, so each bone is inserted at the front and the list runs from the
        // lowest bone up.
        GameObject* b = h->Bone()->Parent();
        for (; b && b != &root && b->Name().find(neckName) != std::string::npos; b = b->Parent())
            neck.insert(neck.begin(), partOf(b));
        // Bones between head and spine are skipped here until the first spine name turns up, then
        // the next loop collects the unbroken run. Names are matched by substring, so "Spine",
        // "Spine1" and "Spine2" all count. The character's root object is never taken as a spine
        // bone.
        for (b = h->Bone(); b && b != &root && b->Name().find(spineName) == std::string::npos;) b = b->Parent();
        for (; b && b != &root && b->Name().find(spineName) != std::string::npos; b = b->Parent())
            spine.insert(spine.begin(), partOf(b));
    }
    // Toe and toe tip are optional: without a foot or a toe the handles end up empty, and the
    // sizing and joint code checks for that. The tip is simply the toe's first child.
    auto toes = [&](const Part& foot, Part& toe, Part& tip, const std::string& side) {
        toe = Part(foot ? BipedHelpers::FindLimbTip(foot->Bone(), root, side + n.toe) : nullptr);
        tip = Part();
        if (BodyPart* t = toe.Get(); t && !t->Bone()->Children().empty()) {
            GameObject* first = t->Bone()->Children().front();
            if (BodyPart* old = first->GetComponent<BodyPart>()) GetScene().Destroy(old);
            tip = first->AddComponent<BodyPart>();
        }
    };
    toes(leftFoot, leftToe, leftToeTip, l);
    toes(rightFoot, rightToe, rightToeTip, r);
    leftHandTip = Part(leftHand ? BipedHelpers::FindLimbTip(leftHand->Bone(), root, l + n.handTip) : nullptr);
    rightHandTip = Part(rightHand ? BipedHelpers::FindLimbTip(rightHand->Bone(), root, r + n.handTip) : nullptr);
}

void Biped::MapSymmetry(bool cardinal) {
    const std::pair<Part*, Part*> pairs[] = {
        {&leftCollar, &rightCollar}, {&leftUpperArm, &rightUpperArm}, {&leftForearm, &rightForearm},
        {&leftHand, &rightHand},     {&leftHandTip, &rightHandTip},   {&leftHip, &rightHip},
        {&leftLowerLeg, &rightLowerLeg}, {&leftFoot, &rightFoot},    {&leftToe, &rightToe},
        {&leftToeTip, &rightToeTip}};
    // A pair is matched when both sides exist; a part found on one side alone is left as it is.
    for (auto [a, b] : pairs)
        if (a->Get() && b->Get()) (*a)->MatchTo(*b->Get(), cardinal);
}

// Links each part to the one its joint hangs from, closing gaps in the trunk: without a neck the
// head hangs from the top spine bone, and the lowest spine bone hangs from the pelvis. It relies
// on neck and spine being ordered from the bottom up. The sizing and axis steps call it again, so
// they also work when called alone.
void Biped::SetParentParts() {
    const std::vector<BodyPart*> necks = Present(neck), spines = Present(spine);
    BodyPart* last = spines.empty() ? nullptr : spines.back();
    auto set = [](const Part& child, BodyPart* parent) {
        if (BodyPart* c = child.Get()) c->parentPart = parent;
    };
    set(headTip, head.Get());
    set(head, necks.empty() ? last : necks.back());
    for (size_t i = 0; i < necks.size(); ++i) necks[i]->parentPart = i ? necks[i - 1] : last;
    for (size_t i = 0; i < spines.size(); ++i) spines[i]->parentPart = i ? spines[i - 1] : pelvis.Get();
    for (auto [collar, upper, fore, hand, tip] :
         {std::tuple{&leftCollar, &leftUpperArm, &leftForearm, &leftHand, &leftHandTip},
          std::tuple{&rightCollar, &rightUpperArm, &rightForearm, &rightHand, &rightHandTip}}) {
        set(*collar, last);
        set(*upper, (collar->Get() && (*collar)->isRigidbody) ? collar->Get() : last);
        set(*fore, upper->Get());
        set(*hand, fore->Get());
        set(*tip, hand->Get());
    }
    for (auto [hip, lower, foot, toe, tip] : {std::tuple{&leftHip, &leftLowerLeg, &leftFoot, &leftToe, &leftToeTip},
                                              std::tuple{&rightHip, &rightLowerLeg, &rightFoot, &rightToe, &rightToeTip}}) {
        set(*hip, pelvis.Get());
        set(*lower, hip->Get());
        set(*foot, lower->Get());
        set(*toe, foot->Get());
        set(*tip, toe->Get());
    }
}

// Every part is first made a capsule and the exceptions follow, so upper arms, forearms and both
// leg bones are the ones that stay capsules. Shapes chosen earlier are overwritten. The order must
// stay, or the first loop would undo the exceptions.
void Biped::SetDefaultColliderShapes() {
    for (BodyPart* p : AllParts()) p->shapeType = ShapeType::Capsule;
    auto shape = [](const Part& p, ShapeType t) {
        if (BodyPart* b = p.Get()) b->shapeType = t;
    };
    shape(head, ShapeType::Sphere);
    for (const Part& p : neck) shape(p, ShapeType::Sphere);
    for (const Part& p : spine) shape(p, ShapeType::Sphere);
    shape(pelvis, ShapeType::Sphere);
    for (const Part* p : {&leftHand, &rightHand, &leftFoot, &rightFoot, &leftToe, &rightToe}) shape(*p, ShapeType::Box);
    for (const Part* p : {&leftCollar, &rightCollar, &headTip, &leftHandTip, &rightHandTip, &leftToeTip, &rightToeTip})
        shape(*p, ShapeType::None);
}

float Biped::CharacterHeight() const {
    float top = 0.0f;
    bool any = false;
    CollectMeshTops(Object(), top, any);
    // Measured from the character's own feet: a critter set up where it died may stand on a
    // floor far above or below the world's zero.
    if (any) top -= Object().transform.Position().y;
    // With nothing drawn, or no usable height, the distance from the character's origin to its
    // pelvis stands in: a pelvis 1.0 away gives 1.85. Without a pelvis the height is 0, and the
    // sizes derived from it are 0 as well.
    if (!any || rig::NearlyZero(top)) {
        GameObject* p = PelvisBone();
        return p ? glm::distance(p->transform.Position(), Object().transform.Position()) * 1.85f : 0.0f;
    }
    return top;
}

// Positive means the spheres intersect, negative is the gap between them. shapeSize.x is read as a
// diameter: sizes 0.36 and 0.24 with centres 0.25 apart give 0.30 - 0.25 = 0.05.
float Biped::ComputeSphereColliderOverlap(BodyPart& a, BodyPart& b) const {
    const glm::vec3 ca = a.Bone()->transform.TransformPoint(a.shapeCenter);
    const glm::vec3 cb = b.Bone()->transform.TransformPoint(b.shapeCenter);
    return (a.shapeSize.x + b.shapeSize.x) * 0.5f - glm::distance(ca, cb);
}

// Head, pelvis and the limb parts from hip to foot and upper arm to hand are used without a check,
// so they must exist before this is called. Collars, toes and tips may be absent. Sizes are
// fractions of the character's height, while capsule lengths follow the distances between bones.
void Biped::SetDefaultColliderSizes() {
    SetParentParts();
    Transform& rootT = Object().transform;
    const glm::vec3 scale = rootT.LocalScale();
    // Bones and meshes are measured with the root's own scale at one, and the scale is put back on
    // the last line. A return added in between would leave the character at the wrong size.
    rootT.SetLocalScale(glm::vec3(1.0f));
    for (BodyPart* p : AllParts()) {
        BodyPart* parent = p->parentPart.Get();
        if (!parent) continue;
        // A capsule runs along the local axis closest to the direction of the child bone. A parent
        // with several children, such as the pelvis, ends up with the axis of the child that comes
        // last in AllParts.
        const glm::vec3 d = NearestCardinalAxis(parent->Bone()->transform.InverseTransformPoint(WorldPos(p)));
        parent->capsuleDirection = d.z != 0.0f ? CapsuleDirection::Z : d.y != 0.0f ? CapsuleDirection::Y : CapsuleDirection::X;
    }
    const float H = CharacterHeight();
    auto size = [](BodyPart& p, float s) { p.shapeSize = glm::vec3(s); };
    auto length = [](BodyPart& p, const BodyPart& next, float k) { p.SetCapsuleLength(glm::distance(WorldPos(&p), WorldPos(&next)) * k); };
    auto halfway = [](BodyPart& p, const BodyPart& next) {
        p.shapeCenter = 0.5f * p.Bone()->transform.InverseTransformPoint(WorldPos(&next));
    };
    BodyPart& h = *head;
    size(h, 0.13f * H);
    {
        const glm::vec3 above = h.Bone()->transform.InverseTransformPoint(WorldPos(&h) + glm::vec3(0, H, 0)) * 0.3f;
        h.shapeCenter = NearestCardinalAxis(above) * glm::length(above);
    }
    const std::vector<BodyPart*> necks = Present(neck), spines = Present(spine);
    for (BodyPart* n : necks) {
        // The neck's size is split over its bones: at a height of 1.8, two bones get 0.075 * 1.8 /
        // 2 = 0.0675 each. Their colliders are switched off just below, so the neck does not
        // collide.
        size(*n, 0.075f * H / float(necks.size()));
        n->SetParentShapeCenter();
        n->isCollider = false;
    }
    // The torso widens upwards: the factor is 0.7 at the start of the spine and 1.0 at its end, so
    // at a height of 1.8 the sizes lie between 0.252 and 0.36.
    const AuthoredCurve spineCurve({CurveKey(0.0f, 0.7f), CurveKey(1.0f, 1.0f)});
    const std::vector<float> t = BipedHelpers::ComputeChainParameterValues(spines, SpineLength(), 0.7f);
    for (size_t i = 0; i < spines.size(); ++i) {
        size(*spines[i], 0.2f * H * spineCurve.Evaluate(t[i]));
        spines[i]->SetParentShapeCenter();
        if (i > 0) spines[i - 1]->shapeCenter *= 0.75f;
        spines[i]->shapeCenter *= 0.75f;
    }
    size(*pelvis, 0.18f * H);
    pelvis->shapeCenter = glm::vec3(0.0f);
    for (auto [hip, lower, foot, toe, tip] : {std::tuple{&leftHip, &leftLowerLeg, &leftFoot, &leftToe, &leftToeTip},
                                              std::tuple{&rightHip, &rightLowerLeg, &rightFoot, &rightToe, &rightToeTip}}) {
        size(**hip, 0.085f * H);
        // The capsule is 15 percent longer than the bone and centred on it, so it reaches past the
        // joint at both ends: a 0.40 thigh asks for 0.46, which is 0.03 over on each side.
        length(**hip, **lower, 1.15f);
        halfway(**hip, **lower);
        size(**lower, 0.0675f * H);
        length(**lower, **foot, 1.15f);
        halfway(**lower, **foot);
        size(**foot, 0.05f * H);
        (*foot)->SetCapsuleLength(glm::length((*foot)->shapeSize) * 1.2f);
        if (BodyPart* to = toe->Get()) {
            halfway(**foot, *to);
            size(*to, 0.05f * H);
            to->isCollider = false;
            if (BodyPart* ti = tip->Get()) halfway(*to, *ti);
        }
    }
    const glm::vec3 forward = rootT.Forward();
    for (auto [collar, upper, fore, hand] : {std::tuple{&leftCollar, &leftUpperArm, &leftForearm, &leftHand},
                                             std::tuple{&rightCollar, &rightUpperArm, &rightForearm, &rightHand}}) {
        if (BodyPart* co = collar->Get()) {
            size(*co, 0.08f * H);
            co->SetCapsuleLength(glm::length(co->shapeSize) * 0.8f);
            (*upper)->SetParentShapeCenter();
        }
        size(**upper, 0.0675f * H);
        length(**upper, **fore, 1.15f);
        halfway(**upper, **fore);
        size(**fore, 0.0575f * H);
        length(**fore, **hand, 1.15f);
        halfway(**fore, **hand);
        BodyPart& hd = **hand;
        size(hd, 0.0675f * H);
        const Transform& ht = hd.Bone()->transform;
        const glm::vec3 a = NearestCardinalAxis(ht.InverseTransformDirection(WorldPos(&hd) - WorldPos(fore->Get())));
        const float sx = hd.shapeSize.x;
        hd.shapeCenter = a * sx * 0.5f;
        const glm::vec3 b = NearestCardinalAxis(ht.InverseTransformDirection(forward));
        // Flattens the hand box to half its size along the axis that is neither the arm's nor the
        // character's forward. With the arm along x and forward along z, a size of 0.12 becomes
        // (0.12, 0.06, 0.12). If both snap to the same axis the cross product is zero and the box
        // stays a cube.
        hd.shapeSize -= glm::abs(glm::cross(b, a)) * sx * 0.5f;
    }
    if (BodyPart* last = spines.empty() ? nullptr : spines.back()) {
        const float o = ComputeSphereColliderOverlap(h, *last);
        if (o > 0.0f && !necks.empty()) {
            // A slight overlap with the head is cured by shrinking the top spine sphere: an
            // overlap of 0.01 on a size of 0.36 gives the factor 1 - 0.04 / 0.36, so a size of
            // 0.32. The radius loses twice the overlap, which leaves a gap. From one percent of
            // the height upwards the spine collider is dropped instead.
            if (o < 0.01f * H) last->shapeSize *= 1.0f - 4.0f * o / last->shapeSize.x;
            else last->isCollider = false;
        }
        BodyPart* first = spines.front();
        // A lowest spine sphere that overlaps the pelvis by more than 80 percent of its own size
        // adds almost nothing, so its collider is switched off.
        if (ComputeSphereColliderOverlap(*first, *pelvis) / first->shapeSize.x > 0.8f) first->isCollider = false;
    }
    rootT.SetLocalScale(scale);
}

void Biped::SetDefaultJointAxes(bool useCardinalAxes) {
    SetParentParts();
    const glm::vec3 R = Object().transform.Right(), F = Object().transform.Forward();
    auto set = [&](const Part& part, glm::vec3 primary, glm::vec3 secondary) {
        BodyPart* p = part.Get();
        if (!p) return;
        const Transform& t = p->Bone()->transform;
        // The axes are given as world directions but stored in the bone's own space, so they
        // depend on the pose at the time of the set-up. Snapping then replaces each one by the
        // nearest local axis.
        p->jointAxis = glm::normalize(t.InverseTransformDirection(primary));
        p->jointSecondaryAxis = glm::normalize(t.InverseTransformDirection(secondary));
        if (useCardinalAxes) {
            p->jointAxis = NearestCardinalAxis(p->jointAxis);
            p->jointSecondaryAxis = NearestCardinalAxis(p->jointSecondaryAxis);
        }
    };
    set(head, -R, F);
    for (const Part& p : neck) set(p, -R, F);
    for (const Part& p : spine) set(p, -R, F);
    set(leftCollar, {0, 0, 1}, {0, 1, 0});
    set(rightCollar, {0, 0, -1}, {0, 1, 0});
    auto limb = [&](const Part& p, const Part& next, glm::vec3 hint) {
        return rig::MakeTripod(WorldPos(next.Get()) - WorldPos(p.Get()), hint);
    };
    for (auto [upper, fore, hand, left] : {std::tuple{&leftUpperArm, &leftForearm, &leftHand, true},
                                           std::tuple{&rightUpperArm, &rightForearm, &rightHand, false}}) {
        // The forearm's frame is used for the hand as well, because the finger tip that would give
        // the hand a direction is optional. The right hand takes both axes with the opposite sign
        // to the left.
        const rig::Tripod u = limb(*upper, *fore, F), f = limb(*fore, *hand, F);
        set(*upper, -u.right, -u.up);
        set(*fore, -f.right, -f.up);
        if (left) set(*hand, f.up, -f.right);
        else set(*hand, -f.up, f.right);
    }
    // Feet and toes take their axes from the character's forward and right rather than from the
    // bones, so they need no toe or toe tip to point at.
    const rig::Tripod feet = rig::MakeTripod(F, R);
    for (auto [hip, lower, foot, toe] : {std::tuple{&leftHip, &leftLowerLeg, &leftFoot, &leftToe},
                                         std::tuple{&rightHip, &rightLowerLeg, &rightFoot, &rightToe}}) {
        const rig::Tripod h = limb(*hip, *lower, R), l = limb(*lower, *foot, R);
        set(*hip, h.up, -h.right);
        set(*lower, l.up, -l.right);
        set(*foot, feet.up, -feet.right);
        set(*toe, feet.up, -feet.right);
    }
}

void Biped::SetDefaultJointLimits() {
    // The starting rotations are stored together with the limits, so call this while the skeleton
    // stands in the pose the limits are meant for.
    for (BodyPart* p : AllParts()) p->StoreInitialRotation();
    auto limits = [](const Part& part, float a, float b, float c, float d) {
        if (BodyPart* p = part.Get()) {
            p->xMin = a;
            p->xMax = b;
            p->yMax = c;
            p->zMax = d;
        }
    };
    limits(head, -5, 10, 15, 10);
    BipedHelpers::SetJointChainLimits(Present(neck), NeckLength(), neckAngularDistribution, xMinNeck, xMaxNeck,
                                      yMaxNeck, zMaxNeck);
    BipedHelpers::SetJointChainLimits(Present(spine), SpineLength(), spineAngularDistribution, xMinSpine, xMaxSpine,
                                      yMaxSpine, zMaxSpine);
    for (const Part* side : {&leftCollar, &rightCollar}) limits(*side, 0, 20, 15, 0);
    for (auto [upper, fore, hand] : {std::tuple{&leftUpperArm, &leftForearm, &leftHand},
                                     std::tuple{&rightUpperArm, &rightForearm, &rightHand}}) {
        limits(*upper, -100, 50, 100, 100);
        // The elbow's range is 100 wide and ends at the bend measured in the current pose: with e
        // = 10 it runs from -90 to 10. The knee below is done the same way. The two zeros leave
        // the elbow no swing on its other axes.
        const float e = rig::BendAngle(WorldPos(upper->Get()), WorldPos(fore->Get()), WorldPos(hand->Get()));
        limits(*fore, e - 100, e, 0, 0);
        limits(*hand, -90, 30, 10, 45);
    }
    for (auto [hip, lower, foot, toe] : {std::tuple{&leftHip, &leftLowerLeg, &leftFoot, &leftToe},
                                         std::tuple{&rightHip, &rightLowerLeg, &rightFoot, &rightToe}}) {
        limits(*hip, -40, 100, 30, 45);
        const float k = rig::BendAngle(WorldPos(hip->Get()), WorldPos(lower->Get()), WorldPos(foot->Get()));
        limits(*lower, k - 100, k, 1, 1);
        limits(*foot, -45, 15, 5, 5);
        limits(*toe, -20, 20, 0, 0);
    }
    // Toes and tips stay in the skeleton as markers for directions and lengths but get no body of
    // their own, so they move with the bone that carries them.
    for (const Part* p : {&headTip, &leftHandTip, &rightHandTip, &leftToeTip, &rightToeTip, &leftToe, &rightToe})
        if (BodyPart* b = p->Get()) b->isRigidbody = false;
}

}  // namespace brv
