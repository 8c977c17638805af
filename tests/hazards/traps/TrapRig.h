/*
 * Gives the trap tests their shared fixture: SetUp seeds the random streams, registers components
 * and connects the scene to the device, clips and templates, after which tests spawn parts through
 * named pools and advance time with Frame, Frames or Seconds. A derived SetUp that spawns has to
 * call this one first, since templates need the registered components.
 */
#pragma once
// A bare scene for the trap machinery: a silent sound device whose every clip is one second
// long, templates for pooled parts, and frames stepped as the frame loop steps them.
#include "core/Random.h"
#include "engine/audio/SilentAudioDevice.h"
#include "engine/audio/SoundLibrary.h"
#include "engine/pool/PoolManager.h"
#include "engine/scene/Scene.h"
#include "engine/templates/ComponentRegistry.h"
#include "engine/templates/TemplateLibrary.h"
#include "engine/time/GameTime.h"
#include "engine/time/TaskScheduler.h"
#include "hazards/traps/TrapComponents.h"
#include "services/SoundTriggers.h"
#include "support/OneSecondClips.h"

#include <gtest/gtest.h>
#include <map>
#include <nlohmann/json.hpp>

namespace brv::traptest {

using brv::testing::OneSecondClips;

class TrapRig : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60.0;

    void SetUp() override {
        SeedRandomStreams(7);
        scene.SetServices({&device, nullptr, nullptr, nullptr, nullptr, &clips});
        RegisterEngineComponents(library.Registry());
        RegisterTrapComponents(library.Registry());
        library.Registry().Register<PlayTriggerSound>("PlayTriggerSound");
        scene.SetTemplates(&library);
    }
    void Frame(double seconds = kFrame) {
        GameTime& time = scene.Time();
        const int steps = time.BeginFrame(seconds);
        // A short frame may hold no physics step at all; parts moved by FixedUpdate then stay put
        // while the rest of the frame still runs.
        for (int i = 0; i < steps; ++i) {
            time.BeginFixedStep();
            scene.FixedStep();
            time.EndFixedStep();
        }
        scene.UpdateStep();
        scene.Tasks().RunFrame();
        scene.AnimateStep();
        scene.LateUpdateStep();
        scene.Tasks().RunEndOfFrame();
        scene.ReleaseDestroyed();
        device.Update(float(seconds));
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    // Rounds to the nearest frame count, so 1.3 s gives 78 frames even if the division comes out
    // just under.
    void Seconds(double s) { Frames(int(s / kFrame + 0.5)); }
    // Instantiates template JSON through a pool, as tiles are.
    GameObject* Spawn(const std::string& path, const nlohmann::json& object, const char* pool = "Test") {
        // A path keeps the first template added under it; a later call with other JSON for that
        // path spawns the first.
        if (!library.Has(path)) library.Add(path, object);
        std::string error;
        GameObject* o = scene.Pools().Create(pool).Spawn(path, nullptr, &error);
        EXPECT_NE(o, nullptr) << error;
        return o;
    }
    void Despawn(GameObject* o, const char* pool = "Test") { scene.Pools().Create(pool).Despawn(o); }

    // The order matters: clips is built from device, and scene, declared last, is destroyed first,
    // while the services and templates it was given still exist.
    SilentAudioDevice device;
    OneSecondClips clips{device};
    TemplateLibrary library;
    Scene scene;
};

}  // namespace brv::traptest
