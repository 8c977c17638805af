/*
 * Prepares a pooled tile visualization for use and strips its extras before it goes back.
 * Configure keeps the trap names, and Awake turns them into handles, records the sounds' volumes
 * and tries to merge the still meshes. OnSpawned runs on each later use: it retries the merge,
 * applies the current sound setting and switches smashed hazards back on. Clean gives up the
 * support beam and the distance sign.
 */
#include "dungeon/TileVisualization.h"

#include "dungeon/Scenery.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/render/RenderComponents.h"
#include "knight/TriggerVolumes.h"
#include "engine/templates/FieldReader.h"
#include "hazards/AbstractDestroyable.h"
#include "engine/pool/PoolManager.h"
#include "engine/scene/Scene.h"
#include "services/AudioManager.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace brv {

bool TileVisualization::Configure(const nlohmann::json& f, std::string* error) {
    FieldReader r(f, error);
    if (!ReadJson(f, error)) return false;
    r.Strings("TrapList", trapNames);
    return r.Ok();
}

void TileVisualization::Awake() {
    // A name with no matching descendant adds no entry, so an index in TrapList can differ from
    // the one in trapNames.
    for (const std::string& name : trapNames)
        if (GameObject* trap = Object().FindDescendant(name)) TrapList.push_back(trap);
    SoundVolLoad();
    MergeStillParts();
}

bool TileVisualization::KeepsStill(const Component& c) {
    return dynamic_cast<const MeshRenderer*>(&c) || dynamic_cast<const LightComponent*>(&c) ||
           dynamic_cast<const TorchLightFlicker*>(&c) || dynamic_cast<const LightmapAssignment*>(&c) ||
           dynamic_cast<const AudioSource*>(&c) || dynamic_cast<const ParticleEmitter*>(&c) ||
           dynamic_cast<const WorldText*>(&c) || dynamic_cast<const FloorDeath*>(&c) ||
           dynamic_cast<const TileVisualization*>(&c) ||
           // A collider that is no trigger is a wall or floor; triggers may switch their object.
           (dynamic_cast<const Collider*>(&c) && !static_cast<const Collider&>(c).isTrigger);
}

void TileVisualization::MergeStillParts() {
    if (stillPartsMerged) return;
    const std::vector<GameObject*>& children = Object().Children();
    // With no child active yet, the flag stays unset, so the call from OnSpawned can still do the
    // merge.
    if (!std::any_of(children.begin(), children.end(), [](const GameObject* c) { return c->ActiveInHierarchy(); }))
        return;
    stillPartsMerged = true;
    MergeStillMeshes(Object(), KeepsStill);
}

// Volumes[i] belongs to SoundEffects[i]; the two lists must be filled together.
void TileVisualization::SoundVolLoad() {
    SoundEffects.clear();
    Volumes.clear();
    for (AudioSource* s : Object().GetComponentsInChildren<AudioSource>()) {
        SoundEffects.push_back(s);
        Volumes.push_back(s->volume);
    }
}

void TileVisualization::SoundVolUpdate() {
    const float setting = AudioManager::Instance ? AudioManager::Instance->SoundVolume : 1.0f;
    // Scales from the recorded volume, so repeated calls do not compound: 0.5 at setting 0.4 gives
    // 0.2, and back at 1.0 gives 0.5 again. Sounds whose handle no longer resolves are skipped.
    for (size_t i = 0; i < SoundEffects.size(); ++i)
        if (AudioSource* s = SoundEffects[i].Get()) s->SetVolume(Volumes[i] * setting);
}

void TileVisualization::OnSpawned() {
    MergeStillParts();
    TutorialID = 0;
    SoundVolUpdate();
    // Hazards smashed in an earlier use of this instance come back (the lights keep the one
    // culling mask our renderer has).
    for (AbstractDestroyable* d : Object().GetComponentsInChildren<AbstractDestroyable>(true))
        d->Object().SetActive(true);
}

void TileVisualization::Clean() {
    Scene& scene = GetScene();
    if (GameObject* beam = SupportBeam.Get()) {
        // Only a beam the pool counts as spawned can go back to it; one made otherwise, or left
        // without its pool, is destroyed.
        if (SpawnPool* pool = scene.Pools().Get("SupportBeams"); pool && pool->IsSpawned(beam)) pool->Despawn(beam);
        else scene.Destroy(beam);
    }
    // A despawned beam may serve another tile, so this instance must not keep its handle.
    SupportBeam.Reset();
    if (GameObject* sign = DistanceSign.Get()) scene.Destroy(sign);
    DistanceSign.Reset();
}

}  // namespace brv
