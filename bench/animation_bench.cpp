// Sampling cost of a character-sized rig: 40 bones, 4 clips over two layers.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/animation/Animator.h"
#include "engine/animation/ClipBuilder.h"

namespace {

// Times the two halves of posing a rig separately: moving the animator on and sampling it into
// local bone transforms, then turning such a pose into world matrices. Both benchmarks start from
// MakeAnimator, which builds the skeleton, adds four looping clips on two layers and starts them
// all, so setup stays outside the timed loops.
constexpr int kBones = 40;

brv::Skeleton MakeChain() {
    brv::Skeleton s;
    for (int i = 0; i < kBones; ++i) {
        brv::BoneTransform bind;
        bind.position = glm::vec3(0.0f, 0.1f, 0.0f);
        // A few branches so the hierarchy is not one long chain.
        s.AddBone("Bone" + std::to_string(i), i == 0 ? -1 : (i % 8 == 0 ? 0 : i - 1), bind);
    }
    return s;
}

brv::AnimationClip MakeClip(const std::string& name, float phase) {
    brv::ClipBuilder b(name, 1.0f);
    b.Loop();
    for (int i = 0; i < kBones; ++i) {
        const std::string bone = "Bone" + std::to_string(i);
        // Three curves per bone make 120 rotation curves per clip. The keys at 0 and 1 both hold
        // phase, so the loop closes without a jump.
        for (brv::Axis axis : {brv::Axis::X, brv::Axis::Y, brv::Axis::Z})
            b.Rotate(bone, {{0, phase}, {0.25, 20 + phase}, {0.5, -20}, {0.75, 10}, {1, phase}}, axis);
        if (i == 0) b.Move(bone, {{0, 0}, {0.5, 0.1f}, {1, 0}}, brv::Axis::Y);
    }
    return b.Build();
}

brv::Animator MakeAnimator() {
    brv::Animator animator(MakeChain());
    animator.AddClip(MakeClip("idle", 0.0f));
    animator.AddClip(MakeClip("run", 5.0f));
    animator.AddClip(MakeClip("wave", 10.0f));
    animator.AddClip(MakeClip("look", 15.0f));
    animator.SetLayer("wave", 1);
    animator.SetLayer("look", 1);
    animator.AddMixingTransform("wave", "Bone8");
    animator.Play("idle");
    // The fade lasts 10 s, so the 0.1 s update below leaves it 1% done, with idle and run both
    // still contributing.
    animator.CrossFade("run", 10.0f);
    animator.Play("wave");
    animator.Blend("look", 0.5f, 0.0f);
    animator.Update(0.1f);
    return animator;
}

void BM_AnimatorSample40Bones4Clips(benchmark::State& state) {
    brv::Animator animator = MakeAnimator();
    brv::Pose pose;
    for (auto _ : state) {
        animator.Update(1.0f / 60.0f);
        animator.Sample(pose);
        benchmark::DoNotOptimize(pose.locals.data());
    }
}
BENCHMARK(BM_AnimatorSample40Bones4Clips);

void BM_PoseWorldMatrices40Bones(benchmark::State& state) {
    brv::Animator animator = MakeAnimator();
    brv::Pose pose;
    // Sampled once before the loop, so only the walk to world matrices is timed.
    animator.Sample(pose);
    std::vector<glm::mat4> world;
    for (auto _ : state) {
        pose.WorldMatrices(animator.GetSkeleton(), world);
        benchmark::DoNotOptimize(world.data());
    }
}
BENCHMARK(BM_PoseWorldMatrices40Bones);

}  // namespace
