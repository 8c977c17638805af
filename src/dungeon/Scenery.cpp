/*
 * Runs the start room's doors and the small scenery components. Configure takes authored values
 * and child names from the template, and Awake or OnEnable then turns names into handles or finds
 * a component. Those handles may stay empty, so each use checks them first. The doors move in
 * Update between StartOpeningDoors and the moment the right door has passed 90 degrees, while the
 * sign and the room's reset are driven by messages.
 */
#include "dungeon/Scenery.h"

#include "core/Random.h"
#include "core/Rotation.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/Scene.h"
#include "engine/render/RenderComponents.h"
#include "engine/templates/FieldReader.h"
#include "engine/time/GameTime.h"

#include <nlohmann/json.hpp>

namespace brv {

bool StartingArea::Configure(const nlohmann::json& f, std::string* error) {
    FieldReader r(f, error);
    r.String("LeftDoor", leftName);
    r.String("RightDoor", rightName);
    r.String("DoorSound", soundName);
    r.String("MainMesh", mainName);
    r.String("CroppedMesh", croppedName);
    r.Float("OpenSpeed", OpenSpeed);
    // A negative speed would turn the right door below 0, which reads as nearly 360 degrees and
    // would end the opening at once.
    if (OpenSpeed < 0) {
        if (error) *error = "OpenSpeed must not be negative";
        return false;
    }
    return r.Ok();
}

void StartingArea::Awake() {
    SharedInstance = this;
    GameObject& o = Object();
    // An empty name means the template has no such part; it is not searched for.
    auto find = [&](const std::string& n) -> GameObject* { return n.empty() ? nullptr : o.FindDescendant(n); };
    LeftDoor = find(leftName);
    RightDoor = find(rightName);
    if (GameObject* s = find(soundName)) DoorSound = s->GetComponent<AudioSource>();
    if (GameObject* m = find(mainName)) MainMesh = m->GetComponent<MeshRenderer>();
    if (GameObject* c = find(croppedName)) CroppedMesh = c->GetComponent<MeshRenderer>();
}

void StartingArea::OnDestroy() {
    // Another StartingArea may have taken the place since, and its registration must survive this
    // one's end.
    if (SharedInstance == this) SharedInstance = nullptr;
}

void StartingArea::OnMessage(std::string_view name, const MessageArg&) {
    if (name == "Reset") Reset();
}

// Also stops an opening in progress; otherwise the next Update would turn the closed doors again.
void StartingArea::Reset() {
    if (GameObject* l = LeftDoor.Get()) l->transform.SetEulerAngles({0, 0, 0});
    if (GameObject* r = RightDoor.Get()) r->transform.SetEulerAngles({0, 0, 0});
    ShouldOpenDoors = false;
    if (MeshRenderer* m = MainMesh.Get()) m->visible = true;
}

void StartingArea::StartOpeningDoors() {
    ShouldOpenDoors = true;
    if (AudioSource* s = DoorSound.Get()) s->Play();
}

void StartingArea::Update() {
    if (!ShouldOpenDoors) return;
    // Converts radians to degrees: at OpenSpeed 1 and a frame of 0.02 s the doors turn about 1.15
    // degrees, so they need about 1.6 s for 90.
    const float turn = 57.29578f * OpenSpeed * GetScene().Time().DeltaTime();
    if (GameObject* l = LeftDoor.Get()) l->transform.Rotate({0, -turn, 0}, true);
    // The right door alone decides when both stop, as the left one's yaw counts down from 360.
    // Without a right door the opening ends after one frame.
    GameObject* r = RightDoor.Get();
    if (r) r->transform.Rotate({0, turn, 0}, true);
    // Yaw read as in [0, 360): the right door opens towards +90.
    if (!r || r->transform.EulerAngles().y > 90.0f) ShouldOpenDoors = false;
}

void DistanceSign::Awake() { Label = Object().FindDescendant("Label"); }

void DistanceSign::OnMessage(std::string_view name, const MessageArg& arg) {
    if (name != "SetText") return;
    // The cast gives null unless the argument holds exactly a std::string; a character pointer,
    // for example, is ignored.
    if (const auto* text = std::any_cast<std::string>(&arg)) {
        Text = *text;
        // Without a "Label" child the text goes on the sign's own object. The WorldText is made at
        // the first message and reused afterwards.
        GameObject* target = Label ? Label.Get() : &Object();
        WorldText* label = target->GetComponent<WorldText>();
        if (!label) label = target->AddComponent<WorldText>();
        label->text = Text;
    }
}

bool TorchLightFlicker::Configure(const nlohmann::json& f, std::string* error) {
    FieldReader r(f, error);
    r.Float("BaseIntensity", BaseIntensity);
    r.Float("FlickerAmount", FlickerAmount);
    return r.Ok();
}

void TorchLightFlicker::OnEnable() {
    if (!ModifyLight) ModifyLight = Object().GetComponent<LightComponent>();
}

float TorchLightFlicker::Draw() { return CosmeticRandom().Range(-FlickerAmount, FlickerAmount); }

void TorchLightFlicker::Update() {
    // The mean of two draws favours values near the middle; with the defaults the light stays
    // between 0.75 and 1.25. Starting from BaseIntensity every frame keeps it from drifting.
    if (LightComponent* light = ModifyLight.Get()) light->intensity = BaseIntensity + (Draw() + Draw()) * 0.5f;
}

bool LightmapAssignment::Configure(const nlohmann::json& f, std::string* error) {
    FieldReader r(f, error);
    r.Bool("Captured", Captured);
    r.Int("LMIndex", LMIndex);
    // Read through a vector so that the length can be checked before four elements are copied;
    // LMSpec keeps its old value if reading failed.
    std::vector<float> spec{LMSpec.x, LMSpec.y, LMSpec.z, LMSpec.w};
    r.Floats("LMSpec", spec);
    r.Require(spec.size() == 4, "LMSpec must be four numbers (scale x, y, offset x, y)");
    if (r.Ok()) LMSpec = {spec[0], spec[1], spec[2], spec[3]};
    return r.Ok();
}

void LightmapAssignment::OnEnable() {
    if (Captured && !Assigned) Assigned = true;
}

bool LevelMaterials::Configure(const nlohmann::json& f, std::string* error) {
    FieldReader r(f, error);
    // The slots run from the highest level to the lowest, and whoever reads Textures must use the
    // same order.
    r.String("High", Textures[0]);
    r.String("Middle", Textures[1]);
    r.String("Low", Textures[2]);
    return r.Ok();
}

}  // namespace brv
