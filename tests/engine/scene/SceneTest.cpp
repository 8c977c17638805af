#include "core/Rotation.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brv {
namespace {

// Writes every hook it receives into a shared journal.
struct Recorder : Component {
    std::vector<std::string>* journal;
    std::string tag;
    Recorder(std::vector<std::string>* j, std::string t) : journal(j), tag(std::move(t)) {}
    void Note(const std::string& what) { journal->push_back(tag + ":" + what); }
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnMessage(std::string_view name, const MessageArg&) override { Note("msg " + std::string(name)); }
};

TEST(Scene, LifecycleOrder) {
    std::vector<std::string> journal;  // outlives the scene, whose teardown still reports
    Scene scene;
    GameObject* o = scene.CreateObject("o");
    o->AddComponent<Recorder>(&journal, "a");
    scene.UpdateStep();
    scene.FixedStep();
    o->SetActive(false);
    o->SetActive(true);
    scene.Destroy(o);
    scene.UpdateStep();  // a destroyed object gets no more updates
    scene.ReleaseDestroyed();
    const std::vector<std::string> expected = {"a:Awake",     "a:OnEnable",  "a:Start",     "a:Update",
                                               "a:FixedUpdate", "a:OnDisable", "a:OnEnable", "a:OnDisable",
                                               "a:OnDestroy"};
    EXPECT_EQ(journal, expected);
}

TEST(Scene, AwakeWaitsForFirstActivation) {
    std::vector<std::string> journal;  // outlives the scene, whose teardown still reports
    Scene scene;
    GameObject* parent = scene.CreateObject("parent");
    parent->SetActive(false);
    GameObject* child = scene.CreateObject("child", parent);
    child->AddComponent<Recorder>(&journal, "c");
    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(child->ActiveInHierarchy());
    parent->SetActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"c:Awake", "c:OnEnable"}));
}

TEST(Scene, MessageReachesChildrenWithoutReceivers) {
    std::vector<std::string> journal;  // outlives the scene, whose teardown still reports
    Scene scene;
    GameObject* panel = scene.CreateObject("panel");
    GameObject* empty = scene.CreateObject("empty", panel);  // no components at all
    GameObject* label = scene.CreateObject("label", empty);
    label->AddComponent<Recorder>(&journal, "label");
    GameObject* hidden = scene.CreateObject("hidden", empty);
    hidden->AddComponent<Recorder>(&journal, "hidden");
    hidden->SetActive(false);
    journal.clear();
    panel->BroadcastMessage("Initialize");
    // Switched-off objects are asleep and hear nothing.
    EXPECT_EQ(journal, (std::vector<std::string>{"label:msg Initialize"}));
    journal.clear();
    panel->SendMessage("Initialize");  // only the object itself, which has nobody listening
    EXPECT_TRUE(journal.empty());
}

TEST(Scene, HandlesToDestroyedObjectsReadEmpty) {
    std::vector<std::string> journal;
    Scene scene;
    GameObject* o = scene.CreateObject("doomed");
    Recorder* r = o->AddComponent<Recorder>(&journal, "r");
    GameObject* child = scene.CreateObject("child", o);
    ObjectHandle handle(o), childHandle(child);
    Handle<Recorder> componentHandle(r);
    ASSERT_EQ(handle.Get(), o);
    scene.Destroy(o);
    EXPECT_FALSE(handle);
    EXPECT_FALSE(childHandle);
    EXPECT_FALSE(componentHandle);
    scene.ReleaseDestroyed();
    // The slot is reused by a newcomer; the old handle must not see it.
    GameObject* newcomer = scene.CreateObject("newcomer");
    EXPECT_EQ(handle.Get(), nullptr);
    EXPECT_NE(ObjectHandle(newcomer).Get(), nullptr);
    EXPECT_EQ(scene.Find("doomed"), nullptr);
}

TEST(Scene, DestroyDuringUpdateIsSafe) {
    struct Killer : Component {
        GameObject* victim = nullptr;
        void Update() override {
            if (victim) GetScene().Destroy(victim);
            victim = nullptr;
        }
    };
    std::vector<std::string> journal;  // outlives the scene, whose teardown still reports
    Scene scene;
    GameObject* a = scene.CreateObject("a");
    GameObject* b = scene.CreateObject("b");
    a->AddComponent<Killer>()->victim = b;
    b->AddComponent<Recorder>(&journal, "b");
    scene.UpdateStep();
    scene.ReleaseDestroyed();
    // b started in the same pass, but its Update comes after a destroyed it.
    EXPECT_EQ(journal, (std::vector<std::string>{"b:Awake", "b:OnEnable", "b:Start", "b:OnDisable", "b:OnDestroy"}));
    EXPECT_EQ(scene.ObjectCount(), 1u);
}

TEST(Scene, FindByNamePathAndTag) {
    Scene scene;
    GameObject* root = scene.CreateObject("Root");
    GameObject* child = scene.CreateObject("Child", root);
    GameObject* leaf = scene.CreateObject("Leaf", child);
    leaf->SetTag("Player");
    EXPECT_EQ(scene.Find("Root/Child/Leaf"), leaf);
    EXPECT_EQ(scene.Find("Leaf"), leaf);
    EXPECT_EQ(scene.FindWithTag("Player"), leaf);
    EXPECT_EQ(root->FindChild("Child/Leaf"), leaf);
    EXPECT_EQ(root->FindDescendant("Leaf"), leaf);
    child->SetActive(false);
    EXPECT_EQ(scene.FindWithTag("Player"), nullptr);  // searches see active objects only
    EXPECT_EQ(scene.Find("Missing"), nullptr);
}

TEST(Transform, WorldFollowsParentsAndReparenting) {
    Scene scene;
    GameObject* parent = scene.CreateObject("parent");
    GameObject* child = scene.CreateObject("child", parent);
    parent->transform.SetLocalPosition({10, 0, 0});
    parent->transform.SetLocalEulerAngles({0, 90, 0});
    child->transform.SetLocalPosition({0, 0, 2});  // 2 forward of a parent facing East
    glm::vec3 p = child->transform.Position();
    EXPECT_NEAR(p.x, 12.0f, 1e-5f);
    EXPECT_NEAR(p.z, 0.0f, 1e-5f);
    EXPECT_NEAR(child->transform.Forward().x, 1.0f, 1e-5f);

    parent->transform.SetLocalPosition({0, 5, 0});  // moving the parent moves the cached child
    EXPECT_NEAR(child->transform.Position().y, 5.0f, 1e-5f);

    child->SetParent(nullptr, true);
    p = child->transform.Position();
    EXPECT_NEAR(p.x, 2.0f, 1e-5f);
    EXPECT_NEAR(p.y, 5.0f, 1e-5f);
    GameObject* other = scene.CreateObject("other");
    other->transform.SetLocalPosition({100, 0, 0});
    child->SetParent(other, false);  // keeps local values
    EXPECT_NEAR(child->transform.Position().x, 102.0f, 1e-5f);
    child->transform.SetPosition({0, 0, 0});
    EXPECT_NEAR(child->transform.LocalPosition().x, -100.0f, 1e-5f);
}

TEST(Scene, DeactivatingParentDisablesChildrenOnce) {
    std::vector<std::string> journal;  // outlives the scene, whose teardown still reports
    Scene scene;
    GameObject* parent = scene.CreateObject("p");
    GameObject* child = scene.CreateObject("c", parent);
    Recorder* r = child->AddComponent<Recorder>(&journal, "c");
    journal.clear();
    r->SetEnabled(false);
    parent->SetActive(false);
    r->SetEnabled(true);   // enabled, but its object is off: still no OnEnable
    parent->SetActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"c:OnDisable", "c:OnEnable"}));
}

}  // namespace
}  // namespace brv
