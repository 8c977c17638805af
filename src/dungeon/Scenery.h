#pragma once
// The start room with its doors, and the small scenery pieces of the visualizations: the
// distance sign, flickering torches, light-map restore, and the wall textures per level.
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

#include <array>
#include <glm/glm.hpp>
#include <string>

namespace brv {

class AudioSource;
class LightComponent;
class MeshRenderer;

class StartingArea : public Component {
public:
    static inline StartingArea* SharedInstance = nullptr;

    ObjectHandle LeftDoor, RightDoor;
    bool ShouldOpenDoors = false;
    float OpenSpeed = 1.0f;  // radians per second
    Handle<AudioSource> DoorSound;
    Handle<MeshRenderer> MainMesh;
    Handle<MeshRenderer> CroppedMesh;

    bool Configure(const nlohmann::json& fields, std::string* error) override;
    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    void OnMessage(std::string_view name, const MessageArg& arg) override;

    void Reset();
    void StartOpeningDoors();

private:
    std::string leftName, rightName, soundName, mainName, croppedName;
};

class DistanceSign : public Component {
public:
    ObjectHandle Label;
    std::string Text;

    void Awake() override;
    void OnMessage(std::string_view name, const MessageArg& arg) override;
};

class TorchLightFlicker : public Component {
public:
    float BaseIntensity = 1.0f;
    float FlickerAmount = 0.25f;
    Handle<LightComponent> ModifyLight;

    bool Configure(const nlohmann::json& fields, std::string* error) override;
    void OnEnable() override;
    void Update() override;

private:
    float Draw();
};

// Our renderer has no baked light-maps; the recorded values are kept and "applied" once, so
// pooled objects behave the same whichever renderer draws them.
class LightmapAssignment : public Component {
public:
    bool Captured = false;
    bool Assigned = false;
    int32_t LMIndex = -1;
    glm::vec4 LMSpec{0.0f};

    bool Configure(const nlohmann::json& fields, std::string* error) override;
    void OnEnable() override;
};

// Wall textures per level: materials named "dungeon_co..." take the texture of the tile's level.
class LevelMaterials : public Component {
public:
    std::array<std::string, 3> Textures{"brick", "stone", "noise"};

    bool Configure(const nlohmann::json& fields, std::string* error) override;
};

}  // namespace brv
