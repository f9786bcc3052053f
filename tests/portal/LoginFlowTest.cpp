/*
 * Runs the login service against a portal server started inside the test and checks which
 * operations reach it, in which order. The portal's log lines are cut down to operation names in
 * ops_, while the service reports back through ready_ and signed_. The rest of the result is read
 * from the static RestAPI state and the secure store. NewStart() clears the static state but
 * leaves the store alone, so a remembered login survives it as it would a restart. Tests start the
 * service, wait for its answer, then drain Ops() before the next stage.
 */
#include "Engine/Platform/PreferenceStore.h"
#include "Orbelin/Data/SecureStore.h"
#include "Orbelin/Network/Events/Token_ApplySwitchUserTokenEvent.h"
#include "Orbelin/Network/Events/Token_CreateTokenEvent.h"
#include "Orbelin/Network/Events/Token_UpdateSwitchUserTokensEvent.h"
#include "Orbelin/Network/Services/Token.h"
#include "Orbelin/Options/Services.h"
#include "PortalFixture.h"
#include "PortalServer.h"
#include <filesystem>
#include <fstream>
#include <sstream>

using namespace Orbelin::Network::Events;
using Orbelin::Network::RestAPI;
using Flow = Orbelin::Options::Services;

namespace {

constexpr const char* kUser = "flow-user";
constexpr const char* kPassword = "flow-Pw-SENTINEL-5521";
constexpr int kKey = 246813579;

/// The login flows against kelo-portal, asserted as the sequence of operations the portal saw.
class LoginFlowTest : public PortalFixture {
protected:
    void SetUp() override {
        PortalFixture::SetUp();
        // The secure store outlives a test, and a token left in it would turn the first start into
        // an automatic login.
        Orbelin::Data::SecureStore::Delete(Flow::keyUserSwitchToken);
        KeloPortal::PortalServer::Options o;
        o.certFile = TestCertificates::Get().goodCert;
        o.keyFile = TestCertificates::Get().goodKey;
        o.appUuids = {kUuid};
        o.switchTokenKey = kKey;
        // The name between the first dot and the arrow is kept: "a.login -> b" has its dot at 1
        // and its arrow at 7, which gives the 5 letters "login". Lines without both marks are
        // ignored. The lock is shared with Ops(), which empties the list.
        o.log = [this](const std::string& line) {
            std::lock_guard lock(mutex_);
            auto dot = line.find('.');
            auto arrow = line.find(" ->");
            if (dot != std::string::npos && arrow != std::string::npos)
                ops_.push_back(line.substr(dot + 1, arrow - dot - 1));
        };
        server_ = std::make_unique<KeloPortal::PortalServer>(o);
        ASSERT_TRUE(server_->Start());
        server_->Store().AddUser(kUser, kPassword);
        // The port is known once the server has started, so the client is pointed at it here,
        // before Start(). Portal and client must also be given the same switch token key.
        PointAt(server_->Port());
        config_.switchTokenKey = kKey;
        Start();
        // Kept so that the outage test can put the real address back after replacing it.
        portal_ = RestAPI::ProductionHost;
    }
    void TearDown() override {
        // The service goes first, then the requests still running, then the server they talk to.
        // The server's log callback uses mutex_ and ops_, which are declared after server_ and
        // would be destroyed before it, so it must not be left to the destructor.
        services_.reset();
        Orbelin::Data::SecureStore::Delete(Flow::keyUserSwitchToken);
        Engine::Http::CancelAll();
        server_.reset();
        PortalFixture::TearDown();
    }
    /// A new start of the menu on this device: the run's client state is fresh.
    void NewStart(bool web = false) {
        services_.reset();
        RestAPI::Token.reset();
        RestAPI::UserLogged = false;
        RestAPI::Credentials.reset();
        RestAPI::SwitchUserToken.reset();
        ready_ = 0;
        signed_.clear();
        // Called to throw away what earlier flows left behind, so that the next Ops() shows this
        // start alone.
        Ops();
        // The constructor may call the listener before it returns, so ready_ and signed_ have to
        // be cleared by now.
        services_ =
            std::make_unique<Flow>(Flow::Listener{[this] { ++ready_; }, [this](bool s) { signed_.push_back(s); }}, web);
    }
    /// The operations the portal has seen since the last call.
    std::vector<std::string> Ops() {
        std::lock_guard lock(mutex_);
        auto out = ops_;
        ops_.clear();
        return out;
    }
    // Returns at once if a result is already there, so clear signed_ before waiting for a second
    // one.
    void WaitSigned() {
        PollUntil([&] { return !signed_.empty(); });
    }
    void WaitIdle() {
        PollUntil([&] { return Engine::Http::InFlight() == 0; });
        // A few more polls after the last request has ended let remaining callbacks run before a
        // test claims that nothing else happens.
        for (int i = 0; i < 5; ++i) Engine::Http::Poll();
    }
    // Needs an empty secure store: with a stored token the new start would log in by itself and
    // SignInUser() would return false. A failed ASSERT here leaves just this helper, not the
    // calling test.
    void FormLogIn() {
        NewStart();
        ASSERT_TRUE(services_->SignInUser({kUser, kPassword}));
        WaitSigned();
        ASSERT_EQ(signed_, std::vector<bool>{true});
        Ops();
    }

    std::unique_ptr<KeloPortal::PortalServer> server_;
    std::unique_ptr<Flow> services_;
    std::string portal_;
    std::mutex mutex_;
    std::vector<std::string> ops_;
    int ready_ = 0;
    // Keeps each result in order, so comparing with {true} also catches a flow that reports twice.
    std::vector<bool> signed_;
};

using OpList = std::vector<std::string>;

TEST_F(LoginFlowTest, FirstStartLogsInByTheFormAndTheNextStartAutomatically) {
    NewStart();
    EXPECT_EQ(services_->scenario(), Flow::Scenario::MobileForm);
    EXPECT_EQ(ready_, 1);
    WaitIdle();
    EXPECT_TRUE(Ops().empty()) << "nothing is sent before the login click";

    ASSERT_TRUE(services_->SignInUser({kUser, kPassword}));
    WaitSigned();
    EXPECT_EQ(signed_, std::vector<bool>{true});
    EXPECT_EQ(Ops(), (OpList{"createToken", "login", "createSwitchUserToken", "getAppConfig"}));
    EXPECT_TRUE(RestAPI::UserLogged);
    ASSERT_TRUE(RestAPI::Credentials);
    EXPECT_EQ(RestAPI::Credentials->user, kUser);
    auto stored = Flow::StoredSwitchUserToken();
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored, RestAPI::SwitchUserToken);

    NewStart();
    EXPECT_EQ(services_->scenario(), Flow::Scenario::MobileAuto);
    EXPECT_FALSE(services_->SignInUser({kUser, kPassword})) << "a click while the automatic login runs";
    WaitSigned();
    EXPECT_EQ(signed_, std::vector<bool>{true});
    // The stored token replaces the password: the update and apply operations take the place of
    // login and createSwitchUserToken.
    EXPECT_EQ(Ops(), (OpList{"createToken", "updateSwitchUserTokens", "applySwitchUserToken", "getAppConfig"}));
    EXPECT_FALSE(RestAPI::UserLogged) << "the automatic login leaves the flag as it was";
    ASSERT_TRUE(RestAPI::Credentials);
    EXPECT_EQ(RestAPI::Credentials->user, kUser); // the portal's nick
    EXPECT_EQ(Flow::StoredSwitchUserToken(), stored);
}

TEST_F(LoginFlowTest, AWrongPasswordClearsTheTokenSoTheNextClickStartsAgain) {
    NewStart();
    ASSERT_TRUE(services_->SignInUser({kUser, "not it"}));
    WaitSigned();
    EXPECT_EQ(signed_, std::vector<bool>{false});
    EXPECT_EQ(Ops(), (OpList{"createToken", "login"}));
    EXPECT_FALSE(RestAPI::Token);
    EXPECT_FALSE(RestAPI::UserLogged);
    signed_.clear();
    ASSERT_TRUE(services_->SignInUser({kUser, kPassword}));
    WaitSigned();
    EXPECT_EQ(signed_, std::vector<bool>{true});
    // createToken appears again because the failed login dropped the token.
    EXPECT_EQ(Ops(), (OpList{"createToken", "login", "createSwitchUserToken", "getAppConfig"}));
}

TEST_F(LoginFlowTest, AStoredTokenThePortalRejectsIsForgottenAndTheFormStillWorks) {
    // The portal never issued this value, so it refuses it at the update step. Unlike an outage, a
    // refusal deletes the stored copy.
    Orbelin::Data::SecureStore::Set(Flow::keyUserSwitchToken, "forgotten-by-the-portal");
    NewStart();
    WaitSigned();
    EXPECT_EQ(signed_, std::vector<bool>{false});
    EXPECT_EQ(Ops(), (OpList{"createToken", "updateSwitchUserTokens"}));
    EXPECT_FALSE(Flow::StoredSwitchUserToken());
    // The failed automatic login hands over to the form.
    EXPECT_EQ(services_->scenario(), Flow::Scenario::MobileForm);
    signed_.clear();
    ASSERT_TRUE(services_->SignInUser({kUser, kPassword}));
    WaitSigned();
    EXPECT_EQ(signed_, std::vector<bool>{true});
    EXPECT_EQ(Ops(), (OpList{"login", "createSwitchUserToken", "getAppConfig"})) << "the fresh token is reused";
    EXPECT_TRUE(Flow::StoredSwitchUserToken());
}

TEST_F(LoginFlowTest, AnOutageAtAnyStepKeepsTheRememberedLogin) {
    FormLogIn();
    auto stored = Flow::StoredSwitchUserToken();
    ASSERT_TRUE(stored);
    const std::string closed = "127.0.0.1:" + std::to_string(ClosedPort());
    struct Case {
        const char* step; // the first operation that cannot reach the portal
        std::function<void()> cutAfterPrevious;
        OpList seen;
        bool ready;
    };
    auto cut = [&] { RestAPI::ProductionHost = closed; };
    // Each case lets the operations in seen succeed and then swaps the host for a closed port,
    // from a listener on the event of the last one. If the very first operation fails, the service
    // just becomes ready for the form; if a later one fails, it reports a failed sign-in.
    const Case cases[] = {
        {"createToken", [&] { cut(); }, OpList{}, true},
        {"updateSwitchUserTokens",
         [&] {
             Token_CreateTokenEvent::AddEventListener(Token_CreateTokenEvent::Type::CreateToken, this, "cut",
                                                      [&](const auto&) { cut(); });
         },
         OpList{"createToken"}, false},
        {"applySwitchUserToken",
         [&] {
             Token_UpdateSwitchUserTokensEvent::AddEventListener(
                 Token_UpdateSwitchUserTokensEvent::Type::UpdateSwitchUserTokens, this, "cut",
                 [&](const auto&) { cut(); });
         },
         OpList{"createToken", "updateSwitchUserTokens"}, false},
        {"getAppConfig",
         [&] {
             Token_ApplySwitchUserTokenEvent::AddEventListener(
                 Token_ApplySwitchUserTokenEvent::Type::ApplySwitchUserToken, this, "cut", [&](const auto&) { cut(); });
         },
         OpList{"createToken", "updateSwitchUserTokens", "applySwitchUserToken"}, false},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.step);
        // The address is restored before the cut, because the first case cuts at once and would
        // otherwise be undone.
        RestAPI::ProductionHost = portal_;
        tc.cutAfterPrevious(); // registered before the flow's own handler, so it runs first
        NewStart();
        PollUntil([&] { return !signed_.empty() || ready_ > 0; });
        WaitIdle();
        EXPECT_EQ(Ops(), tc.seen);
        if (tc.ready) {
            EXPECT_EQ(ready_, 1);
            EXPECT_TRUE(signed_.empty());
        } else {
            EXPECT_EQ(signed_, std::vector<bool>{false});
        }
        EXPECT_EQ(Flow::StoredSwitchUserToken(), stored) << "an outage forgot the remembered login";
        EXPECT_EQ(services_->scenario(), Flow::Scenario::MobileForm);
        // The listeners are removed after each case, or an earlier cut would fire during the next
        // one. Removing all three is simpler than tracking which was added.
        Token_CreateTokenEvent::RemoveEventListener(Token_CreateTokenEvent::Type::CreateToken, this, "cut");
        Token_UpdateSwitchUserTokensEvent::RemoveEventListener(
            Token_UpdateSwitchUserTokensEvent::Type::UpdateSwitchUserTokens, this, "cut");
        Token_ApplySwitchUserTokenEvent::RemoveEventListener(
            Token_ApplySwitchUserTokenEvent::Type::ApplySwitchUserToken, this, "cut");
    }
    // Back online, the remembered login still works.
    RestAPI::ProductionHost = portal_;
    NewStart();
    WaitSigned();
    EXPECT_EQ(signed_, std::vector<bool>{true});
}

TEST_F(LoginFlowTest, LoggingOutForgetsTheUserOnThisDevice) {
    FormLogIn();
    ASSERT_TRUE(Flow::StoredSwitchUserToken());
    services_->LogOut();
    // These checks come before NewStart(), which clears the same static fields itself and would
    // hide a logout that left them set.
    EXPECT_FALSE(RestAPI::UserLogged);
    EXPECT_FALSE(RestAPI::Credentials);
    EXPECT_FALSE(RestAPI::Token);
    EXPECT_FALSE(RestAPI::SwitchUserToken);
    EXPECT_FALSE(Flow::StoredSwitchUserToken());
    NewStart();
    EXPECT_EQ(services_->scenario(), Flow::Scenario::MobileForm) << "no automatic login after a logout";
}

TEST_F(LoginFlowTest, TheWebBuildOnlyLogsIn) {
    // The page's configuration brings the token.
    RestAPI::TokenService->CreateToken(RestAPI::UUID);
    PollUntil([&] { return RestAPI::Token.has_value(); });
    // NewStart() clears the token, so it is copied here and put back afterwards, as a page would
    // supply it.
    std::string token = *RestAPI::Token;
    NewStart(true);
    RestAPI::Token = token;
    EXPECT_EQ(ready_, 1);
    ASSERT_TRUE(services_->SignInUser({kUser, kPassword}));
    WaitSigned();
    EXPECT_EQ(signed_, std::vector<bool>{true});
    // The web start sends no createToken, stores no switch token and fetches no configuration.
    EXPECT_EQ(Ops(), OpList{"login"});
    EXPECT_TRUE(RestAPI::UserLogged);
}

TEST_F(LoginFlowTest, AStepThatCannotBeSentFailsAtOnce) {
    NewStart();
    config_.networkServises = Orbelin::Core::ApplicationConfig::NetworkServices::Disabled;
    ASSERT_TRUE(services_->SignInUser({kUser, kPassword}));
    // There is no wait before this check: the failure has to be reported before SignInUser()
    // returns, even though the call itself returns true.
    EXPECT_EQ(signed_, std::vector<bool>{false}) << "the form waits for an answer that never comes";
    WaitIdle();
    EXPECT_TRUE(Ops().empty());
    // The same for the automatic login: the menu is ready at once.
    config_.networkServises = Orbelin::Core::ApplicationConfig::NetworkServices::Enabled;
    // The token must be stored before NewStart(), since its presence decides which login the
    // service tries.
    Orbelin::Data::SecureStore::Set(Flow::keyUserSwitchToken, "S");
    RestAPI::TokenService.Reset();
    NewStart();
    EXPECT_EQ(ready_, 1);
    // A step that could not be sent says nothing about the token, so it stays stored.
    EXPECT_EQ(Flow::StoredSwitchUserToken(), std::optional<std::string>("S"));
}

TEST_F(LoginFlowTest, NoSecretOfAnyFlowReachesTheLogOrTheDataDirectory) {
    // mkdtemp writes the chosen name over the six X's, so this has to be a writable array.
    char tmpl[] = "/tmp/kelo-portal-data-XXXXXX";
    ASSERT_TRUE(mkdtemp(tmpl));
    const std::string dataDir = tmpl;
    Engine::PreferenceStore::Open(dataDir);
    // An earlier version's copy of the switch token in the preference file moves to the secure store.
    Engine::PreferenceStore::SetString(Flow::keyUserSwitchToken, "legacy-switch-SENTINEL");
    Engine::PreferenceStore::Save();
    // Saving and reopening makes the value come from the file and not from memory. Reading it
    // through the service then returns it and removes the preference key.
    Engine::PreferenceStore::Open(dataDir);
    EXPECT_EQ(Flow::StoredSwitchUserToken(), std::optional<std::string>("legacy-switch-SENTINEL"));
    EXPECT_FALSE(Engine::PreferenceStore::HasKey(Flow::keyUserSwitchToken));
    // Deleted again so that FormLogIn() below meets the form and not an automatic login.
    Flow::DeleteLocalSwitchUserToken();

    config_.verbose = true;
    // Verbose tracing is on so that the search covers the fullest log the code can write.
    Orbelin::Tools::Trace::Verbose = true;
    Engine::LogCapture log;
    std::vector<std::string> secrets = {kPassword, std::to_string(kKey), "legacy-switch-SENTINEL"};
    FormLogIn(); // form: token, login, switch token, configuration
    // Collected straight after each flow, because the next NewStart() clears these fields.
    secrets.push_back(*RestAPI::Token);
    secrets.push_back(*RestAPI::SwitchUserToken);
    secrets.push_back(std::to_string(RestAPI::SessionTicket));
    NewStart(); // the remembered login
    WaitSigned();
    secrets.push_back(*RestAPI::Token);
    NewStart();
    WaitSigned();
    services_->LogOut();
    NewStart(); // a wrong password
    // The wrong password begins with the real one, so the search for the real one would find it in
    // a log line as well.
    services_->SignInUser({kUser, std::string(kPassword) + "-wrong"});
    WaitSigned();
    WaitIdle();
    // With nothing captured the search below would pass without proving anything.
    ASSERT_FALSE(log.Entries().empty());
    std::string all = log.Dump();
    for (const auto& s : secrets) EXPECT_EQ(all.find(s), std::string::npos) << "a log line carries " << s;
    // Writes out preferences still held in memory, so the scan of the directory sees them too.
    Engine::PreferenceStore::Save();
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dataDir)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        for (const auto& s : secrets) EXPECT_EQ(ss.str().find(s), std::string::npos) << entry.path() << " holds " << s;
    }
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
}

} // namespace
