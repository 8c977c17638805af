#pragma once
// Everything a tile shows and holds: floor, walls, torches and sounds, and on hazard tiles the
// traps, obstacles and critters. Instances come from the "TileVisualizations" pool and are
// prepared again each time they are taken from it.
#include "dungeon/VisualizationData.h"
#include "engine/render/MeshMerge.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

#include <vector>

namespace brv {

class AudioSource;

class TileVisualization : public Component, public VisualizationData, public MergedMeshes {
public:
    float CurrentWeight = 0.0f;
    float CurrentTimelinePos = 0.0f;
    float NormalizedCurrentWeight = 0.0f;
    ObjectHandle SupportBeam;
    ObjectHandle DistanceSign;
    std::vector<Handle<AudioSource>> SoundEffects;
    std::vector<float> Volumes;
    int32_t TutorialID = 0;
    std::vector<ObjectHandle> TrapList;  // the traps' objects, in authored order

    bool Configure(const nlohmann::json& fields, std::string* error) override;
    void Awake() override;
    void OnSpawned() override;

    void SoundVolLoad();
    // Floor, walls and ceiling merged per material, once, as soon as the parts are switched on
    // (a pooled instance wakes before its children do): the parts under hazards, triggers and
    // anything else that moves or gets switched off stay draws of their own.
    void MergeStillParts();
    // Components that never move, hide or destroy their object.
    static bool KeepsStill(const Component& component);
    void SoundVolUpdate();
    // Before the instance goes back to the pool.
    void Clean();

private:
    std::vector<std::string> trapNames;  // children named in the template, found at Awake
    bool stillPartsMerged = false;
};

}  // namespace brv
