/*
 * Each physics step sweeps a capsule from the knight's last clear position towards where the model
 * now stands, so that a fast run cannot skip over a thin obstacle between steps. A hit is first
 * announced through the event dispatcher; unless a listener marks it as handled, the impact is
 * recorded and the knight dies. The death half reads that impact and the knight's death type to
 * choose pose, sounds, ragdoll and camera. Revival undoes the physical changes and restarts the
 * sweep from a new position.
 */
#include "knight/CharacterCollision.h"
#include "knight/KnightWeight.h"
#include "knight/RunJuice.h"

#include "core/Layers.h"
#include "core/Random.h"
#include "core/Rotation.h"
#include "engine/animation/AnimationComponent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/Scene.h"
#include "services/AccessOptions.h"
#include "engine/templates/FieldReader.h"
#include "engine/templates/TemplateLibrary.h"
#include "knight/Character.h"
#include "knight/GameCamera.h"
#include "rig/Biped.h"
#include "services/AudioManager.h"
#include "services/EventDispatcher.h"

#include <nlohmann/json.hpp>

namespace brv {

// The default mask is set before the field is read, and Debugging is range-checked before it is
// cast to the enum; the return value reports a bad number.
bool CharacterCollision::Configure(const nlohmann::json& f, std::string* error) {
    FieldReader r(f, error);
    CollideLayers = (1u << Layers::Wall) | (1u << Layers::Hazard) | (1u << Layers::Pickup);
    r.Layers("CollideLayers", CollideLayers);
    r.String("WallCrackPrefab", WallCrackPrefab);
    int32_t debugging = 0;
    r.Int("Debugging", debugging);
    r.Require(debugging >= 0 && debugging <= 2, "Debugging must be 0 (none), 1 (collide only) or 2 (full)");
    Debugging = CollisionDebugging(debugging);
    return r.Ok();
}

// The camera handles are copied from the knight once, here; a later change to the knight's own
// handles is not picked up.
void CharacterCollision::Start() {
    Char = Object().GetComponent<Character>();
    if (Character* c = Char.Get()) {
        CameraFocusPoint = c->CameraFocus;
        GameCamera = c->GameCamera;
    }
}

void CharacterCollision::FixedUpdate() {
    Character* knight = Char.Get();
    if (Disabled || !knight || knight->Mode != CharacterMode::Run) return;
    GameObject* viz = knight->CharacterVisualization.Get();
    if (!viz) return;
    const glm::vec3 p = viz->transform.Position();
    // With no earlier position to sweep from, this step only records one. After a revival this
    // avoids a sweep from the place of death.
    if (NoLastGoodPosition) {
        LastGoodPosition = p;
        NoLastGoodPosition = false;
        return;
    }
    // The extra 0.5 looks ahead of the model and keeps the length above zero when it has not
    // moved: a move of 0.4 sweeps 0.9.
    const float length = glm::distance(LastGoodPosition, p) + 0.5f;
    glm::vec3 top, direction;
    // Sliding lowers the capsule's end points to 0.5 and 0.75 above the position, from 1.0 and
    // 1.25, so it passes under what a standing knight would hit. It also sweeps along the model's
    // facing instead of its movement.
    if (Sliding) {
        top = LastGoodPosition + glm::vec3(0.0f, 0.75f, 0.0f);
        direction = viz->transform.Forward();
    } else {
        top = LastGoodPosition + glm::vec3(0.0f, 1.25f, 0.0f);
        glm::vec3 d = p - LastGoodPosition;
        // Downward motion is dropped so that a fall does not tilt the sweep towards the ground.
        if (d.y < 0.0f) d.y = 0.0f;
        const float len = glm::length(d);
        d = len > 0.00001f ? d / len : glm::vec3(0.0f);
        // Limits how steeply a jump tilts the sweep. A direction of (0, 0.6, 0.8) becomes (0,
        // 0.25, 0.8), then about (0, 0.30, 0.95) once normalised again.
        d = glm::min(d, glm::vec3(1.0f, 0.25f, 1.0f));
        const float len2 = glm::length(d);
        direction = len2 > 0.00001f ? d / len2 : glm::vec3(0.0f);
    }
    const glm::vec3 bottom = top - glm::vec3(0.0f, 0.25f, 0.0f);
    auto hit = GetScene().Physics().CapsuleCast(bottom, top, 0.25f, direction, length, CollideLayers);
    if (!hit) {
        LastGoodPosition = p;
        return;
    }
    hitObject = hit->object;
    // Must be cleared before the event goes out: a listener spares the knight by setting it during
    // the call.
    CollisionHandled = false;
    EventDispatcher::OnCollided(hit->object);
    if (CollisionHandled) {
        // Read again instead of reusing p, since a listener may have moved the model.
        LastGoodPosition = viz->transform.Position();
        return;
    }
    ImpactPoint = hit->point;
    // The surface normal points out of the obstacle, so its negative points into it. OnDeath turns
    // the knight and places the crack by these values, so they are stored before Die.
    ImpactDirection = -hit->normal;
    knight->Die(hitObject.Get());
}

void CharacterCollision::FocusCamera(GameObject* focus, bool follow) {
    GameObject* cameraObject = GameCamera.Get();
    // The type needs its namespace because the member GameCamera hides it inside this class.
    auto* camera = cameraObject ? cameraObject->GetComponent<brv::GameCamera>() : nullptr;
    if (!camera) return;
    camera->PointToFocus = focus;
    camera->SeekFollowObject = follow;
}

void CharacterCollision::OnDeath() {
    // Set before anything else, so the sweep stays off until OnAlive.
    Disabled = true;
    Character* knight = Char.Get();
    if (!knight) return;
    if (GameObject* cameraObject = GameCamera.Get())
        if (auto* camera = cameraObject->GetComponent<CameraComponent>())
            camera->Shake(glm::vec3(0.2f * RunJuice::Motion()), 0.25f);
    GameObject* viz = knight->CharacterVisualization.Get();
    if (KnightWeight* weight = viz ? viz->GetComponent<KnightWeight>() : nullptr) weight->Settle();
    switch (knight->deathType) {
        case DeathType::Wall: {
            if (AnimationComponent* anim = knight->Animation()) anim->Play("wall_death");
            const glm::vec3 into = glm::length(ImpactDirection) > 0.0f ? glm::normalize(ImpactDirection)
                                                                       : knight->GetTransform().Forward();
            // The height is dropped so the knight turns to the wall without leaning.
            const glm::quat facing = LookRotation(glm::vec3(into.x, 0.0f, into.z));
            knight->GetTransform().SetRotation(facing);
            if (TemplateLibrary* library = GetScene().Templates(); library && library->Has(WallCrackPrefab)) {
                // Moved 0.01 back out of the wall so the crack does not flicker within its
                // surface.
                const glm::vec3 at = ImpactPoint + glm::vec3(0.0f, 0.3f, 0.0f) - into * 0.01f;
                glm::vec3 euler = EulerFromQuat(facing);
                euler.x = 0.0f;
                WallCrack = library->Instantiate(GetScene(), WallCrackPrefab, nullptr, at, QuatFromEuler(euler), nullptr);
            }
            AudioManager::Play("knight_death_wall");
            knight->PlayImpactDeathSound();
            // About one wall death in three keeps the animated pose, with the model's origin one
            // unit below the impact; the others go limp.
            if (GameRandom().Range(0.0f, 1.0f) < 0.33f) {
                if (viz) viz->transform.SetPosition(ImpactPoint - glm::vec3(0.0f, 1.0f, 0.0f));
            } else {
                GoRagdoll();
            }
            FocusCamera(viz, false);
            break;
        }
        case DeathType::Mimic:
            AudioManager::Play("mimic_chew_burp");
            FocusCamera(viz, false);
            knight->SetVisible(false);
            break;
        case DeathType::JellyCube:
            if (AnimationComponent* anim = knight->Animation()) anim->Play("jelly_death");
            FocusCamera(viz, false);
            AudioManager::Play("knight_death_jellycube1");
            break;
        case DeathType::Default:
        case DeathType::None:
            GoRagdoll();
            knight->PlayImpactDeathSound();
            break;
    }
}

// Gives null for a missing rig and for one that fails its own check, so callers need a single test
// to fall back to the one-body way.
Biped* CharacterCollision::Rig() const {
    Character* knight = Char.Get();
    GameObject* viz = knight ? knight->CharacterVisualization.Get() : nullptr;
    Biped* rig = viz ? viz->GetComponent<Biped>() : nullptr;
    return rig && rig->ValidateMinimumRequirements() ? rig : nullptr;
}

void CharacterCollision::GoRagdoll() {
    Character* knight = Char.Get();
    if (!knight) return;
    Transform& root = knight->GetTransform();
    // Backs off along the facing first, to give the bodies room before they are pushed forward.
    root.Translate(-root.Forward(), true);
    GameObject* viz = knight->CharacterVisualization.Get();
    if (!viz) return;
    if (Biped* rig = Rig()) {
        // A second call on a limp body neither rebuilds the ragdoll nor pushes it again.
        if (!rig->isRagdoll()) {
            for (BodyPart* part : rig->AllParts()) part->Bone()->SetLayer(Layers::Ragdoll);
            rig->CreateRagdoll(15.0f, 85.0f);
            // The push is shared by mass, so the whole body gains one speed and no light part flies off.
            const float total = std::max(rig->mass, 0.001f);
            // In a rig of mass 80, a part of 8 gets 400 and a part of 2 gets 100: both 50 per unit
            // of mass.
            for (BodyPart* part : rig->AllParts())
                if (Rigidbody* rb = part->Bone()->GetComponent<Rigidbody>(); rb && !rb->IsKinematic())
                    rb->AddForce(root.Forward() * (4000.0f * rb->mass / total));
        }
        FocusCamera(RagdollFocusPoint.Get() ? RagdollFocusPoint.Get() : rig->PelvisBone(), false);
        return;
    }
    // A model without a rig topples as one body.
    if (AnimationComponent* anim = knight->Animation()) anim->Stop();
    viz->SetLayer(Layers::Ragdoll);
    Collider* body = viz->GetComponent<Collider>();
    if (!body) {
        body = viz->AddComponent<Collider>();
        body->shape = ColliderShape::Capsule;
        body->radius = 0.35f;
        body->height = 1.9f;
        // Half of the height, so the capsule's foot rests at the model's origin.
        body->center = {0.0f, 0.95f, 0.0f};
        body->Refresh();
    }
    Rigidbody* rb = viz->GetComponent<Rigidbody>();
    if (!rb) {
        rb = viz->AddComponent<Rigidbody>();
        rb->mass = 80.0f;
    }
    rb->AddForce(root.Forward() * 4000.0f);
    rb->SetAngularVelocity(root.Right() * -4.0f);
    FocusCamera(viz, false);
}

void CharacterCollision::GoAnimted() {
    Character* knight = Char.Get();
    GameObject* viz = knight ? knight->CharacterVisualization.Get() : nullptr;
    if (!viz) return;
    if (Biped* rig = Rig(); rig && rig->isRagdoll()) {
        rig->RemoveRagdoll();
        for (BodyPart* part : rig->AllParts()) part->Bone()->SetLayer(Layers::Default);
    }
    if (Rigidbody* rb = viz->GetComponent<Rigidbody>()) GetScene().Destroy(rb);
    if (Collider* c = viz->GetComponent<Collider>()) GetScene().Destroy(c);
    viz->SetLayer(Layers::Default);
    // Physics or the wall pose may have carried the model away; this puts it back on its parent,
    // unrotated.
    viz->transform.SetLocal(glm::vec3(0.0f), glm::quat(1, 0, 0, 0));
}

void CharacterCollision::OnAlive() {
    Disabled = false;
    // Makes the next running step record a position before it sweeps again.
    NoLastGoodPosition = true;
    GoAnimted();
    FocusCamera(CameraFocusPoint.Get(), true);
    if (GameObject* crack = WallCrack.Get()) GetScene().Destroy(crack);
    WallCrack.Reset();
    if (Character* knight = Char.Get())
        if (GameObject* viz = knight->CharacterVisualization.Get()) viz->transform.SetLocalPosition(glm::vec3(0.0f));
}

}  // namespace brv
