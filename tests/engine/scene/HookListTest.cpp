// The frame loop visits, per hook, only the live components whose kind overrides it, in
// creation order, and judges each when its turn comes.
#include "engine/scene/Scene.h"
#include "support/CaseNames.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace brv {
namespace {

using Journal = std::vector<std::string>;

// Overrides Update only, and runs an action of the test's from it.
struct Updater : Component {
    Journal* journal;
    std::string name;
    std::function<void()> onUpdate;
    Updater(Journal* j, std::string n) : journal(j), name(std::move(n)) {}
    void Start() override { journal->push_back(name + ":Start"); }
    void Update() override {
        journal->push_back(name + ":Update");
        if (onUpdate) onUpdate();
    }
};

struct LateOnly : Component {
    Journal* journal;
    explicit LateOnly(Journal* j) : journal(j) {}
    void LateUpdate() override { journal->push_back("late"); }
};

struct Idle : Component {};

// Overrides through a base between it and Component, and one that hides its override.
struct FixedBase : Component {
    void FixedUpdate() override {}
};
struct FromFixedBase : FixedBase {};
struct PrivateAnimate : Component {
private:
    void Animate() override {}
};

TEST(HookList, KindsAreSortedByTheHooksTheyOverride) {
    EXPECT_EQ(HooksOf<Idle>(), 0);
    EXPECT_EQ(HooksOf<Updater>(), HookStart | HookUpdate);
    EXPECT_EQ(HooksOf<LateOnly>(), HookLateUpdate);
    EXPECT_EQ(HooksOf<FromFixedBase>(), HookFixedUpdate);
    EXPECT_EQ(HooksOf<PrivateAnimate>(), HookAnimate);  // unreachable by name: counts as overriding
}

TEST(HookList, OnlyKindsThatOverrideAHookAreInItsList) {
    Journal journal;
    Scene scene;
    for (int i = 0; i < 50; ++i) scene.CreateObject("idle")->AddComponent<Idle>();
    scene.CreateObject("u")->AddComponent<Updater>(&journal, "u");
    scene.CreateObject("l")->AddComponent<LateOnly>(&journal);
    EXPECT_EQ(scene.HookListSize(HookUpdate), 1u);
    EXPECT_EQ(scene.HookListSize(HookLateUpdate), 1u);
    EXPECT_EQ(scene.HookListSize(HookFixedUpdate), 0u);
    EXPECT_EQ(scene.HookListSize(HookAnimate), 0u);
    EXPECT_EQ(scene.HookListSize(HookStart), 2u);  // the idle ones never need starting
    scene.UpdateStep();
    scene.LateUpdateStep();
    EXPECT_EQ(journal, (Journal{"u:Start", "u:Update", "late"}));
    EXPECT_EQ(scene.HookListSize(HookStart), 0u);
}

TEST(HookList, ListsHoldOnlyLiveComponents) {
    Journal journal;
    Scene scene;
    GameObject* parent = scene.CreateObject("parent");
    GameObject* child = scene.CreateObject("child", parent);
    Updater* u = child->AddComponent<Updater>(&journal, "u");
    scene.UpdateStep();
    u->SetEnabled(false);
    EXPECT_EQ(scene.HookListSize(HookUpdate), 0u);
    u->SetEnabled(true);
    parent->SetActive(false);
    EXPECT_EQ(scene.HookListSize(HookUpdate), 0u);
    scene.UpdateStep();
    parent->SetActive(true);
    EXPECT_EQ(scene.HookListSize(HookUpdate), 1u);
    scene.Destroy(child);
    EXPECT_EQ(scene.HookListSize(HookUpdate), 0u);
    scene.UpdateStep();
    scene.ReleaseDestroyed();
    EXPECT_EQ(journal, (Journal{"u:Start", "u:Update"}));
}

// Components switched on again, or woken late, keep their place in creation order.
TEST(HookList, CallsComeInCreationOrderWhateverTheOrderOfEnabling) {
    Journal journal;
    Scene scene;
    GameObject* sleeping = scene.CreateObject("sleeping");
    sleeping->SetActive(false);
    sleeping->AddComponent<Updater>(&journal, "a");  // wakes last, made first
    Updater* b = scene.CreateObject("b")->AddComponent<Updater>(&journal, "b");
    Updater* c = scene.CreateObject("c")->AddComponent<Updater>(&journal, "c");
    scene.CreateObject("d")->AddComponent<Updater>(&journal, "d");
    b->SetEnabled(false);
    c->SetEnabled(false);
    c->SetEnabled(true);
    b->SetEnabled(true);
    sleeping->SetActive(true);
    scene.UpdateStep();
    EXPECT_EQ(journal, (Journal{"a:Start", "b:Start", "c:Start", "d:Start", "a:Update", "b:Update", "c:Update",
                                "d:Update"}));
}

struct Pass {
    const char* name;
    // What b does to the others (or itself) from its Update; the list is a, b, c, d.
    std::function<void(Scene&, std::vector<Updater*>&, Journal&)> act;
    Journal secondFrame;
};

class HookListDuringUpdate : public ::testing::TestWithParam<Pass> {};

TEST_P(HookListDuringUpdate, IsHandledWhenItsTurnComes) {
    Journal journal;
    Scene scene;
    std::vector<Updater*> u;
    for (const char* n : {"a", "b", "c", "d"}) u.push_back(scene.CreateObject(n)->AddComponent<Updater>(&journal, n));
    u[3]->SetEnabled(false);  // started later, when switched on
    scene.UpdateStep();
    journal.clear();
    bool once = true;
    u[1]->onUpdate = [&] {
        if (once) GetParam().act(scene, u, journal);
        once = false;
    };
    scene.UpdateStep();
    scene.ReleaseDestroyed();
    scene.UpdateStep();
    EXPECT_EQ(journal, GetParam().secondFrame) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HookListDuringUpdate,
    ::testing::Values(
        Pass{"a later one switched off is skipped",
             [](Scene&, std::vector<Updater*>& u, Journal&) { u[2]->SetEnabled(false); },
             {"a:Update", "b:Update", "a:Update", "b:Update"}},
        Pass{"an earlier one switched off has had its turn",
             [](Scene&, std::vector<Updater*>& u, Journal&) { u[0]->SetEnabled(false); },
             {"a:Update", "b:Update", "c:Update", "b:Update", "c:Update"}},
        Pass{"itself switched off",
             [](Scene&, std::vector<Updater*>& u, Journal&) { u[1]->SetEnabled(false); },
             {"a:Update", "b:Update", "c:Update", "a:Update", "c:Update"}},
        Pass{"a later one deactivated",
             [](Scene&, std::vector<Updater*>& u, Journal&) { u[2]->Object().SetActive(false); },
             {"a:Update", "b:Update", "a:Update", "b:Update"}},
        Pass{"a later one destroyed",
             [](Scene& s, std::vector<Updater*>& u, Journal&) { s.Destroy(&u[2]->Object()); },
             {"a:Update", "b:Update", "a:Update", "b:Update"}},
        Pass{"itself destroyed",
             [](Scene& s, std::vector<Updater*>& u, Journal&) { s.Destroy(&u[1]->Object()); },
             {"a:Update", "b:Update", "c:Update", "a:Update", "c:Update"}},
        Pass{"a later one's component destroyed",
             [](Scene& s, std::vector<Updater*>& u, Journal&) { s.Destroy(u[2]); },
             {"a:Update", "b:Update", "a:Update", "b:Update"}},
        // Switched on now but never started: it waits for the next frame's starts.
        Pass{"a later one switched on",
             [](Scene&, std::vector<Updater*>& u, Journal&) { u[3]->SetEnabled(true); },
             {"a:Update", "b:Update", "c:Update", "d:Start", "a:Update", "b:Update", "c:Update", "d:Update"}},
        // Started before: its turn still comes in this frame.
        Pass{"a later started one switched off and on",
             [](Scene&, std::vector<Updater*>& u, Journal&) {
                 u[2]->SetEnabled(false);
                 u[2]->SetEnabled(true);
             },
             {"a:Update", "b:Update", "c:Update", "a:Update", "b:Update", "c:Update"}},
        Pass{"an earlier one switched off and on",
             [](Scene&, std::vector<Updater*>& u, Journal&) {
                 u[0]->SetEnabled(false);
                 u[0]->SetEnabled(true);
             },
             {"a:Update", "b:Update", "c:Update", "a:Update", "b:Update", "c:Update"}},
        // Made during the walk: started and updated from the next frame on, after the others.
        Pass{"a new one made",
             [](Scene& s, std::vector<Updater*>&, Journal& j) { s.CreateObject("e")->AddComponent<Updater>(&j, "e"); },
             {"a:Update", "b:Update", "c:Update", "e:Start", "a:Update", "b:Update", "c:Update", "e:Update"}}),
    [](const ::testing::TestParamInfo<Pass>& info) { return ::brv::testing::CaseName(info.param.name); });

// Many leaving at once (a big tile going away) while the walk is on its way.
TEST(HookList, ManyLeavingDuringAWalkLeaveTheRestInOrder) {
    Journal journal;
    Scene scene;
    std::vector<Updater*> u;
    for (int i = 0; i < 300; ++i)
        u.push_back(scene.CreateObject("o")->AddComponent<Updater>(&journal, std::to_string(i)));
    scene.UpdateStep();
    journal.clear();
    u[10]->onUpdate = [&] {
        for (int i = 0; i < 300; ++i)
            if (i % 3 != 0 && i != 10) u[size_t(i)]->SetEnabled(false);
    };
    scene.UpdateStep();
    Journal expected;
    for (int i = 0; i < 300; ++i)
        if (i <= 10 || i % 3 == 0) expected.push_back(std::to_string(i) + ":Update");
    EXPECT_EQ(journal, expected);
    EXPECT_EQ(scene.HookListSize(HookUpdate), 101u);  // every third one, and the one that acted
}

}  // namespace
}  // namespace brv
