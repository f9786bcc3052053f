/*
 * Exercises the static listener calls of the hub with and without a Pimlo component in the world.
 * A listener is registered under an event type, an owner address and a text key, and notes its
 * call in heard_, so the content and order of that list show who was served. StartFramework has to
 * run before listeners are added, since without the component the calls do nothing but warn.
 */
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/World.h"
#include "Orbelin/Core/Pimlo.h"
#include "Orbelin/Events/IntegrativeContainerEvent.h"
#include <gtest/gtest.h>

using Hub = Orbelin::Events::IntegrativeContainerEvent;

namespace {

class PortalHub : public ::testing::Test {
protected:
    void SetUp() override { Engine::Log::SetConsoleEnabled(false); }
    void TearDown() override {
        // Cleared while the console is still off, so that messages from the teardown stay off it
        // too.
        world_.Clear();
        Engine::Log::SetConsoleEnabled(true);
    }
    void StartFramework() {
        auto* go = world_.CreateObject("Pimlo");
        go->AddComponent<Orbelin::Core::Pimlo>();
    }
    static Hub::Response Shown(bool shown) {
        Hub::Response r;
        r.shown = shown;
        return r;
    }
    Engine::World world_;
    std::vector<std::string> heard_;
};

} // namespace

TEST_F(PortalHub, WithoutTheFrameworkEveryOperationOnlyWarns) {
    Engine::LogCapture log;
    int owner = 0;
    EXPECT_EQ(Hub::GetInstance(), nullptr);
    Hub::AddEventListener(Hub::Type::ContestFormClosed, &owner, "a",
                          [&](const Hub::Response&) { heard_.push_back("a"); });
    Hub::InvokeEvent(Hub::Type::ContestFormClosed, Shown(true));
    Hub::RemoveEventListener(Hub::Type::ContestFormClosed, &owner, "a");
    EXPECT_TRUE(heard_.empty());
    EXPECT_GE(log.CountLevel(Engine::LogLevel::Warning), 2);
    EXPECT_NO_THROW(Orbelin::Core::Pimlo::ShowContestForm(0));
}

TEST_F(PortalHub, ServesASnapshotInAddingOrder) {
    StartFramework();
    ASSERT_NE(Hub::Instance(), nullptr);
    EXPECT_EQ(&Hub::Instance()->gameObject(), &Orbelin::Core::Pimlo::Instance()->gameObject());
    int owner = 0;
    auto add = [&](const std::string& key, std::function<void()> extra = {}) {
        // key and extra are captured by copy because they are parameters of add and end with it,
        // while the listener runs later.
        Hub::AddEventListener(Hub::Type::ContestFormClosed, &owner, key, [this, key, extra](const Hub::Response& r) {
            heard_.push_back(key + (r.shown ? "+" : "-"));
            if (extra) extra();
        });
    };
    add("a", [&] {
        Hub::RemoveEventListener(Hub::Type::ContestFormClosed, &owner, "b"); // from the next invocation on
        add("c");
    });
    add("b");
    add("b"); // twice: heard twice
    Hub::InvokeEvent(Hub::Type::ContestFormClosed, Shown(true));
    // The first invocation works on the list a, b, b. Listener a removes b and adds c while it
    // runs, yet both b entries are still served and c is not.
    EXPECT_EQ(heard_, (std::vector<std::string>{"a+", "b+", "b+"}));
    heard_.clear();
    // Left in place, a would add another c on each invocation. The final count of 1 also shows
    // that one removal took both b entries.
    Hub::RemoveEventListener(Hub::Type::ContestFormClosed, &owner, "a");
    Hub::InvokeEvent(Hub::Type::ContestFormClosed, Shown(false));
    EXPECT_EQ(heard_, (std::vector<std::string>{"c-"}));
    EXPECT_EQ(Hub::ListenerCount(Hub::Type::ContestFormClosed), 1);
}

TEST_F(PortalHub, AFailingListenerIsLoggedAndTheOthersAreServed) {
    StartFramework();
    int owner = 0;
    Hub::AddEventListener(Hub::Type::ContestFormClosed, &owner, "bad",
                          [](const Hub::Response&) { throw std::runtime_error("boom"); });
    // Added after the throwing listener, so it is reached only if the exception is caught for each
    // listener and not around the whole loop.
    Hub::AddEventListener(Hub::Type::ContestFormClosed, &owner, "ok",
                          [this](const Hub::Response&) { heard_.push_back("ok"); });
    Engine::LogCapture log;
    EXPECT_NO_THROW(Hub::InvokeEvent(Hub::Type::ContestFormClosed, Shown(true)));
    EXPECT_EQ(heard_, std::vector<std::string>{"ok"});
    EXPECT_TRUE(log.ContainsPart(Engine::LogLevel::Error, "boom"));
}
