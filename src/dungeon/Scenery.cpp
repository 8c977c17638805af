#include "dungeon/Scenery.h"

#include "core/Random.h"
#include "core/Rotation.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/Scene.h"
#include "engine/render/RenderComponents.h"
#include "engine/time/GameTime.h"

#include <nlohmann/json.hpp>

namespace brv {

bool StartingArea::Configure(const nlohmann::json& f, std::string* error) {
    leftName = f.value("LeftDoor", leftName);
    rightName = f.value("RightDoor", rightName);
    soundName = f.value("DoorSound", soundName);
    mainName = f.value("MainMesh", mainName);
    croppedName = f.value("CroppedMesh", croppedName);
    OpenSpeed = f.value("OpenSpeed", OpenSpeed);
    if (OpenSpeed < 0) {
        if (error) *error = "OpenSpeed must not be negative";
        return false;
    }
    return true;
}

void StartingArea::Awake() {
    SharedInstance = this;
    GameObject& o = Object();
    auto find = [&](const std::string& n) -> GameObject* { return n.empty() ? nullptr : o.FindDescendant(n); };
    LeftDoor = find(leftName);
    RightDoor = find(rightName);
    if (GameObject* s = find(soundName)) DoorSound = s->GetComponent<AudioSource>();
    if (GameObject* m = find(mainName)) MainMesh = m->GetComponent<MeshRenderer>();
    if (GameObject* c = find(croppedName)) CroppedMesh = c->GetComponent<MeshRenderer>();
}

void StartingArea::OnDestroy() {
    if (SharedInstance == this) SharedInstance = nullptr;
}

void StartingArea::OnMessage(std::string_view name, const MessageArg&) {
    if (name == "Reset") Reset();
}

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
    const float turn = 57.29578f * OpenSpeed * GetScene().Time().DeltaTime();
    if (GameObject* l = LeftDoor.Get()) l->transform.Rotate({0, -turn, 0}, true);
    GameObject* r = RightDoor.Get();
    if (r) r->transform.Rotate({0, turn, 0}, true);
    // Yaw read as in [0, 360): the right door opens towards +90.
    if (!r || r->transform.EulerAngles().y > 90.0f) ShouldOpenDoors = false;
}

void DistanceSign::Awake() { Label = Object().FindDescendant("Label"); }

void DistanceSign::OnMessage(std::string_view name, const MessageArg& arg) {
    if (name != "SetText") return;
    if (const auto* text = std::any_cast<std::string>(&arg)) {
        Text = *text;
        GameObject* target = Label ? Label.Get() : &Object();
        WorldText* label = target->GetComponent<WorldText>();
        if (!label) label = target->AddComponent<WorldText>();
        label->text = Text;
    }
}

bool TorchLightFlicker::Configure(const nlohmann::json& f, std::string*) {
    BaseIntensity = f.value("BaseIntensity", BaseIntensity);
    FlickerAmount = f.value("FlickerAmount", FlickerAmount);
    return true;
}

void TorchLightFlicker::OnEnable() {
    if (!ModifyLight) ModifyLight = Object().GetComponent<LightComponent>();
}

float TorchLightFlicker::Draw() { return CosmeticRandom().Range(-FlickerAmount, FlickerAmount); }

void TorchLightFlicker::Update() {
    if (LightComponent* light = ModifyLight.Get()) light->intensity = BaseIntensity + (Draw() + Draw()) * 0.5f;
}

bool LightmapAssignment::Configure(const nlohmann::json& f, std::string*) {
    Captured = f.value("Captured", Captured);
    LMIndex = f.value("LMIndex", LMIndex);
    if (f.contains("LMSpec") && f["LMSpec"].is_array() && f["LMSpec"].size() == 4)
        for (int i = 0; i < 4; ++i) LMSpec[i] = f["LMSpec"][size_t(i)].get<float>();
    return true;
}

void LightmapAssignment::OnEnable() {
    if (Captured && !Assigned) Assigned = true;
}

bool LevelMaterials::Configure(const nlohmann::json& f, std::string*) {
    Textures[0] = f.value("High", Textures[0]);
    Textures[1] = f.value("Middle", Textures[1]);
    Textures[2] = f.value("Low", Textures[2]);
    return true;
}

}  // namespace brv
