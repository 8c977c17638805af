// Physics costs the game pays every frame: the knight's capsule sweeps against a level's
// static boxes, and a step with a level's worth of trigger volumes.
#include "engine/physics/PhysicsWorld.h"
#include <benchmark/benchmark.h>
#include <cstdint>
#include <vector>

namespace {
using namespace brv;

// Small fixed-seed generator: the same layout on every machine and library.
struct Lcg {
    // Moves on with each draw, so adding, removing or reordering calls changes everything drawn
    // afterwards.
    uint64_t state;
    float Next() {
        // Unsigned arithmetic wraps modulo 2^64, which the generator relies on.
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        // Keeps the top 24 bits. A float holds any 24-bit integer exactly, so the result runs from
        // 0 to 1 - 2^-24 and never rounds up to 1.
        return float(state >> 40) / float(1 << 24);
    }
    float Range(float low, float high) { return low + (high - low) * Next(); }
};

// The identity rotation: this constructor takes w first, then x, y and z.
const glm::quat kNoRotation{1, 0, 0, 0};

glm::quat AroundY(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0)); }

void AddLevel(PhysicsWorld& world, int boxes, Lcg& rng) {
    for (int i = 0; i < boxes; ++i) {
        ColliderDesc box;
        // A braced list is evaluated left to right, so the three draws always go to x, y and z in
        // that order.
        box.size = {rng.Range(0.5f, 3), rng.Range(0.5f, 4), rng.Range(0.5f, 3)};
        // Spreads the boxes over layers 0 to 3, 125 on each when there are 500.
        box.layer = i % 4;
        world.CreateStatic(box, {rng.Range(-50, 50), rng.Range(0, 3), rng.Range(-50, 50)}, AroundY(rng.Range(0, 360)));
    }
}

// The inputs of one cast, drawn beforehand so that random number generation stays out of the timed
// loop.
struct Sweep {
    glm::vec3 bottom, top, direction;
    float distance;
};

std::vector<Sweep> MakeSweeps(int count, Lcg& rng) {
    std::vector<Sweep> sweeps;
    for (int i = 0; i < count; ++i) {
        glm::vec3 at(rng.Range(-50, 50), 1.0f, rng.Range(-50, 50));
        float heading = rng.Range(0, 6.2831853f);
        // The horizontal part has length 1 for any heading, and y adds at most 0.2, so a sweep
        // climbs or falls by no more than about 11 degrees.
        glm::vec3 direction(std::sin(heading), rng.Range(-0.2f, 0.2f), std::cos(heading));
        sweeps.push_back({at - glm::vec3(0, 0.5f, 0), at + glm::vec3(0, 0.5f, 0), direction, rng.Range(0.5f, 20)});
    }
    return sweeps;
}

// One iteration is 1,000 capsule sweeps of 0.5-20 m against 500 static boxes.
void BM_CapsuleSweeps(benchmark::State& state) {
    Lcg rng{42};
    PhysicsWorld world;
    AddLevel(world, 500, rng);
    world.Step(1.0f / 60.0f);
    std::vector<Sweep> sweeps = MakeSweeps(1000, rng);
    // Argument 0 times the cast that returns at most one hit, 1 the cast that returns a list of
    // hits.
    const bool all = state.range(0) != 0;
    int64_t hits = 0;
    for (auto _ : state) {
        for (const Sweep& s : sweeps) {
            if (all) {
                hits += int64_t(world.CapsuleCastAll(s.bottom, s.top, 0.3f, s.direction, s.distance, 0xFFFFFFFFu).size());
            } else {
                std::optional<Hit> hit = world.CapsuleCast(s.bottom, s.top, 0.3f, s.direction, s.distance, 0xFFFFFFFFu);
                hits += hit.has_value();
                benchmark::DoNotOptimize(hit);
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * int64_t(sweeps.size()));
    // With argument 0 this is the share of sweeps that hit something, at most 1; with argument 1
    // it can be higher, since one sweep may report several boxes.
    state.counters["hitsPerSweep"] = double(hits) / double(state.iterations() * int64_t(sweeps.size()));
}
BENCHMARK(BM_CapsuleSweeps)->Arg(0)->Arg(1)->ArgName("all")->Unit(benchmark::kMicrosecond);

// One fixed step of a level with 500 static boxes, `triggers` trigger volumes, 20 kinematic
// capsules moved through them each step and 20 rigid bodies, plus the trigger pass.
void BM_TriggerStep(benchmark::State& state) {
    const int triggers = int(state.range(0));
    Lcg rng{7};
    PhysicsWorld world;
    AddLevel(world, 500, rng);
    ColliderDesc floor;
    floor.size = {120, 1, 120};
    // The floor is 1 thick and centred at -0.5, which puts its top at y = 0.
    world.CreateStatic(floor, {0, -0.5f, 0}, kNoRotation);
    // Each volume takes two draws, so 50 volumes move rng on by 100 and the movers and balls below
    // start elsewhere than in the run with none.
    for (int i = 0; i < triggers; ++i) {
        ColliderDesc volume;
        volume.size = {3, 3, 3};
        volume.isTrigger = true;
        volume.layer = i % 4;
        world.CreateStatic(volume, {rng.Range(-40, 40), 1.5f, rng.Range(-40, 40)}, kNoRotation);
    }
    std::vector<BodyId> movers;
    // Movers are placed relative to these fixed starts, not to their last position, so they cannot
    // drift away over a long run.
    std::vector<glm::vec3> starts;
    RigidBodyDesc kinematic;
    kinematic.kinematic = true;
    for (int i = 0; i < 20; ++i) {
        ColliderDesc capsule;
        capsule.shape = ColliderShape::Capsule;
        capsule.radius = 0.4f;
        capsule.height = 1.8f;
        starts.push_back({rng.Range(-40, 40), 1.0f, rng.Range(-40, 40)});
        movers.push_back(world.CreateRigidBody(capsule, kinematic, starts.back(), kNoRotation));
    }
    for (int i = 0; i < 20; ++i) {
        ColliderDesc ball;
        ball.shape = ColliderShape::Sphere;
        ball.radius = 0.3f;
        BodyId body = world.CreateRigidBody(ball, RigidBodyDesc{}, {rng.Range(-40, 40), 5, rng.Range(-40, 40)}, kNoRotation);
        world.SetVelocity(body, {rng.Range(-5, 5), 0, rng.Range(-5, 5)});
    }
    int step = 0;
    int64_t events = 0;
    for (auto _ : state) {
        // Counts from 0 to 599 / 60, about 9.98, then starts again; at that point the movers jump
        // back to their first offsets.
        float t = float(step++ % 600) / 60.0f;
        for (size_t i = 0; i < movers.size(); ++i)
            world.SetTransform(movers[i], starts[i] + glm::vec3(std::sin(t + float(i)) * 8, 0, std::cos(t) * 8), kNoRotation);
        // Runs after the movers are placed and before the events are read, so the count belongs to
        // this step's positions.
        world.Step(1.0f / 60.0f);
        events += int64_t(world.TriggerEvents().size());
    }
    state.counters["eventsPerStep"] = double(events) / double(state.iterations());
}
BENCHMARK(BM_TriggerStep)->Arg(0)->Arg(50)->ArgName("triggers")->Unit(benchmark::kMicrosecond);

}  // namespace
