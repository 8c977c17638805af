// What a start-up makes during a physics step starts before that step's updates, so the first
// step sees the same scene whether the frame before it ran one or not.
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brv {
namespace {

struct Stepper : Component {
    std::vector<std::string>* journal = nullptr;
    std::string tag;
    void FixedUpdate() override { journal->push_back(tag + " step"); }
};

// Makes a stepper of its own when it starts, as the path master lays its first tiles.
struct Maker : Stepper {
    void Start() override {
        Stepper* made = GetScene().CreateObject("made")->AddComponent<Stepper>();
        made->journal = journal;
        made->tag = "made";
    }
};

std::vector<std::string> FirstStep(bool updateFirst) {
    std::vector<std::string> journal;
    {
        Scene scene;
        Maker* maker = scene.CreateObject("maker")->AddComponent<Maker>();
        maker->journal = &journal;
        maker->tag = "maker";
        if (updateFirst) scene.UpdateStep();  // a frame shorter than a step came first
        scene.FixedStep();
    }
    return journal;
}

TEST(SceneStartUps, WhatAStartMakesStepsInTheSameFirstStepEitherWay) {
    const std::vector<std::string> expected = {"maker step", "made step"};
    EXPECT_EQ(FirstStep(true), expected);
    EXPECT_EQ(FirstStep(false), expected);
}

}  // namespace
}  // namespace brv
