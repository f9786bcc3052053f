/*
 * Runs the network client end to end against a live portal over TLS on loopback, then checks the
 * portal executable as a child process. The tests go through RestAPI's services with Run, which
 * listens, calls, waits for the one event and stops listening; LogIn builds on it and leaves a
 * token and, on success, a logged-in user in RestAPI. Because token, ticket, host and signature
 * constant are static state there, the order of calls within a test matters. The database lives in
 * a temporary directory, and client and server logs are collected so that they can be searched for
 * secrets.
 */
#include "PortalServer.h"
#include "Flow/CloudGameDataSync.h"
#include "Flow/PlayerPrefsGameDataSync.h"
#include "Flow/PortalCloudBridge.h"
#include "Orbelin/Network/Events/AppConfig_GetAppConfigEvent.h"
#include "Orbelin/Network/Events/AppState_GetAppStatesEvent.h"
#include "Orbelin/Network/Events/AppState_LoadAppStateEvent.h"
#include "Orbelin/Network/Events/AppState_RemoveAppStateEvent.h"
#include "Orbelin/Network/Events/AppState_SaveAppStateEvent.h"
#include "Orbelin/Network/Events/Metric_GetCounterEvent.h"
#include "Orbelin/Network/Events/Metric_IncrementCounterEvent.h"
#include "Orbelin/Network/Events/Ranking_SaveRankEvent.h"
#include "Orbelin/Network/Events/ServerStatus_GetServerStatusEvent.h"
#include "Orbelin/Network/Events/Token_ApplySwitchUserTokenEvent.h"
#include "Orbelin/Network/Events/Token_CreateSwitchUserTokenEvent.h"
#include "Orbelin/Network/Events/Token_CreateTokenEvent.h"
#include "Orbelin/Network/Events/Token_GetStatusEvent.h"
#include "Orbelin/Network/Events/Token_KillTokenEvent.h"
#include "Orbelin/Network/Events/Token_LoginEvent.h"
#include "Orbelin/Network/Events/Token_UpdateSwitchUserTokensEvent.h"
#include "Orbelin/Network/Services/AppConfig.h"
#include "Orbelin/Network/Services/AppState.h"
#include "Orbelin/Network/Services/Metric.h"
#include "Orbelin/Network/Services/Ranking.h"
#include "Orbelin/Network/Services/ServerStatus.h"
#include "Orbelin/Network/Services/Token.h"
#include "PortalFixture.h"
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

using namespace Orbelin::Network;
using namespace Orbelin::Network::Events;

namespace {

constexpr const char* kUser = "kid-sentinel-user";
// The password and the two numbers below are distinctive, so finding one in a log means it leaked
// rather than matched by chance.
constexpr const char* kPassword = "Pw-SENTINEL-77314";
// Given to both the portal's options and the client's configuration; the two must agree or the
// portal refuses to apply a switch token.
constexpr int kSwitchKey = 918273645;
// Shared by both sides as well: the client mixes it into each counter signature, and the portal
// rejects an increment signed with another value.
constexpr int kSignatureConstant = 55512345;

/// The client against kelo-portal in this process, with every log line of both captured.
class PortalServerTest : public PortalFixture {
protected:
    // The order is fixed by dependencies: the port is known only from the running server, and
    // config_ has to be complete before Start() brings the client up from it.
    void SetUp() override {
        PortalFixture::SetUp();
        // mkdtemp writes the generated suffix into this buffer, so it must be a writable array and
        // not a pointer to a literal. Each test gets its own directory and so begins with an empty
        // database.
        char tmpl[] = "/tmp/kelo-portal-db-XXXXXX";
        ASSERT_TRUE(mkdtemp(tmpl));
        dir_ = tmpl;
        KeloPortal::PortalServer::Options o;
        o.certFile = TestCertificates::Get().goodCert;
        o.keyFile = TestCertificates::Get().goodKey;
        o.database = dir_ + "/portal.db";
        o.appUuids = {kUuid};
        o.switchTokenKey = kSwitchKey;
        o.signatureConstant = kSignatureConstant;
        // The callback holds a pointer to the fixture and appends to serverLog_, which is declared
        // after server_ and therefore destroyed before it. TearDown has to reset server_
        // explicitly so that no line arrives after the vector is gone.
        o.log = [this](const std::string& line) {
            std::lock_guard lock(serverLogMutex_);
            serverLog_.push_back(line);
        };
        server_ = std::make_unique<KeloPortal::PortalServer>(o);
        ASSERT_TRUE(server_->Start());
        server_->Store().AddUser(kUser, kPassword);
        // The options name no port, so the client is pointed at the one the started server
        // reports.
        PointAt(server_->Port());
        config_.switchTokenKey = kSwitchKey;
        config_.metricSignatureConstant = kSignatureConstant;
        config_.verbose = true; // every line the client can write is written
        // Installed before Start() so that lines written while the client comes up are captured
        // too.
        log_ = std::make_unique<Engine::LogCapture>();
        Start();
    }
    // Pending requests are cancelled before the server goes away, and the directory is removed
    // only after the server has let go of its database. Resetting server_ again is harmless for a
    // test that has already done so.
    void TearDown() override {
        log_.reset();
        Engine::Http::CancelAll();
        server_.reset();
        std::error_code ec;
        // The error_code overload keeps a failed removal from throwing out of TearDown.
        std::filesystem::remove_all(dir_, ec);
        PortalFixture::TearDown();
    }
    // The listener is registered before the call so the event cannot be missed. The call runs
    // synchronously inside Run, so lambdas may capture the caller's locals by reference; the reply
    // is then awaited by One.
    template <class Hub> typename Hub::Response Run(const std::function<void()>& call) {
        auto heard = Listen<Hub>();
        call();
        auto r = One<Hub>(heard);
        // Value 0 stands for the hub's event type, so Run suits hubs whose wanted event has that
        // value. Without the removal, a second Run of the same hub would leave the earlier
        // listener registered beside the new one.
        Hub::RemoveEventListener(static_cast<typename Hub::Type>(0), this, "listen");
        return r;
    }
    /// createToken, then login with the given password.
    bool LogIn(const std::string& password) {
        auto t = Run<Token_CreateTokenEvent>([] { RestAPI::TokenService->CreateToken(RestAPI::UUID); });
        // EXPECT, because gtest's ASSERT macros return without a value and cannot be used in a
        // function that returns bool.
        EXPECT_EQ(t.eventStatus, Token_CreateTokenEvent::Status::Ok);
        // Run has already waited for createToken, so RestAPI::Token holds the fresh token when
        // Login reads it. A failed login therefore still leaves a token behind.
        auto l = Run<Token_LoginEvent>([&] { RestAPI::TokenService->Login({kUser, password}, RestAPI::Token, true); });
        return l.eventStatus == Token_LoginEvent::Status::Ok;
    }
    // Client lines come first and server lines after them, so the result is good for searching but
    // says nothing about the order in which the two sides logged.
    std::string AllLogs() {
        std::string all = log_->Dump();
        std::lock_guard lock(serverLogMutex_);
        for (const auto& l : serverLog_) all += l + "\n";
        return all;
    }

    // Holds portal.db and anything else the database writes beside it; the secrets test scans
    // every entry.
    std::string dir_;
    std::unique_ptr<KeloPortal::PortalServer> server_;
    std::unique_ptr<Engine::LogCapture> log_;
    // Guards serverLog_ between the portal's log callback and AllLogs.
    std::mutex serverLogMutex_;
    std::vector<std::string> serverLog_;
};

// Plays two starts of the game: the first logs in and obtains a switch token, the second gets a
// new session token and becomes the same player through the switch token, without a password.
TEST_F(PortalServerTest, LoginAndSwitchUserTokensAgainstThePortal) {
    EXPECT_FALSE(LogIn("wrong password"));
    EXPECT_FALSE(RestAPI::UserLogged);
    EXPECT_TRUE(LogIn(kPassword));
    EXPECT_TRUE(RestAPI::UserLogged);
    // Copied, since the next CreateToken overwrites RestAPI::Token and the old value is needed for
    // comparison.
    std::string firstToken = *RestAPI::Token;

    auto sw = Run<Token_CreateSwitchUserTokenEvent>(
        [] { RestAPI::TokenService->CreateSwitchUserToken(RestAPI::SwitchTokenKey, RestAPI::Token); });
    ASSERT_EQ(sw.eventStatus, Token_CreateSwitchUserTokenEvent::Status::Ok);
    EXPECT_EQ(sw.login, kUser);
    ASSERT_TRUE(RestAPI::SwitchUserToken);
    std::string switchToken = *RestAPI::SwitchUserToken;

    // Remembered because GetAppConfig replaces RestAPI::SessionTicket, while the token has to stay
    // as it was.
    int32_t ticket = RestAPI::SessionTicket;
    auto cfg = Run<AppConfig_GetAppConfigEvent>([] { RestAPI::AppConfigService->GetAppConfig(RestAPI::Token); });
    ASSERT_EQ(cfg.eventStatus, AppConfig_GetAppConfigEvent::Status::Ok);
    EXPECT_EQ(cfg.playerName, kUser);
    EXPECT_TRUE(cfg.playerLogged);
    EXPECT_EQ(RestAPI::Token, firstToken);
    EXPECT_NE(RestAPI::SessionTicket, ticket) << "getAppConfig hands out a fresh ticket";

    // The next start: a fresh token, the remembered switch token checked and applied.
    auto t = Run<Token_CreateTokenEvent>([] { RestAPI::TokenService->CreateToken(RestAPI::UUID); });
    ASSERT_EQ(t.eventStatus, Token_CreateTokenEvent::Status::Ok);
    EXPECT_NE(RestAPI::Token, firstToken);
    // The answer is a list of flags parallel to the tokens sent: the real one in position 0 gives
    // true, the made-up one in position 1 gives false.
    auto up = Run<Token_UpdateSwitchUserTokensEvent>([&] {
        RestAPI::TokenService->UpdateSwitchUserToken(RestAPI::SwitchTokenKey, {switchToken, "forgotten"},
                                                     RestAPI::Token);
    });
    EXPECT_EQ(up.switchUserTokensValid, (std::vector<bool>{true, false}));
    auto apply = Run<Token_ApplySwitchUserTokenEvent>(
        [&] { RestAPI::TokenService->ApplySwitchUserToken(RestAPI::SwitchTokenKey, switchToken, RestAPI::Token); });
    EXPECT_EQ(apply.eventStatus, Token_ApplySwitchUserTokenEvent::Status::Ok);
    // No login was made with this token, so the player name can only come from the applied switch
    // token.
    cfg = Run<AppConfig_GetAppConfigEvent>([] { RestAPI::AppConfigService->GetAppConfig(RestAPI::Token); });
    EXPECT_EQ(cfg.playerName, kUser);
    // A wrong key is refused.
    apply = Run<Token_ApplySwitchUserTokenEvent>(
        [&] { RestAPI::TokenService->ApplySwitchUserToken(kSwitchKey + 1, switchToken, RestAPI::Token); });
    EXPECT_EQ(apply.eventStatus, Token_ApplySwitchUserTokenEvent::Status::Error);
}

// The state passes through save, load, list and remove on slot 0, and the same session then covers
// rank credits.
TEST_F(PortalServerTest, SavedStateRoundTripsAndSlotsAreListedAndRemoved) {
    ASSERT_TRUE(LogIn(kPassword));
    // The text holds an escaped quote, an escaped backslash, a raw newline and a two-byte UTF-8
    // character. The raw newline makes it invalid as strict JSON, so it survives only if both
    // sides carry it as plain text.
    const std::string state = "{\"levelStates\":{\"keys\":[\"Level01\"],\"values\":[2]},\"q\":\"\\\"\\\\\n\xC3\xA9\"}";
    auto save = Run<AppState_SaveAppStateEvent>([&] {
        RestAPI::AppStateService->SaveAppState(0, "metadata", Services::AppState::StateData{"state name", state},
                                               RestAPI::Token);
    });
    EXPECT_EQ(save.eventStatus, AppState_SaveAppStateEvent::Status::Ok);
    auto load = Run<AppState_LoadAppStateEvent>(
        [] { RestAPI::AppStateService->LoadAppState(0, "state name", RestAPI::Token); });
    EXPECT_EQ(load.eventStatus, AppState_LoadAppStateEvent::Status::Ok);
    EXPECT_EQ(load.state, state);
    auto slots = Run<AppState_GetAppStatesEvent>([] { RestAPI::AppStateService->GetAppStates(RestAPI::Token); });
    ASSERT_TRUE(slots.slots);
    ASSERT_EQ(slots.slots->size(), 1u);
    EXPECT_EQ((*slots.slots)[0].slotNumber, 0);
    EXPECT_EQ((*slots.slots)[0].metadata, "metadata");
    Run<AppState_RemoveAppStateEvent>([] { RestAPI::AppStateService->RemoveAppState(0, RestAPI::Token); });
    // Loading the removed slot has to give Error with no state at all, not Ok with an empty
    // string.
    load = Run<AppState_LoadAppStateEvent>(
        [] { RestAPI::AppStateService->LoadAppState(0, "state name", RestAPI::Token); });
    EXPECT_EQ(load.eventStatus, AppState_LoadAppStateEvent::Status::Error);
    EXPECT_FALSE(load.state);
    // Credits add up across saves: 30 from this call plus 12 from the next gives the 42 checked
    // below, which is why the first result is overwritten unread.
    auto rank = Run<Ranking_SaveRankEvent>([] { RestAPI::RankingService->SaveRank(0, 30, RestAPI::Token); });
    rank = Run<Ranking_SaveRankEvent>([] { RestAPI::RankingService->SaveRank(0, 12, RestAPI::Token); });
    EXPECT_EQ(rank.credit, 42);
}

TEST_F(PortalServerTest, CountersCheckTheSignature) {
    ASSERT_TRUE(LogIn(kPassword));
    // The ticket is whatever the portal chose, so the signature's sum may wrap.
    for (int inc : {1, 5, 1000, -6}) {
        // The running count goes 1, 6, 1006, 1000, so a negative increment is accepted and lowers
        // the counter.
        auto r = Run<Metric_IncrementCounterEvent>(
            [&] { RestAPI::MetricService->IncrementCounter("plays", inc, RestAPI::Token); });
        EXPECT_EQ(r.eventStatus, Metric_IncrementCounterEvent::Status::Ok) << inc;
        EXPECT_EQ(r.code, 200) << "the event's code is the HTTP status, not the portal's word";
    }
    auto c = Run<Metric_GetCounterEvent>([] { RestAPI::MetricService->GetCounter("plays", RestAPI::Token); });
    EXPECT_EQ(c.key, "plays");
    EXPECT_EQ(c.count, 1000);
    // Only the client's copy changes. The ticket is XORed with this constant, so a different
    // constant yields a different signature whatever the ticket is, and the refusal does not
    // depend on chance.
    RestAPI::SignatureConstant = kSignatureConstant + 1; // a client with the wrong constant
    auto bad =
        Run<Metric_IncrementCounterEvent>([] { RestAPI::MetricService->IncrementCounter("plays", 1, RestAPI::Token); });
    EXPECT_EQ(bad.eventStatus, Metric_IncrementCounterEvent::Status::Error);
}

TEST_F(PortalServerTest, KilledTokensAreDead) {
    auto t = Run<Token_CreateTokenEvent>([] { RestAPI::TokenService->CreateToken(RestAPI::UUID); });
    ASSERT_EQ(t.eventStatus, Token_CreateTokenEvent::Status::Ok);
    // A separate copy, because the status query on the dead token clears RestAPI::Token further
    // down.
    std::string token = *RestAPI::Token;
    auto s = Run<Token_GetStatusEvent>([&] { RestAPI::TokenService->GetStatus(token); });
    EXPECT_EQ(s.eventStatus, Token_GetStatusEvent::Status::Ok);
    auto k = Run<Token_KillTokenEvent>([&] { RestAPI::TokenService->KillToken(token); });
    EXPECT_EQ(k.eventStatus, Token_KillTokenEvent::Status::Ok);
    EXPECT_EQ(RestAPI::Token, token) << "a successful kill keeps the token";
    // Asking about a dead token is what makes the client drop its own: the kill before it left
    // RestAPI::Token in place.
    s = Run<Token_GetStatusEvent>([&] { RestAPI::TokenService->GetStatus(token); });
    EXPECT_EQ(s.status, "dead");
    EXPECT_FALSE(RestAPI::Token);
    // Killing a token twice is not a failure of transport or HTTP; the portal answers with its own
    // word for having nothing to do.
    k = Run<Token_KillTokenEvent>([&] { RestAPI::TokenService->KillToken(token); });
    EXPECT_EQ(k.status, "noaction");
    // An unknown application gets no token.
    RestAPI::Token = "old";
    t = Run<Token_CreateTokenEvent>([] { RestAPI::TokenService->CreateToken("00000000-0000-0000-0000-000000000000"); });
    EXPECT_EQ(t.eventStatus, Token_CreateTokenEvent::Status::Error);
    EXPECT_FALSE(RestAPI::Token);
}

// Talks to the portal with a plain HTTPS client, because the game's client only builds well-formed
// envelopes. Wrong paths give 404, a wrong content type 415, and an unacceptable body 400.
TEST_F(PortalServerTest, ThePortalRefusesWhatIsNotAnEnvelopeOfItsService) {
    httplib::SSLClient client("127.0.0.1", server_->Port());
    client.set_ca_cert_path(TestCertificates::Get().caFile.c_str());
    client.enable_server_certificate_verification(true);
    // Reused by most rows. The "valid" row shows that it is accepted, so the other rows using it
    // are refused only for the path, content type or prefix they change.
    const std::string ok =
        R"({"version":3,"headers":[],"bodies":[{"targetURI":"getServerStatus","responseURI":"/1","data":[{"token":""}]}]})";
    struct Case {
        const char* name;
        std::string path, contentType, body;
        int status;
    } cases[] = {
        {"valid", "/rest/ServerStatus/amfJson", "application/json", ok, 200},
        {"unknown service", "/rest/Weather/amfJson", "application/json", ok, 404},
        {"other path", "/rest/ServerStatus", "application/json", ok, 404},
        {"not JSON content", "/rest/ServerStatus/amfJson", "text/plain", ok, 415},
        {"operation of another service", "/rest/Token/amfJson", "application/json", ok, 400},
        {"byte-order mark", "/rest/ServerStatus/amfJson", "application/json", "\xEF\xBB\xBF" + ok, 400},
        {"version 2", "/rest/ServerStatus/amfJson", "application/json",
         R"({"version":2,"headers":[],"bodies":[{"targetURI":"getServerStatus","responseURI":"/1","data":[{}]}]})",
         400},
        {"two data records", "/rest/ServerStatus/amfJson", "application/json",
         R"({"version":3,"headers":[],"bodies":[{"targetURI":"getServerStatus","responseURI":"/1","data":[{},{}]}]})",
         400},
        {"not JSON", "/rest/ServerStatus/amfJson", "application/json", "{", 400},
    };
    for (const auto& tc : cases) {
        auto res = client.Post(tc.path.c_str(), tc.body, tc.contentType.c_str());
        // An httplib result is empty when the transport fails, and reading the status of an empty
        // one is invalid, hence ASSERT.
        ASSERT_TRUE(res) << tc.name;
        EXPECT_EQ(res->status, tc.status) << tc.name;
    }
    // Through the client, a 404 is an HTTP error.
    RestAPI::ProductionHost = "127.0.0.1:" + std::to_string(server_->Port()) + "/nowhere";
    auto r = Run<ServerStatus_GetServerStatusEvent>([] { RestAPI::ServerStatusService->GetServerStatus(""); });
    EXPECT_EQ(r.eventStatus, ServerStatus_GetServerStatusEvent::Status::HttpError);
    EXPECT_EQ(r.code, 404);
}

// Uses each secret at least once in a real call, then searches the logs of both sides and every
// database file for it. A new secret belongs in the list before the logs are read.
TEST_F(PortalServerTest, NoSecretReachesALogLineOrTheDatabaseInTheClear) {
    ASSERT_TRUE(LogIn(kPassword));
    // Positions matter: index 3 is the session token and index 4 the switch token appended below,
    // and the database check picks them by number. New entries must go after these.
    std::vector<std::string> secrets = {kPassword, std::to_string(kSwitchKey), std::to_string(kSignatureConstant),
                                        *RestAPI::Token};
    Run<Token_CreateSwitchUserTokenEvent>(
        [] { RestAPI::TokenService->CreateSwitchUserToken(RestAPI::SwitchTokenKey, RestAPI::Token); });
    ASSERT_TRUE(RestAPI::SwitchUserToken);
    secrets.push_back(*RestAPI::SwitchUserToken);
    Run<AppConfig_GetAppConfigEvent>([] { RestAPI::AppConfigService->GetAppConfig(RestAPI::Token); });
    // Read after GetAppConfig, which hands out a new ticket; an earlier reading would search for a
    // value no longer in use.
    secrets.push_back(std::to_string(RestAPI::SessionTicket));
    // Computed for increment 3 with the current ticket, so it equals the signature sent by the
    // next call. Changing one 3 without the other would make the search miss.
    secrets.push_back(std::to_string(RestAPI::Signature(3)));
    Run<Metric_IncrementCounterEvent>([] { RestAPI::MetricService->IncrementCounter("plays", 3, RestAPI::Token); });
    Run<Token_UpdateSwitchUserTokensEvent>([] {
        RestAPI::TokenService->UpdateSwitchUserToken(RestAPI::SwitchTokenKey, {*RestAPI::SwitchUserToken},
                                                     RestAPI::Token);
    });
    Run<Token_ApplySwitchUserTokenEvent>([] {
        RestAPI::TokenService->ApplySwitchUserToken(RestAPI::SwitchTokenKey, RestAPI::SwitchUserToken, RestAPI::Token);
    });
    // Failures log too: an unreadable answer and a wrong password.
    EXPECT_FALSE(LogIn(std::string(kPassword) + "x"));
    std::string logs = AllLogs();
    ASSERT_FALSE(logs.empty());
    // Not finding a secret means something only if the verbose lines were captured, so one known
    // line must be present first.
    EXPECT_NE(logs.find("Token CreateToken UUID"), std::string::npos) << "the verbose client logged nothing";
    for (const auto& s : secrets) EXPECT_EQ(logs.find(s), std::string::npos) << "a log line carries " << s;
    // Nothing may be in flight when the server goes, the same order as in TearDown.
    Engine::Http::CancelAll();
    server_.reset(); // the database is complete on disk
    for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
        // Read as raw bytes, since the database files are not text.
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        std::string bytes = ss.str();
        for (const auto& s : {std::string(kPassword), secrets[3], secrets[4]})
            EXPECT_EQ(bytes.find(s), std::string::npos) << entry.path() << " holds a secret in the clear";
    }
}

// One bridge stands for one device. SlotRead tells whether that bridge has read the portal's slot,
// and saving is refused until it has, so that a device cannot overwrite progress it has not seen.
TEST_F(PortalServerTest, CloudProgressRoundTripsThroughThePortal) {
    ASSERT_TRUE(LogIn(kPassword));
    PortalCloudBridge first;
    CloudGameDataSync::SetPortal(&first);
    CloudGameDataSync sync;
    const std::string record =
        R"({"levelStates":{"keys":["Level01","Level02"],"values":[3,1]},"intermezzoStates":{"keys":[],"values":[]}})";
    // Nothing read yet: no save may replace what the portal holds.
    EXPECT_FALSE(sync.SaveSerializedProgress(record));
    std::vector<std::string> got;
    // The callback comes later, while polling, so got must outlive the call; PollUntil below
    // drives the request to its end.
    sync.LoadSerializedProgress([&](const std::string& t) { got.push_back(t); });
    EXPECT_TRUE(got.empty()) << "answered inside the call";
    PollUntil([&] { return !got.empty(); });
    EXPECT_EQ(got, std::vector<std::string>{""}); // a new player: nothing stored
    // An empty string is the answer both for a new player and for a failed load. SlotRead is what
    // tells them apart: true here, false for the unreachable portal below.
    EXPECT_TRUE(first.SlotRead());
    EXPECT_TRUE(sync.SaveSerializedProgress(record));
    // SaveSerializedProgress returns true before the portal has answered and takes no callback, so
    // the test waits until no request is open; otherwise the second device could read too early.
    PollUntil([&] { return Engine::Http::InFlight() == 0; });

    // Another device: a fresh client state and bridge, the same player.
    RestAPI::Token.reset();
    RestAPI::UserLogged = false;
    PortalCloudBridge second;
    // The bridge is set for the whole class, so from here on it serves each CloudGameDataSync, not
    // just the next one.
    CloudGameDataSync::SetPortal(&second);
    CloudGameDataSync other;
    got.clear();
    other.LoadSerializedProgress([&](const std::string& t) { got.push_back(t); });
    EXPECT_EQ(got, std::vector<std::string>{""}) << "not logged in: answered at once";
    ASSERT_TRUE(LogIn(kPassword));
    // The earlier empty answer is dropped first, since PollUntil only waits for got to be
    // non-empty.
    got.clear();
    other.LoadSerializedProgress([&](const std::string& t) { got.push_back(t); });
    PollUntil([&] { return !got.empty(); });
    EXPECT_EQ(got, std::vector<std::string>{record});

    // The portal out of reach: the load fails, and the slot stays protected from saves.
    PortalCloudBridge third;
    CloudGameDataSync::SetPortal(&third);
    // The player is still logged in, so this load really goes out and fails in transport, in
    // contrast to the logged-out case above, which is answered inside the call.
    RestAPI::ProductionHost = "127.0.0.1:" + std::to_string(ClosedPort());
    got.clear();
    other.LoadSerializedProgress([&](const std::string& t) { got.push_back(t); });
    PollUntil([&] { return !got.empty(); });
    EXPECT_EQ(got, std::vector<std::string>{""});
    EXPECT_FALSE(third.SlotRead());
    EXPECT_FALSE(other.SaveSerializedProgress("{}"));
    // Services off: refused at once, nothing sent.
    config_.networkServises = Orbelin::Core::ApplicationConfig::NetworkServices::Disabled;
    got.clear();
    other.LoadSerializedProgress([&](const std::string& t) { got.push_back(t); });
    EXPECT_EQ(got, std::vector<std::string>{""});
    EXPECT_EQ(Engine::Http::InFlight(), 0);
    // The three bridges are locals, so the class must point back at the lasting instance before
    // they go out of scope.
    CloudGameDataSync::SetPortal(&PortalCloudBridge::Instance());
}

TEST_F(PortalServerTest, TheConfigurationChoosesWhereProgressIsKept) {
    // The flag is read on each call of GetImplementation, so flipping it needs no restart.
    // dynamic_cast yields null for the other type, which fails the expectation.
    config_.progressInCloud = false;
    EXPECT_TRUE(dynamic_cast<PlayerPrefsGameDataSync*>(GameDataSync::GetImplementation().get()));
    config_.progressInCloud = true;
    EXPECT_TRUE(dynamic_cast<CloudGameDataSync*>(GameDataSync::GetImplementation().get()));
    config_.progressInCloud = false;
}

/// The executable itself: documented, and serving what the client asks.
TEST(PortalExecutable, HelpDocumentsItAndItServesTheClient) {
    FILE* help = popen((std::string(KELO_PORTAL_EXE) + " --help").c_str(), "r");
    ASSERT_TRUE(help);
    std::string text;
    char buf[512];
    while (size_t n = fread(buf, 1, sizeof buf, help)) text.append(buf, n);
    // pclose returns the wait status, and 0 means a normal exit with code 0.
    EXPECT_EQ(pclose(help), 0);
    for (const char* part : {"kelo-portal serve", "add-user", "--listen", "--cert", "--db", "/rest/<Service>/amfJson"})
        EXPECT_NE(text.find(part), std::string::npos) << part;

    // Carries the child's standard output to the test, which learns the listening port from it.
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    const auto& c = TestCertificates::Get();
    pid_t pid = fork();
    if (pid == 0) {
        // The child's stdout becomes the pipe's write end. It asks for port 0, letting the system
        // choose a free port, and prints the result.
        dup2(out[1], 1);
        close(out[0]);
        execl(KELO_PORTAL_EXE, KELO_PORTAL_EXE, "serve", "--cert", c.goodCert.c_str(), "--key", c.goodKey.c_str(),
              "--listen", "127.0.0.1:0", "--app-uuid", "0cebc71f-b75e-40f3-98f9-a0c6ca1d6d98", "--quiet", nullptr);
        // Reached only if execl fails. _exit skips the exit handlers and buffered output inherited
        // from the test process, which must run once, in the parent.
        _exit(127);
    }
    // The parent's copy of the write end has to go, or the read loop would not see end of file if
    // the child died before printing a line.
    close(out[1]);
    std::string line;
    // Reading byte by byte stops exactly at the first newline. It also blocks until the child has
    // announced its address, so no sleep is needed before connecting.
    char ch;
    while (read(out[0], &ch, 1) == 1 && ch != '\n') line += ch;
    close(out[0]);
    auto colon = line.rfind(':');
    ASSERT_NE(colon, std::string::npos) << line;
    int port = std::stoi(line.substr(colon + 1));
    EXPECT_GT(port, 0);

    httplib::SSLClient client("127.0.0.1", port);
    client.set_ca_cert_path(c.caFile.c_str());
    client.enable_server_certificate_verification(true);
    auto res = client.Post(
        "/rest/Token/amfJson",
        R"({"version":3,"headers":[],"bodies":[{"targetURI":"createToken","responseURI":"/1","data":[{"appUuid":"0cebc71f-b75e-40f3-98f9-a0c6ca1d6d98","posterEnabled":false,"closeButtonEnabled":false,"controllerEnabled":false}]}]})",
        "application/json");
    // The child is stopped and reaped before the result is asserted, so a failed request does not
    // leave it running.
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_NE(res->body.find("\"token\":\""), std::string::npos);
    // The process must end by itself with code 0 after SIGTERM; being killed by the signal would
    // make WIFEXITED false.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

} // namespace
