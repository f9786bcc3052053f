/*
 * Drives CloudGameDataSync with a fake portal that notes each request and keeps the answer
 * handler, so a test can deliver the answer by hand at a chosen moment. A test installs the portal
 * with the static SetPortal, calls sync_, checks the noted request, then calls pending with a
 * made-up Response and looks at the callback or the log. SetPortal takes a plain pointer to a
 * local of the test body, so the fixture clears it after each test.
 */
#include "Engine/Core/Log.h"
#include "Flow/CloudGameDataSync.h"
#include <gtest/gtest.h>

namespace {

class FakePortal : public CloudGameDataSync::Portal {
public:
    bool logged = true;
    bool canSend = true;
    std::vector<std::string> calls;
    std::function<void(const CloudGameDataSync::Response&)> pending;
    bool UserLogged() const override { return logged; }
    // The handler is kept even when canSend is false, unlike in LoadAppState, so a filled pending
    // does not prove that a save was accepted.
    bool SaveAppState(int slot, const std::string& meta, const std::string& name, const std::string& state,
                      std::function<void(const CloudGameDataSync::Response&)> handler) override {
        calls.push_back("save " + std::to_string(slot) + " " + meta + " " + name + " " + state);
        pending = std::move(handler);
        return canSend;
    }
    bool LoadAppState(int slot, const std::string& name,
                      std::function<void(const CloudGameDataSync::Response&)> handler) override {
        calls.push_back("load " + std::to_string(slot) + " " + name);
        // The request is noted before it is refused, and the handler is dropped uncalled: an
        // answer the caller still gets comes from CloudGameDataSync itself.
        if (!canSend) return false;
        pending = std::move(handler);
        return true;
    }
    bool RemoveAppState(int slot) override {
        calls.push_back("remove " + std::to_string(slot));
        return canSend;
    }
};

class CloudSync : public ::testing::Test {
protected:
    void SetUp() override { Engine::Log::SetConsoleEnabled(false); }
    void TearDown() override {
        // Locals of the test body are already destroyed here, so the pointer must go before
        // anything can use it again.
        CloudGameDataSync::SetPortal(nullptr);
        Engine::Log::SetConsoleEnabled(true);
    }
    CloudGameDataSync sync_;
};

} // namespace

TEST_F(CloudSync, WithoutAPortalSessionItReadsAsNotLoggedIn) {
    std::vector<std::string> got;
    EXPECT_FALSE(sync_.SaveSerializedProgress("{}"));
    // With no portal the callback still runs, once and before the call returns, with an empty
    // text.
    sync_.LoadSerializedProgress([&](const std::string& t) { got.push_back(t); });
    EXPECT_EQ(got, std::vector<std::string>{""});
    EXPECT_NO_THROW(sync_.ClearSavedProgress());

    FakePortal portal;
    portal.logged = false;
    CloudGameDataSync::SetPortal(&portal);
    EXPECT_FALSE(sync_.SaveSerializedProgress("{}"));
    sync_.ClearSavedProgress();
    EXPECT_TRUE(portal.calls.empty());
}

TEST_F(CloudSync, LoggedInItUsesSlotZeroAndReportsTheAnswer) {
    FakePortal portal;
    CloudGameDataSync::SetPortal(&portal);
    Engine::LogCapture log;
    EXPECT_TRUE(sync_.SaveSerializedProgress("{\"a\":1}"));
    EXPECT_EQ(portal.calls.back(), "save 0 metadata state name {\"a\":1}");
    // The true result above only meant that the request went out; the failure arrives later and
    // shows up in the log.
    portal.pending({1, "failed", 500, "oops", ""});
    EXPECT_TRUE(log.Contains("AppState: SaveAppStateHandler eventStatus: 1, status: failed, code: 500, error: oops"));

    std::vector<std::string> got;
    sync_.LoadSerializedProgress([&](const std::string& t) { got.push_back(t); });
    EXPECT_EQ(portal.calls.back(), "load 0 state name");
    EXPECT_TRUE(got.empty()); // the answer comes later
    const std::string record = "{\"levelStates\":\"the player's own record\"}";
    portal.pending({0, "ok", 0, "", record});
    EXPECT_EQ(got, std::vector<std::string>{record});
    // A response body never reaches the log, only its length.
    EXPECT_TRUE(log.Contains("AppState: LoadAppStateHandler eventStatus: 0, code: 0, error: , state: " +
                             std::to_string(record.size()) + " bytes\n"))
        << log.Dump();
    EXPECT_EQ(log.Count("the player's own record"), 0) << log.Dump();

    sync_.LoadSerializedProgress([&](const std::string& t) { got.push_back(t); });
    // An answer without a state still calls back: got now holds the record and then an empty text.
    portal.pending({2, "", 0, "timeout", ""});
    EXPECT_EQ(got.back(), "");
    EXPECT_TRUE(log.Contains("response.state is empty!"));

    sync_.ClearSavedProgress();
    EXPECT_EQ(portal.calls.back(), "remove 0");
    EXPECT_TRUE(log.Contains("AppState: RemoveAppState()"));
}

TEST_F(CloudSync, ARequestThatCannotBeSentAnswersAtOnce) {
    FakePortal portal;
    portal.canSend = false;
    CloudGameDataSync::SetPortal(&portal);
    EXPECT_FALSE(sync_.SaveSerializedProgress("{}"));
    std::vector<std::string> got;
    sync_.LoadSerializedProgress([&](const std::string& t) { got.push_back(t); });
    EXPECT_EQ(got, std::vector<std::string>{""});
}
