/*
 * Prepares a pooled visualization for each use and strips it afterwards. Configure stores the trap
 * names, and Awake finds those objects and records the authored volume of every sound beneath it.
 * From then on OnSpawned refreshes volumes and hazards at each use, and Clean gives up the beam
 * and sign before the return to the pool.
 */
#include "dungeon/TileVisualization.h"

#include "engine/audio/AudioSource.h"
#include "engine/templates/FieldReader.h"
#include "hazards/AbstractDestroyable.h"
#include "engine/pool/PoolManager.h"
#include "engine/scene/Scene.h"
#include "services/AudioManager.h"

#include <nlohmann/json.hpp>

namespace brv {

bool TileVisualization::Configure(const nlohmann::json& f, std::string* error) {
    FieldReader r(f, error);
    if (!ReadJson(f, error)) return false;
    r.Strings("TrapList", trapNames);
    return r.Ok();
}

void TileVisualization::Awake() {
    // Names without a matching descendant are skipped, so TrapList can be shorter than the
    // authored list.
    for (const std::string& name : trapNames)
        if (GameObject* trap = Object().FindDescendant(name)) TrapList.push_back(trap);
    SoundVolLoad();
}

// Volumes[i] belongs to SoundEffects[i], so the two lists are always rebuilt together.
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
    // Scales the recorded volume, not the current one, so repeated calls do not add up: 0.8 at a
    // setting of 0.5 gives 0.4 each time.
    for (size_t i = 0; i < SoundEffects.size(); ++i)
        if (AudioSource* s = SoundEffects[i].Get()) s->SetVolume(Volumes[i] * setting);
}

void TileVisualization::OnSpawned() {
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
        // A beam goes back to its pool only if that pool counts it as spawned; any other beam is
        // destroyed.
        if (SpawnPool* pool = scene.Pools().Get("SupportBeams"); pool && pool->IsSpawned(beam)) pool->Despawn(beam);
        else scene.Destroy(beam);
    }
    // Emptied so that the next use of this instance does not start with the old beam.
    SupportBeam.Reset();
    if (GameObject* sign = DistanceSign.Get()) scene.Destroy(sign);
    DistanceSign.Reset();
}

}  // namespace brv
