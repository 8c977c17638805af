/*
 * Raises the shared collided event by hand and checks which listeners hear it, and in what order,
 * as they are switched off, made or destroyed between and during dispatches. Listener registers
 * when enabled and drops out when disabled, and its callback writes the object's name to the
 * fixture's one heard list, which the tests compare.
 */
#include "engine/scene/Scene.h"
#include "services/EventDispatcher.h"

#include <gtest/gtest.h>

namespace brv {
namespace {

// Listens to "collided" while switched on, as destroyables and pick-ups do.
struct Listener : Component {
    std::vector<std::string>* heard = nullptr;
    std::function<void()> onHear;
    EventSubscription<GameObject*> subscription;
    void OnEnable() override {
        subscription.Enable(EventDispatcher::Collided(), this, [this](GameObject* hit) {
            heard->push_back(Object().Name() + (hit == &Object() ? " (me)" : ""));
            if (onHear) onHear();
        });
    }
    void OnDisable() override { subscription.Disable(); }
};

class EventDispatcherTest : public ::testing::Test {
protected:
    Listener* Make(const char* name) {
        Listener* l = scene.CreateObject(name)->AddComponent<Listener>();
        // The component may already be registered when AddComponent returns, so heard has to be
        // set before the event is next raised: the callback writes straight through it.
        l->heard = &heard;
        return l;
    }
    // The event is reached through a static accessor and outlives the test, so registrations left
    // in it would reach the next test with their scene gone.
    void TearDown() override { EventDispatcher::Collided().Clear(); }
    std::vector<std::string> heard;
    Scene scene;
};

TEST_F(EventDispatcherTest, ListenersHearInRegistrationOrderWhileSwitchedOn) {
    Listener* a = Make("a");
    Listener* b = Make("b");
    Make("c");
    EventDispatcher::OnCollided(&b->Object());
    EXPECT_EQ(heard, (std::vector<std::string>{"a", "b (me)", "c"}));
    heard.clear();
    a->Object().SetActive(false);
    EventDispatcher::OnCollided(nullptr);
    EXPECT_EQ(heard, (std::vector<std::string>{"b", "c"}));
    heard.clear();
    // Enabled, disabled, enabled again: still one registration.
    a->Object().SetActive(true);
    a->Object().SetActive(false);
    a->Object().SetActive(true);
    EventDispatcher::OnCollided(nullptr);
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "a"), 1);
}

TEST_F(EventDispatcherTest, ListenersThatGoAwayDuringADispatchAreSkipped) {
    Listener* a = Make("a");
    Listener* b = Make("b");
    Listener* c = Make("c");
    Listener* d = Make("d");
    // a switches off b, b would have heard; c destroys d; a new listener waits for the next one.
    a->onHear = [&] { b->Object().SetActive(false); };
    c->onHear = [&] {
        scene.Destroy(&d->Object());
        if (heard.size() < 4) Make("late");
    };
    EventDispatcher::OnCollided(nullptr);
    EXPECT_EQ(heard, (std::vector<std::string>{"a", "c"}));
    heard.clear();
    // c's hook still refers to d, which is released below, so the hooks must go before the next
    // dispatch.
    a->onHear = nullptr;
    c->onHear = nullptr;
    scene.ReleaseDestroyed();
    EventDispatcher::OnCollided(nullptr);
    EXPECT_EQ(heard, (std::vector<std::string>{"a", "c", "late"}));
}

TEST_F(EventDispatcherTest, ASelfDestroyingListenerIsSafe) {
    Listener* a = Make("a");
    Make("b");
    a->onHear = [&] { scene.Destroy(&a->Object()); };
    // a is heard once and then destroys itself, b still gets its turn, and the dispatch after the
    // release adds b alone.
    EventDispatcher::OnCollided(nullptr);
    scene.ReleaseDestroyed();
    EventDispatcher::OnCollided(nullptr);
    EXPECT_EQ(heard, (std::vector<std::string>{"a", "b", "b"}));
}

}  // namespace
}  // namespace brv
