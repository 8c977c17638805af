/*
 * Sets up a character's body parts for physics, lets the body go limp and brings it back. Start
 * finds the parts if asked to, checks them, shares out the mass and gives them kinematic bodies.
 * CreateRagdoll then silences the animation, makes the bodies simulated, lifts them out of the
 * floor and joins them limb by limb towards the pelvis. From there FixedUpdate slackens the joints
 * and calms the body until it sleeps, and RemoveRagdoll returns to the stored pose. The required
 * parts must be present before masses or joints are dealt with, since those steps use them
 * unchecked.
 */
#include "rig/Biped.h"

#include "core/Log.h"
#include "engine/animation/AnimationComponent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/scene/Scene.h"
#include "engine/time/GameTime.h"
#include "engine/templates/FieldReader.h"
#include "rig/RigMath.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace brv {
namespace {

// The number of ancestors: 0 for a root object, 1 for its child.
int Depth(const GameObject* o) {
    int d = 0;
    for (const GameObject* p = o->Parent(); p; p = p->Parent()) ++d;
    return d;
}

float Distance(const BodyPart* a, const BodyPart* b) {
    return glm::distance(a->Bone()->transform.Position(), b->Bone()->transform.Position());
}

// Sum of the distances along a chain of parts, then to `end`.
float ChainLength(const std::vector<BodyPart*>& chain, const BodyPart* end) {
    // With parts 0.2 and 0.1 apart and `end` 0.3 beyond the last, the length is 0.6. A missing end
    // leaves out the last stretch, and an empty chain measures 0.
    float length = 0.0f;
    for (size_t i = 0; i + 1 < chain.size(); ++i) length += Distance(chain[i], chain[i + 1]);
    if (!chain.empty() && end) length += Distance(chain.back(), end);
    return length;
}

// Drops empty slots and keeps the order, so the chain walks can index the result without null
// checks.
std::vector<BodyPart*> Present(const std::vector<Handle<BodyPart>>& slots) {
    std::vector<BodyPart*> out;
    for (const auto& h : slots)
        if (BodyPart* p = h.Get()) out.push_back(p);
    return out;
}

}  // namespace

bool Biped::Configure(const nlohmann::json& f, std::string* error) {
    FieldReader r(f, error);
    r.Float("mass", mass);
    r.Bool("autoDistributeMass", autoDistributeMass);
    r.Bool("addCollidersOnStart", addCollidersOnStart);
    r.Float("xMinSpine", xMinSpine);
    r.Float("xMaxSpine", xMaxSpine);
    r.Float("yMaxSpine", yMaxSpine);
    r.Float("zMaxSpine", zMaxSpine);
    r.Curve("spineAngularDistribution", spineAngularDistribution);
    r.Float("xMinNeck", xMinNeck);
    r.Float("xMaxNeck", xMaxNeck);
    r.Float("yMaxNeck", yMaxNeck);
    r.Float("zMaxNeck", zMaxNeck);
    r.Curve("neckAngularDistribution", neckAngularDistribution);
    std::string from;
    r.String("automateSetup", from, "Max, Maya, HumanIK or Custom");
    // Naming a source is what switches the automatic setup on; without the field both settings
    // stay as they were.
    if (!from.empty()) {
        automateOnStart = true;
        if (from == "Max") automateFrom = DCCApplication::Max;
        else if (from == "Maya") automateFrom = DCCApplication::Maya;
        else if (from == "HumanIK") automateFrom = DCCApplication::HumanIK;
        else if (from == "Custom") automateFrom = DCCApplication::Custom;
        else r.Require(false, "automateSetup must be Max, Maya, HumanIK or Custom");
    }
    r.Require(mass > 0.0f, "mass must be above 0");
    return r.Ok();
}

void Biped::Start() {
    // A body that went limp the moment it was made (a smashed critter's remains) was set up then.
    if (_isRagdoll) return;
    // Bones are children made with the model: they are all there by the first frame.
    if (automateOnStart && !AutomateSetup(automateFrom)) return;
    // Comes after the automatic setup, which may be what fills the slots.
    if (!ValidateMinimumRequirements()) return;
    if (autoDistributeMass) DistributeMass();
    // Kinematic for now; CreateRagdoll asks for simulated bodies later.
    if (addCollidersOnStart) AddColliders(true);
}

// The body keeps some tone as it falls, then goes slack: a drive held on a body lying on the
// floor would keep pulling its limbs back towards the pose it died in, and it would never rest.
// Later the air thickens, so a body thrown far or wedged trembling between floor and wall
// settles all the same. Once every part has lain still for a moment the body is put to sleep;
// left to the physics, one trembling hand would keep the whole body awake.
void Biped::FixedUpdate() {
    constexpr float kToneHeld = 0.3f, kToneFade = 1.0f, kQuietFor = 0.5f;
    constexpr float kSettleFrom = 2.5f, kSettleOver = 1.5f, kSettleDrag = 4.0f, kSettleAngularDrag = 6.0f;
    if (!_isRagdoll) return;
    const float dt = GetScene().Time().DeltaTime();
    PhysicsWorld& world = GetScene().Physics().World();
    _limpTime += dt;
    // Full tone for 0.3 seconds, then a straight fade: half is left at 0.8 seconds and none from
    // 1.3 on.
    const float tone = std::clamp(1.0f - (_limpTime - kToneHeld) / kToneFade, 0.0f, 1.0f);
    // The second test looks at the time before this step, so the step that crosses 1.3 seconds
    // still writes a drive of zero strength. After that the joints are left alone. The 0.05 share
    // of the resistance is not scaled and stays after the fade.
    if (tone < 1.0f && _limpTime - dt <= kToneHeld + kToneFade)
        for (BodyPart* p : AllParts())
            if (p->joint) world.SetJointDrive(p->joint, _resistance * tone, 0.05f * _resistance, _maxForce);
    // Begins at 2.5 seconds and is complete at 4. Halfway, at 3.25 seconds, it adds 2 to the
    // part's own drag and 3 to its angular drag.
    const float settle = std::clamp((_limpTime - kSettleFrom) / kSettleOver, 0.0f, 1.0f);
    bool quiet = true, asleep = true;
    std::vector<BodyId> bodies;
    for (BodyPart* p : AllParts()) {
        Rigidbody* rb = p->Bone()->GetComponent<Rigidbody>();
        Collider* c = p->Bone()->GetComponent<Collider>();
        // Parts without a simulated body have no say in whether the whole lies still.
        if (!rb || rb->IsKinematic() || !c || !c->Body()) continue;
        bodies.push_back(c->Body());
        if (settle > 0.0f)
            world.SetDrag(c->Body(), rb->drag + settle * kSettleDrag, rb->angularDrag + settle * kSettleAngularDrag);
        asleep = asleep && world.IsSleeping(c->Body());
        // Turning speed times reach makes a linear speed, so a long part spinning on the spot is
        // not mistaken for a still one.
        const float surface =
            glm::length(world.GetVelocity(c->Body())) + glm::length(world.GetAngularVelocity(c->Body())) * p->Reach();
        quiet = quiet && surface < BodyPart::kQuietSpeed;
    }
    // One moving part starts the count again: 0.4 quiet seconds followed by a twitch count for
    // nothing. A body already asleep, or one with no simulated parts, keeps the timer at zero.
    _quietTime = (quiet && !asleep) ? _quietTime + dt : 0.0f;
    if (_quietTime < kQuietFor) return;
    // The parts are put to sleep in the same step, so that no waking neighbour keeps the others
    // going. With the timer cleared, a body disturbed later must again be quiet for the full half
    // second.
    for (BodyId b : bodies) world.Sleep(b);
    _quietTime = 0.0f;
}

AnimationComponent* Biped::Animation() const {
    if (GameObject* o = anim.Get())
        if (AnimationComponent* a = o->GetComponent<AnimationComponent>()) return a;
    // Reached when the handle is empty or its object carries no animation component.
    return Object().GetComponentInChildren<AnimationComponent>(true);
}

// The spine list runs upwards from the pelvis, so its last part is the one the neck, or the head
// without a neck, is joined to.
BodyPart* Biped::LastSpine() const {
    std::vector<BodyPart*> s = Present(spine);
    return s.empty() ? nullptr : s.back();
}

// Mass, colliders, settling, snapshots and removal walk this list, so a new slot has to be added
// here or they pass it by. Empty slots are left out. The order is not parent before child;
// AddColliders sorts for itself.
std::vector<BodyPart*> Biped::AllParts() const {
    std::vector<BodyPart*> out;
    auto add = [&](const Part& p) {
        if (BodyPart* b = p.Get()) out.push_back(b);
    };
    add(headTip);
    add(head);
    for (const Part& p : neck) add(p);
    for (const Part& p : spine) add(p);
    for (const Part* p : {&pelvis, &leftCollar, &leftUpperArm, &leftForearm, &leftHand, &leftHandTip, &rightCollar,
                          &rightUpperArm, &rightForearm, &rightHand, &rightHandTip, &leftHip, &leftLowerLeg,
                          &leftFoot, &leftToe, &leftToeTip, &rightHip, &rightLowerLeg, &rightFoot, &rightToe,
                          &rightToeTip})
        add(*p);
    return out;
}

// Measured up to the first neck part, or to the head when there is no neck.
float Biped::SpineLength() const {
    std::vector<BodyPart*> n = Present(neck);
    return ChainLength(Present(spine), n.empty() ? head.Get() : n.front());
}

float Biped::NeckLength() const { return ChainLength(Present(neck), head.Get()); }

// Neck, collars, toes and tips may be missing. The names are gathered first, so one log line tells
// of each gap instead of stopping at the first.
bool Biped::ValidateMinimumRequirements() const {
    std::string missing;
    auto need = [&](const Part& p, const char* name) {
        if (!p) missing += std::string(" ") + name;
    };
    need(head, "Head");
    // An empty slot is no spine part: the chain walks would skip it and the body lose its middle.
    const bool spineMissing =
        spine.empty() || std::any_of(spine.begin(), spine.end(), [](const Part& p) { return !p; });
    if (spineMissing) missing += " Spine";
    need(pelvis, "Pelvis");
    need(leftUpperArm, "LeftUpperArm");
    need(leftForearm, "LeftForearm");
    need(leftHand, "LeftHand");
    need(rightUpperArm, "RightUpperArm");
    need(rightForearm, "RightForearm");
    need(rightHand, "RightHand");
    need(leftHip, "LeftHip");
    need(leftLowerLeg, "LeftLowerLeg");
    need(leftFoot, "LeftFoot");
    need(rightHip, "RightHip");
    need(rightLowerLeg, "RightLowerLeg");
    need(rightFoot, "RightFoot");
    if (missing.empty()) return true;
    Log::Error("The following required parts are missing:" + missing);
    return false;
}

void Biped::DistributeMass() {
    if (!ValidateMinimumRequirements()) return;
    const float M = mass;
    // The shares below are added up, so without this a second call would pile new mass on the old.
    for (BodyPart* p : AllParts()) p->mass = 0.0f;
    head->mass += 0.073f * M;
    const std::vector<BodyPart*> necks = Present(neck);
    const std::vector<BodyPart*> spines = Present(spine);
    // A chain whose bones all sit on one point has no length: its share is split evenly.
    auto share = [](const std::vector<BodyPart*>& chain, const BodyPart* end, float total) {
        const float length = ChainLength(chain, end);
        for (size_t i = 0; i < chain.size(); ++i) {
            const BodyPart* next = i + 1 < chain.size() ? chain[i + 1] : end;
            const float d = next ? Distance(chain[i], next) : 0.0f;
            // Each part weighs by the stretch to the next one. A spine share of 26.8 (mass 80)
            // over stretches of 0.1, 0.1 and 0.2 gives 6.7, 6.7 and 13.4.
            chain[i]->mass += rig::NearlyZero(length) ? total / float(chain.size()) : total * d / length;
        }
    };
    // A neck whose last part has no rigidbody passes its share to the top of the spine, where
    // there is a body to carry it.
    if (!necks.empty() && necks.back()->isRigidbody) share(necks, head.Get(), 0.02f * M);
    else spines.back()->mass += 0.02f * M;
    share(spines, necks.empty() ? head.Get() : necks.front(), 0.335f * M);
    pelvis->mass += 0.15f * M;
    // Each leg gets 0.161 of the mass, whichever parts are simulated. A foot without a rigidbody
    // leaves its share and the toe's to the lower leg, which then holds 0.058; a toe without one
    // leaves its share to the foot.
    auto leg = [&](BodyPart& hip, BodyPart& lower, BodyPart& foot, BodyPart* toe) {
        hip.mass += 0.103f * M;
        lower.mass += 0.043f * M;
        (foot.isRigidbody ? foot : lower).mass += 0.0125f * M;
        BodyPart& toeShare = (toe && toe->isRigidbody) ? *toe : foot.isRigidbody ? foot : lower;
        toeShare.mass += 0.0025f * M;
    };
    leg(*leftHip, *leftLowerLeg, *leftFoot, leftToe.Get());
    leg(*rightHip, *rightLowerLeg, *rightFoot, rightToe.Get());
    // A hand without a rigidbody gives its share to the forearm, which then carries 0.023 of the
    // mass instead of 0.016.
    auto arm = [&](BodyPart* collar, BodyPart& upper, BodyPart& fore, BodyPart& hand) {
        upper.mass += 0.026f * M;
        fore.mass += 0.016f * M;
        (hand.isRigidbody ? hand : fore).mass += 0.007f * M;
        auto com = [](BodyPart& p, const BodyPart& next, float f) {
            // The next bone's local position is its offset from its direct parent, so a fraction
            // of it lies on the line between the two. This holds while the next bone is a direct
            // child: a forearm 0.3 away puts the upper arm's centre at 0.1539.
            p.centerOfMass = next.Bone()->transform.LocalPosition() * f;
            p.isCenterOfMassManual = true;
        };
        if (collar) com(*collar, upper, 0.5f);
        com(upper, fore, 0.513f);
        com(fore, hand, 0.039f);
    };
    arm(leftCollar.Get(), *leftUpperArm, *leftForearm, *leftHand);
    arm(rightCollar.Get(), *rightUpperArm, *rightForearm, *rightHand);
    for (auto [hip, lower, foot] : {std::tuple{leftHip.Get(), leftLowerLeg.Get(), leftFoot.Get()},
                                    std::tuple{rightHip.Get(), rightLowerLeg.Get(), rightFoot.Get()}}) {
        hip->centerOfMass = lower->Bone()->transform.LocalPosition() * 0.372f;
        lower->centerOfMass = foot->Bone()->transform.LocalPosition() * 0.0371f;
        hip->isCenterOfMassManual = lower->isCenterOfMassManual = foot->isCenterOfMassManual = true;
    }
}

void Biped::AddColliders(bool isKinematic) {
    // Root-most bodies first: the physics writes bodies back in the order they were made, and a
    // parent bone moved after its child would carry the child off its body.
    std::vector<BodyPart*> parts = AllParts();
    // Stable, so that parts at the same depth keep the order of AllParts.
    std::stable_sort(parts.begin(), parts.end(),
                     [](const BodyPart* a, const BodyPart* b) { return Depth(a->Bone()) < Depth(b->Bone()); });
    for (BodyPart* p : parts) {
        if (p->isCollider) p->AddCollider();
        if (p->isRigidbody) p->AddRigidbody(isKinematic);
    }
}

void Biped::CreateRagdoll(float resistence, float maxForce) {
    // A body that is limp already keeps its joints and timers. The check also guards what follows,
    // where the last spine part, the pelvis and the limbs are used without asking.
    if (_isRagdoll || !ValidateMinimumRequirements()) return;
    _isRagdoll = true;
    _resistance = resistence;
    _maxForce = maxForce;
    _limpTime = _quietTime = 0.0f;
    // Left running, the animation would go on posing the bones that the physics is now to move.
    if (AnimationComponent* a = Animation()) {
        a->Stop();
        a->SetEnabled(false);
    }
    AddColliders(false);
    // Bodies kept from an earlier death still have the thick air it settled in.
    for (BodyPart* p : AllParts())
        if (Rigidbody* rb = p->Bone()->GetComponent<Rigidbody>())
            if (Collider* c = p->Bone()->GetComponent<Collider>(); c && c->Body())
                GetScene().Physics().World().SetDrag(c->Body(), rb->drag, rb->angularDrag);
    // Has to follow AddColliders, since the overlap is measured on the bodies made there.
    LiftClearOfTheFloor();
    // Passes over an empty slot, a missing target or a child without a rigidbody, so optional
    // parts need no test at each call.
    auto connect = [&](const Part& child, BodyPart* target) {
        if (BodyPart* c = child.Get(); c && target && c->isRigidbody) c->ConnectTo(*target, resistence, maxForce);
    };
    const std::vector<BodyPart*> necks = Present(neck);
    const std::vector<BodyPart*> spines = Present(spine);
    BodyPart* last = spines.back();
    if (!necks.empty()) {
        connect(head, necks.back());
        // Runs from the top down to index 1: three neck parts join 2 to 1 and then 1 to 0, and a
        // single one joins nothing here. Part 0 is tied to the spine after the loop.
        for (size_t i = necks.size(); i-- > 1;) necks[i]->ConnectTo(*necks[i - 1], resistence, maxForce);
        necks.front()->ConnectTo(*last, resistence, maxForce);
    } else {
        connect(head, last);
    }
    for (size_t i = spines.size(); i-- > 1;) spines[i]->ConnectTo(*spines[i - 1], resistence, maxForce);
    spines.front()->ConnectTo(*pelvis, resistence, maxForce);
    auto arm = [&](const Part& collar, const Part& upper, const Part& fore, const Part& hand) {
        if (collar && collar->isRigidbody) {
            connect(collar, last);
            connect(upper, collar.Get());
        }
        // Without a simulated collar the upper arm has no joint yet and hangs directly on the last
        // spine part.
        if (!upper->joint) connect(upper, last);
        connect(fore, upper.Get());
        connect(hand, fore.Get());
    };
    arm(leftCollar, leftUpperArm, leftForearm, leftHand);
    arm(rightCollar, rightUpperArm, rightForearm, rightHand);
    auto leg = [&](const Part& hip, const Part& lower, const Part& foot, const Part& toe) {
        connect(hip, pelvis.Get());
        connect(lower, hip.Get());
        // The toe is joined through the foot, so a foot without a body leaves the toe unjoined
        // too.
        if (foot->isRigidbody) {
            connect(foot, lower.Get());
            connect(toe, foot.Get());
        }
    };
    leg(leftHip, leftLowerLeg, leftFoot, leftToe);
    leg(rightHip, rightLowerLeg, rightFoot, rightToe);
    // The joints lead down to the pelvis and it gets none of its own. Were it still kinematic, the
    // rest of the body would dangle from it in the air.
    if (Rigidbody* rb = pelvis->Bone()->GetComponent<Rigidbody>()) rb->SetKinematic(false);
}

// A running foot dips into the floor, and a foot's box reaches below the sole: left there, the
// solver pushes it out on the first step fast enough to throw the whole body up. The body is
// lifted clear by its deepest overlap first.
void Biped::LiftClearOfTheFloor() {
    // A little extra height so the lifted body does not start in contact: an overlap of 0.05
    // raises it by 0.052.
    constexpr float kClearance = 0.002f;
    PhysicsWorld& world = GetScene().Physics().World();
    const glm::vec3 up(0, 1, 0);
    const std::vector<BodyPart*> parts = AllParts();
    float depth = 0.0f;
    for (BodyPart* p : parts)
        if (Collider* c = p->Bone()->GetComponent<Collider>(); c && c->Body())
            depth = std::max(depth, world.PenetrationAlong(c->Body(), up));
    // Nothing reaches into the floor, so bones and bodies stay where they are.
    if (depth <= 0.0f) return;
    auto isPart = [&](const GameObject* o) {
        return std::any_of(parts.begin(), parts.end(), [&](const BodyPart* p) { return p->Bone() == o; });
    };
    // Moving the root-most parts' bones carries the rest of the skeleton.
    for (BodyPart* p : parts) {
        // Climbs past bones that are no parts, since a part may sit several bones below the next
        // one. A part with another part above it is carried along, and moving it as well would
        // lift it twice.
        const GameObject* above = p->Bone()->Parent();
        while (above && !isPart(above)) above = above->Parent();
        if (!above) p->Bone()->transform.SetPosition(p->Bone()->transform.Position() + up * (depth + kClearance));
    }
    // The physics moves simulated bodies, not their bones: they are put where the bones now are.
    for (BodyPart* p : parts)
        if (Collider* c = p->Bone()->GetComponent<Collider>(); c && c->Body())
            world.SetTransform(c->Body(), p->Bone()->transform.Position(), p->Bone()->transform.Rotation());
}

void Biped::RemoveRagdoll(bool removeColliders) {
    if (!_isRagdoll) return;
    GameObject* p = PelvisBone();
    // Noted before the parts are reset, because that moves the pelvis away from where the body
    // came to lie.
    const glm::vec3 at = p ? p->transform.Position() : glm::vec3(0.0f);
    for (BodyPart* part : AllParts()) {
        part->RemovePhysics(removeColliders);
        part->ResetToPositionSnapshot();
    }
    // The pose is the stored one but the place is where the body fell, so the character does not
    // jump back to where the snapshot was taken.
    if (p) p->transform.SetPosition(at);
    _isRagdoll = false;
    // Switched on last, when the parts' physics is gone and the pose is back.
    if (AnimationComponent* a = Animation()) a->SetEnabled(true);
}

// To be called before the body goes limp: RemoveRagdoll sets the parts back to what is stored
// here.
void Biped::SnapshotPosition() {
    for (BodyPart* p : AllParts()) p->StorePositionSnapshot();
}

GameObject* Biped::PelvisBone() const { return pelvis ? pelvis->Bone() : nullptr; }

// One waking part is enough for false. With no simulated body at all the answer is false too, so a
// character still animated does not count as having come to rest.
bool Biped::AtRest() const {
    PhysicsWorld& world = GetScene().Physics().World();
    bool any = false;
    for (BodyPart* p : AllParts()) {
        Rigidbody* rb = p->Bone()->GetComponent<Rigidbody>();
        Collider* c = p->Bone()->GetComponent<Collider>();
        if (!rb || rb->IsKinematic() || !c || !c->Body()) continue;
        if (!world.IsSleeping(c->Body())) return false;
        any = true;
    }
    return any;
}

FallenOrientation Biped::GetCharacterFallenOrientation() const {
    const std::vector<BodyPart*> spines = Present(spine);
    GameObject* p = PelvisBone();
    // Without the bones to judge by, the answer falls back to Prone.
    if (!p || spines.empty() || !rightHip) return FallenOrientation::Prone;
    const Transform& t = p->transform;
    glm::vec3 toSpine = t.InverseTransformPoint(spines.front()->Bone()->transform.Position());
    // A first spine bone sitting right on the pelvis gives no direction, so the second one is
    // used.
    if (rig::NearlyZero(glm::dot(toSpine, toSpine)) && spines.size() > 1)
        toSpine = t.InverseTransformPoint(spines[1]->Bone()->transform.Position());
    // Rigs differ in how the pelvis axes point, so up the spine and out to the right hip are found
    // from the bones. Snapping to the nearest axis keeps a bent spine from tilting the result.
    const glm::vec3 A = rig::NearestCardinalAxis(toSpine);
    const glm::vec3 B = rig::NearestCardinalAxis(t.InverseTransformPoint(rightHip->Bone()->transform.Position()));
    // The cross product of B and A, the axis through belly and back. With the spine along y and
    // the right hip along x it is (0, 0, 1); if that direction points upwards in the world, the
    // body is Supine.
    const glm::vec3 n(B.y * A.z - B.z * A.y, B.z * A.x - B.x * A.z, B.x * A.y - B.y * A.x);
    return glm::dot(t.TransformDirection(n), glm::vec3(0, 1, 0)) > 0.0f ? FallenOrientation::Supine
                                                                        : FallenOrientation::Prone;
}

}  // namespace brv
