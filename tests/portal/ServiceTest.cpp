/*
 * Drives the client's services against a scripted TLS server and checks both directions: the exact
 * JSON each call sends, and how answers, HTTP codes and transport failures become events and
 * changes in RestAPI. By default the server gives the body and status set through Answer; tests
 * that need delays, redirects or answers per request install their own handler. Results are raised
 * while the test polls, so listeners are registered before the call. RestAPI's state is static, so
 * steps within a test build on one another.
 */
#include "Orbelin/Network/Events/AppConfig_GetAppConfigEvent.h"
#include "Orbelin/Network/Events/AppState_GetAppStatesEvent.h"
#include "Orbelin/Network/Events/AppState_LoadAppStateEvent.h"
#include "Orbelin/Network/Events/AppState_RemoveAppStateEvent.h"
#include "Orbelin/Network/Events/AppState_SaveAppStateEvent.h"
#include "Orbelin/Network/Events/Metric_GetCounterEvent.h"
#include "Orbelin/Network/Events/Metric_IncrementCounterEvent.h"
#include "Orbelin/Network/Events/Ranking_SaveRankEvent.h"
#include "Orbelin/Network/Events/ServerStatus_GetServerStatusEvent.h"
#include "Orbelin/Network/Events/Token_CreateSwitchUserTokenEvent.h"
#include "Orbelin/Network/Events/Token_CreateTokenEvent.h"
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
#include <map>

using namespace Orbelin::Network;
using namespace Orbelin::Network::Events;

namespace {

class ServiceTest : public PortalFixture {
protected:
    // Stops short of Start(), which each test calls itself when it needs the client, so that
    // config_ can still be changed before the client reads it.
    void SetUp() override {
        PortalFixture::SetUp();
        const auto& c = TestCertificates::Get();
        server_ = std::make_unique<ScriptServer>(c.goodCert, c.goodKey);
        // Runs on a server thread and reads the fixture's members through the captured pointer, so
        // it takes answersMutex_, and the server must be gone before those members are.
        server_->SetHandler([this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(answersMutex_);
            res.status = status_;
            res.set_content(answer_, "application/json");
        });
        PointAt(*server_);
    }
    void TearDown() override {
        // Stops and joins the server thread here, because server_ is declared first and would
        // otherwise be destroyed after the answer members its handler reads.
        server_.reset();
        PortalFixture::TearDown();
    }
    // Affects requests handled from now on, so it has to come before the call it is meant for; the
    // previous answer stays in force until then.
    void Answer(std::string body, int status = 200) {
        std::lock_guard lock(answersMutex_);
        answer_ = std::move(body);
        status_ = status;
    }
    std::unique_ptr<ScriptServer> server_;
    std::mutex answersMutex_;
    std::string answer_ = Envelope(R"({"status":"ok"})");
    int status_ = 200;
};

// Compares bodies byte for byte, so field order, default values and escaping are all part of what
// is checked. A change in how a service builds its record must be matched here.
TEST_F(ServiceTest, RequestBodiesAreExactAndGoToTheirService) {
    Start();
    // Fixed so that the counter's signature is predictable: 1000 ^ 24 is 1008, and the increment
    // of 5 brings it to the 1013 expected in the incrementCounter row.
    RestAPI::SessionTicket = 1000;
    RestAPI::SignatureConstant = 24;
    struct Case {
        std::function<void()> call;
        const char* path;
        const char* body;
    };
    // Some rows pin particular rules: a missing token is sent as an empty string, quotes,
    // backslashes and newlines in credentials are escaped, and saved state travels as an escaped
    // string inside the record, not as nested JSON.
    const Case cases[] = {
        {[] { RestAPI::AppStateService->RemoveAppState(0, std::nullopt); }, "/rest/AppState/amfJson",
         R"({"version":3,"headers":[],"bodies":[{"targetURI":"removeAppState","responseURI":"/1","data":[{"token":"","slotNumber":0}]}]})"},
        {[] { RestAPI::TokenService->CreateToken(RestAPI::UUID); }, "/rest/Token/amfJson",
         R"({"version":3,"headers":[],"bodies":[{"targetURI":"createToken","responseURI":"/1","data":[{"appUuid":"0cebc71f-b75e-40f3-98f9-a0c6ca1d6d98","posterEnabled":false,"closeButtonEnabled":false,"controllerEnabled":false}]}]})"},
        {[] {
             RestAPI::TokenService->Login({"kid \"one\"", "pa\\ss\n"}, "T", true);
         },
         "/rest/Token/amfJson",
         R"({"version":3,"headers":[],"bodies":[{"targetURI":"login","responseURI":"/1","data":[{"token":"T","login":"kid \"one\"","password":"pa\\ss\n","loginOnWeb":true}]}]})"},
        {[] {
             RestAPI::AppStateService->SaveAppState(
                 0, "metadata",
                 Services::AppState::StateData{
                     "state name",
                     R"({"levelStates":{"keys":[],"values":[]},"intermezzoStates":{"keys":[],"values":[]}})"},
                 "T");
         },
         "/rest/AppState/amfJson",
         R"({"version":3,"headers":[],"bodies":[{"targetURI":"saveAppState","responseURI":"/1","data":[{"token":"T","slotNumber":0,"metaData":"metadata","data":[{"name":"state name","state":"{\"levelStates\":{\"keys\":[],\"values\":[]},\"intermezzoStates\":{\"keys\":[],\"values\":[]}}"}]}]}]})"},
        // (1000 ^ 24) + 5 = 1013: the token comes last here.
        {[] { RestAPI::MetricService->IncrementCounter("k", 5, "T"); }, "/rest/Metric/amfJson",
         R"({"version":3,"headers":[],"bodies":[{"targetURI":"incrementCounter","responseURI":"/1","data":[{"key":"k","increment":5,"signature":1013,"token":"T"}]}]})"},
        {[] { RestAPI::RankingService->SaveRank(2, 77, "T"); }, "/rest/Ranking/amfJson",
         R"({"version":3,"headers":[],"bodies":[{"targetURI":"saveRank","responseURI":"/1","data":[{"token":"T","slotNumber":2,"score":77,"time":0,"finished":false,"answer":"","level":0}]}]})"},
        {[] {
             RestAPI::TokenService->UpdateSwitchUserToken(4711, {"S1", "S2"}, "T");
         },
         "/rest/Token/amfJson",
         R"({"version":3,"headers":[],"bodies":[{"targetURI":"updateSwitchUserTokens","responseURI":"/1","data":[{"token":"T","clientIdHash":4711,"switchUserTokens":["S1","S2"]}]}]})"},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].body);
        cases[i].call();
        // One call at a time, each waited out completely, so that the request at index i belongs
        // to case i.
        PollUntil([&] { return server_->Requests().size() == i + 1 && Engine::Http::InFlight() == 0; });
        auto seen = server_->Requests();
        // ASSERT, because the next lines index seen[i] and would read past the end if the request
        // had not arrived.
        ASSERT_EQ(seen.size(), i + 1);
        EXPECT_EQ(seen[i].path, cases[i].path);
        EXPECT_EQ(seen[i].contentType, "application/json");
        EXPECT_EQ(seen[i].body, cases[i].body);
    }
}

TEST_F(ServiceTest, TheChosenServerIsTheConfiguredOne) {
    const auto& c = TestCertificates::Get();
    // A second server in the role of the test host, while the fixture's server_ remains the
    // production one.
    ScriptServer test(c.goodCert, c.goodKey);
    // Both the host and the choice of target are set before Start(); afterwards the request must
    // reach this server and leave the other without a single one.
    config_.testSubDomain = "127.0.0.1:" + std::to_string(test.Port());
    config_.serverMobileAndEditor = Orbelin::Core::ApplicationConfig::TargetServer::Test;
    Start();
    RestAPI::ServerStatusService->GetServerStatus("T");
    PollUntil([&] { return test.Requests().size() == 1 && Engine::Http::InFlight() == 0; });
    EXPECT_EQ(test.Requests().size(), 1u);
    EXPECT_TRUE(server_->Requests().empty());
}

// Separates three layers: a readable 200 answer decides between Ok and Error by its status word,
// while an HTTP error code wins over the body, even a well-formed one.
TEST_F(ServiceTest, EveryOutcomeMapsToItsStatus) {
    Start();
    struct Case {
        const char* name;
        int http;
        std::string body;
        ServerStatus_GetServerStatusEvent::Status status;
        const char* text;
        int64_t code;
    };
    using S = ServerStatus_GetServerStatusEvent::Status;
    // The 401 and 503 rows carry an envelope that would be Ok under 200, which shows that the body
    // is disregarded. For HTTP errors the event's text is the client's own and its code is the
    // HTTP status.
    const Case cases[] = {
        {"ok", 200, Envelope(R"({"status":"fine","now":1500})"), S::Ok, "fine", 200},
        {"error", 200, Envelope(R"({"status":"ERROR","now":1500})"), S::Error, "ERROR", 200},
        {"400", 400, "", S::HttpError, "Http error", 400},
        {"401 with body", 401, Envelope(R"({"status":"fine"})"), S::HttpError, "Http error", 401},
        {"404", 404, "nothing here", S::HttpError, "Http error", 404},
        {"500", 500, "", S::HttpError, "Http error", 500},
        {"503", 503, Envelope(R"({"status":"fine"})"), S::HttpError, "Http error", 503},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        Answer(tc.body, tc.http);
        // A new list for each row, removed at the end of the loop; otherwise old listeners would
        // pile up under the same name.
        auto heard = Listen<ServerStatus_GetServerStatusEvent>();
        RestAPI::ServerStatusService->GetServerStatus("T");
        // The call only starts the request. Raising the event inside it would run listeners before
        // the caller has got control back.
        EXPECT_TRUE(heard->empty()) << "raised inside the call";
        auto r = One<ServerStatus_GetServerStatusEvent>(heard);
        EXPECT_EQ(r.eventStatus, tc.status);
        EXPECT_EQ(r.status, tc.text);
        EXPECT_EQ(r.code, tc.code);
        // The "error" row also sends now as 1500, yet the event must report 0 milliseconds and no
        // date: the time is passed on only with Ok.
        EXPECT_EQ(r.milliseconds, tc.status == S::Ok ? 1500 : 0);
        EXPECT_EQ(r.dateTime.has_value(), tc.status == S::Ok);
        ServerStatus_GetServerStatusEvent::RemoveEventListener(ServerStatus_GetServerStatusEvent::Type::GetServerStatus,
                                                               this, "listen");
    }
}

// Gathers the failures in which no usable HTTP answer exists: refused connection, three kinds of
// bad certificate, time-out and oversized body. Each must arrive as NetworkError with code 0,
// which distinguishes them from HTTP errors.
TEST_F(ServiceTest, TransportFailuresAreNetworkErrorsWithCodeZero) {
    const auto& c = TestCertificates::Get();
    // Must stay well below the 2000 ms for which the time-out row holds its answer back, or the
    // request would succeed.
    Engine::Http::Settings().timeoutMs = 400;
    // The oversized row sends a status of 8000 characters, well past this limit.
    Engine::Http::Settings().maxResponseBytes = 4096;
    // Each of these three servers works normally apart from its certificate, so a failure can only
    // come from the client's verification.
    ScriptServer wrongHost(c.wrongHostCert, c.wrongHostKey);
    ScriptServer unknownCa(c.unknownCaCert, c.unknownCaKey);
    ScriptServer expired(c.expiredCert, c.expiredKey);
    Start();
    struct Case {
        const char* name;
        int port;
        std::function<void()> arrange;
    };
    // The last two rows use the same server_ and install their handlers only when their turn
    // comes, so the oversized answer replaces the blocking handler of the row before.
    const Case cases[] = {
        {"refused", ClosedPort(), {}},
        {"wrong host name", wrongHost.Port(), {}},
        {"unknown CA", unknownCa.Port(), {}},
        {"expired", expired.Port(), {}},
        {"time-out", server_->Port(),
         [&] {
             // Holds on to gate 9 until the test releases it after the loop, or for 2000 ms at
             // most; the client gives up long before.
             server_->SetHandler(
                 [&](const httplib::Request&, httplib::Response&) { server_->WaitForRelease(9, 2000); });
         }},
        {"over the cap", server_->Port(),
         [&] {
             server_->SetHandler([](const httplib::Request&, httplib::Response& res) {
                 res.set_content(Envelope("{\"status\":\"" + std::string(8000, 'x') + "\"}"), "application/json");
             });
         }},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        if (tc.arrange) tc.arrange();
        // The host is changed after Start(), and the next call already uses it.
        RestAPI::ProductionHost = "127.0.0.1:" + std::to_string(tc.port);
        // Two different services are called in each row, because each event type fills in its own
        // failure text.
        auto status = Listen<ServerStatus_GetServerStatusEvent>();
        auto kill = Listen<Token_KillTokenEvent>();
        RestAPI::ServerStatusService->GetServerStatus("T");
        RestAPI::TokenService->KillToken("T");
        auto s = One<ServerStatus_GetServerStatusEvent>(status);
        auto k = One<Token_KillTokenEvent>(kill);
        EXPECT_EQ(s.eventStatus, ServerStatus_GetServerStatusEvent::Status::NetworkError);
        EXPECT_EQ(s.status, "Network error");
        EXPECT_EQ(s.code, 0);
        EXPECT_TRUE(s.error && !s.error->empty());
        EXPECT_EQ(k.eventStatus, Token_KillTokenEvent::Status::NetworkError);
        EXPECT_EQ(k.status, "Netrown error");
        EXPECT_EQ(k.code, 0);
        ServerStatus_GetServerStatusEvent::RemoveEventListener(ServerStatus_GetServerStatusEvent::Type::GetServerStatus,
                                                               this, "listen");
        Token_KillTokenEvent::RemoveEventListener(Token_KillTokenEvent::Type::KillToken, this, "listen");
    }
    // Frees time-out handlers that may still be waiting, so the server can shut down without
    // sitting out their limit.
    server_->Release(9);
}

// Covers answers that arrive with 200 but cannot be understood: broken JSON, missing parts of the
// envelope, wrong types, values out of range and bad Base64. Each gives one Error event and a
// warning that does not quote the body.
TEST_F(ServiceTest, AnUnreadableAnswerRaisesErrorWithAShortReason) {
    Start();
    struct Case {
        const char* name;
        int http;
        std::string body;
        std::function<void()> call;
        std::function<int()> heard; // how many Error events with "Invalid response" came
    };
    // Registered once for the whole test, so the lists grow from row to row; this is why the loop
    // compares counts before and after instead of expecting one entry.
    auto status = Listen<ServerStatus_GetServerStatusEvent>();
    auto load = Listen<AppState_LoadAppStateEvent>();
    auto rank = Listen<Ranking_SaveRankEvent>();
    auto config = Listen<AppConfig_GetAppConfigEvent>();
    // Generic, since the four events have different Response types. For the same reason the status
    // is compared as a number, with 1 taken as Error in each enumeration; reordering one of them
    // would break this count.
    auto invalid = [](const auto& list) {
        int n = 0;
        for (const auto& r : *list)
            if (static_cast<int>(r.eventStatus) == 1 && r.status == "Invalid response" && r.error &&
                !r.error->empty() && r.code == 200)
                ++n;
        return n;
    };
    auto getStatus = [] { RestAPI::ServerStatusService->GetServerStatus("T"); };
    // The limits are chosen just out of reach: 4294967296 is 2^32 and does not fit in 32 bits, and
    // the asterisk in e30* is outside the Base64 alphabet. The value for now is the largest 64-bit
    // integer, which parses as a number but lies beyond any date.
    const Case cases[] = {
        {"not JSON", 200, "secret-body <html>", getStatus, [&] { return invalid(status); }},
        {"empty record", 200, "{}", getStatus, [&] { return invalid(status); }},
        {"no bodies", 200, R"({"bodies":[]})", getStatus, [&] { return invalid(status); }},
        {"empty data", 200, R"({"bodies":[{"data":[]}]})", getStatus, [&] { return invalid(status); }},
        {"data not a record", 200, R"({"bodies":[{"data":["x"]}]})", getStatus, [&] { return invalid(status); }},
        {"status of the wrong type", 200, Envelope(R"({"status":5})"), getStatus, [&] { return invalid(status); }},
        {"now as text", 200, Envelope(R"({"status":"ok","now":"1500"})"), getStatus, [&] { return invalid(status); }},
        {"now beyond any date", 200, Envelope(R"({"status":"ok","now":9223372036854775807})"), getStatus,
         [&] { return invalid(status); }},
        {"bad Base64", 200, Envelope(R"({"status":"ok","state":"e30*"})"),
         [] { RestAPI::AppStateService->LoadAppState(0, "state name", "T"); }, [&] { return invalid(load); }},
        {"credit beyond 32 bits", 200, Envelope(R"({"status":"ok","credit":4294967296})"),
         [] { RestAPI::RankingService->SaveRank(0, 1, "T"); }, [&] { return invalid(rank); }},
        {"logged is no bool word", 200,
         Envelope(
             R"({"status":"ok","flashvars":{"token":"T","sessionTicket":1},"player":{"nick":"n","logged":"maybe"}})"),
         [] { RestAPI::AppConfigService->GetAppConfig("T"); }, [&] { return invalid(config); }},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        // A new capture for each row, so the warning found below belongs to this answer and not to
        // an earlier one.
        Engine::LogCapture log;
        int before = tc.heard();
        Answer(tc.body, tc.http);
        tc.call();
        PollUntil([&] { return tc.heard() == before + 1; });
        EXPECT_EQ(tc.heard(), before + 1);
        EXPECT_TRUE(log.ContainsPart(Engine::LogLevel::Warning, "cannot be read")) << log.Dump();
        // Meaningful for the first row, whose body contains this word.
        EXPECT_FALSE(log.ContainsPart("secret-body")) << "the log quotes the answer";
    }
    // An unreadable configuration changes nothing.
    EXPECT_EQ(RestAPI::SessionTicket, 0);
    EXPECT_TRUE(RestAPI::ConfigJson.empty());
}

TEST_F(ServiceTest, ARedirectIsNotFollowedAndReadsAsUnreadable) {
    Start();
    // The target of the redirect would give a valid ok, so a client that followed it would raise
    // Ok and leave two requests behind instead of one.
    server_->SetHandler([this](const httplib::Request& req, httplib::Response& res) {
        if (req.path != "/rest/ServerStatus/amfJson") {
            res.set_content(Envelope(R"({"status":"ok"})"), "application/json");
            return;
        }
        res.status = 302;
        res.set_header("Location", server_->Url("/elsewhere"));
    });
    auto heard = Listen<ServerStatus_GetServerStatusEvent>();
    RestAPI::ServerStatusService->GetServerStatus("T");
    auto r = One<ServerStatus_GetServerStatusEvent>(heard);
    // Unlike 4xx and 5xx, a 302 is not reported as HttpError: it goes on to be read as an answer,
    // and its empty body fails there. The code still shows 302.
    EXPECT_EQ(r.eventStatus, ServerStatus_GetServerStatusEvent::Status::Error);
    EXPECT_EQ(r.status, "Invalid response");
    EXPECT_EQ(r.code, 302);
    EXPECT_EQ(server_->Requests().size(), 1u);
}

TEST_F(ServiceTest, DisabledServicesOrAnInvalidUuidSendAndRaiseNothing) {
    for (int variant = 0; variant < 2; ++variant) {
        SCOPED_TRACE(variant == 0 ? "services disabled" : "invalid UUID");
        // Both variants run in one test, so logs, services and state from the first must be
        // cleared before the second starts.
        world_.Clear();
        RestAPI::Reset();
        Engine::LogCapture log;
        config_.verbose = true;
        // Both settings are made valid first and then exactly one is spoiled, so each variant
        // fails for its own reason only.
        config_.networkServises = Orbelin::Core::ApplicationConfig::NetworkServices::Enabled;
        config_.UUID = kUuid;
        if (variant == 0)
            config_.networkServises = Orbelin::Core::ApplicationConfig::NetworkServices::Disabled;
        else
            config_.UUID = std::string(kUuid) + "\n";
        // In the second variant the UUID is correct except for a trailing newline, so validation
        // has to cover the entire string and not just its first 36 characters.
        Start();
        auto heard = Listen<Token_CreateTokenEvent>();
        if (variant == 0) {
            // The client does not exist: calling the services directly still sends nothing.
            EXPECT_FALSE(RestAPI::TokenService);
            // Built directly, bypassing RestAPI, to show that the service itself refuses to send
            // and does not rely on being left unattached.
            Services::Token token;
            token.CreateToken(kUuid);
            EXPECT_TRUE(log.ContainsPart("Network services are disabled!"));
        } else {
            EXPECT_FALSE(RestAPI::TokenService) << "services attached for an invalid UUID";
            EXPECT_TRUE(log.ContainsPart("UUID in Application Config is not valid!"));
        }
        // There is no event to wait for, so the test polls for about 60 ms, giving a stray request
        // or event the time to show up.
        for (int i = 0; i < 30; ++i) {
            Engine::Http::Poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        EXPECT_TRUE(heard->empty());
        EXPECT_TRUE(server_->Requests().empty());
    }
}

TEST_F(ServiceTest, ConcurrentCallsAreRaisedInCompletionOrder) {
    Start();
    server_->SetHandler([this](const httplib::Request& req, httplib::Response& res) {
        // The handler recognises the call by the token in its body and holds back only the first,
        // so the second can overtake it.
        bool first = req.body.find("\"token\":\"first\"") != std::string::npos;
        if (first) server_->WaitForRelease(1);
        res.set_content(Envelope(first ? R"({"status":"first","now":1})" : R"({"status":"second","now":2})"),
                        "application/json");
    });
    using Hub = ServerStatus_GetServerStatusEvent;
    std::vector<std::string> once, all;
    // Removes itself while its own event is being raised. The other listener must still be served,
    // and this one must not hear the second event.
    Hub::AddEventListener(Hub::Type::GetServerStatus, this, "once", [&](const Hub::Response& r) {
        once.push_back(r.status);
        Hub::RemoveEventListener(Hub::Type::GetServerStatus, this, "once");
    });
    Hub::AddEventListener(Hub::Type::GetServerStatus, this, "all",
                          [&](const Hub::Response& r) { all.push_back(r.status); });
    RestAPI::ServerStatusService->GetServerStatus("first");
    // The second call is made only once the first has reached the server. That settles the sending
    // order, so the reversed events can only come from the order of completion.
    PollUntil([&] { return server_->Requests().size() == 1; });
    RestAPI::ServerStatusService->GetServerStatus("second");
    // The gate opens only after the second answer has been raised; releasing it earlier would
    // leave the order to chance.
    PollUntil([&] { return all.size() == 1; });
    server_->Release(1);
    PollUntil([&] { return all.size() == 2; });
    EXPECT_EQ(all, (std::vector<std::string>{"second", "first"}));
    EXPECT_EQ(once, (std::vector<std::string>{"second"}));
}

// Walks through the token service's operations and checks what each answer leaves in RestAPI, in
// sequence, so later steps start from the state of earlier ones.
TEST_F(ServiceTest, TokenOperationsChangeTheClientState) {
    Start();
    auto create = Listen<Token_CreateTokenEvent>();
    // Has no status field, which still counts as Ok with an empty status text. Unknown fields such
    // as extra are ignored, and a ticket may be negative.
    Answer(Envelope(R"({"flashvars":{"token":"T1","sessionTicket":-5},"extra":[1,2]})"));
    RestAPI::TokenService->CreateToken(RestAPI::UUID);
    auto r = One<Token_CreateTokenEvent>(create);
    EXPECT_EQ(r.eventStatus, Token_CreateTokenEvent::Status::Ok);
    EXPECT_EQ(r.status, "");
    EXPECT_EQ(r.token, "T1");
    EXPECT_EQ(RestAPI::Token, "T1");
    EXPECT_EQ(RestAPI::SessionTicket, -5);

    // One expects a single event, so the list is emptied before the same listener is used again.
    create->clear();
    // Without a token in flashvars the call has failed whatever else the answer holds; the event
    // carries the client's own text, and the token T1 from before is dropped.
    Answer(Envelope(R"({"flashvars":{"sessionTicket":3}})"));
    RestAPI::TokenService->CreateToken(RestAPI::UUID);
    r = One<Token_CreateTokenEvent>(create);
    EXPECT_EQ(r.eventStatus, Token_CreateTokenEvent::Status::Error);
    EXPECT_EQ(r.status, "Application with given UUID not found!");
    EXPECT_FALSE(RestAPI::Token) << "a failed createToken keeps the old token";

    // Login: "fail" and "ERROR" fail; anything else, even nothing, succeeds.
    struct LoginCase {
        const char* status;
        bool ok;
    } logins[] = {{"fail", false}, {"ERROR", false}, {"", true}, {"anything", true}};
    for (const auto& lc : logins) {
        SCOPED_TRACE(lc.status);
        // Reset for each row, so that a success seen below was caused by this login and not left
        // over from the previous one.
        RestAPI::UserLogged = false;
        RestAPI::Credentials.reset();
        auto login = Listen<Token_LoginEvent>();
        Answer(Envelope(std::string(R"({"status":")") + lc.status + "\"}"));
        RestAPI::TokenService->Login({"kid", "pw"}, "T1", true);
        auto l = One<Token_LoginEvent>(login);
        EXPECT_EQ(l.eventStatus == Token_LoginEvent::Status::Ok, lc.ok);
        EXPECT_EQ(RestAPI::UserLogged, lc.ok);
        EXPECT_EQ(RestAPI::Credentials.has_value(), lc.ok);
        Token_LoginEvent::RemoveEventListener(Token_LoginEvent::Type::Login, this, "listen");
    }

    auto update = Listen<Token_UpdateSwitchUserTokensEvent>();
    // The comparison is case-sensitive: only the exact word "ok" marks a token as valid, so "OK"
    // counts as invalid just like "nope".
    Answer(Envelope(R"({"status":"ok","switchUserTokens":["ok","OK","nope"]})"));
    RestAPI::TokenService->UpdateSwitchUserToken(4711, {"a", "b", "c"}, "T1");
    auto u = One<Token_UpdateSwitchUserTokensEvent>(update);
    EXPECT_EQ(u.switchUserTokensValid, (std::vector<bool>{true, false, false}));

    // A switch-user token set earlier is forgotten on any failure, a transport failure included.
    auto sw = Listen<Token_CreateSwitchUserTokenEvent>();
    Answer(Envelope(R"({"status":"ok","switchUserToken":{"login":"kid","userId":7,"token":"S1"}})"));
    RestAPI::TokenService->CreateSwitchUserToken(4711, "T1");
    auto s = One<Token_CreateSwitchUserTokenEvent>(sw);
    EXPECT_EQ(s.userId, 7);
    EXPECT_EQ(RestAPI::SwitchUserToken, "S1");
    sw->clear();
    // S1 is in place at this point, so the refused connection that follows has something to clear.
    RestAPI::ProductionHost = "127.0.0.1:" + std::to_string(ClosedPort());
    RestAPI::TokenService->CreateSwitchUserToken(4711, "T1");
    s = One<Token_CreateSwitchUserTokenEvent>(sw);
    EXPECT_EQ(s.eventStatus, Token_CreateSwitchUserTokenEvent::Status::NetworkError);
    EXPECT_FALSE(RestAPI::SwitchUserToken);
}

TEST_F(ServiceTest, AppConfigUpdatesTheTicketAndUserButNotTheToken) {
    Start();
    // T1 and the user "before" are planted to be watched: the answers carry the token OTHER, which
    // may appear in the event but must not replace T1, while the user is expected to change.
    RestAPI::Token = "T1";
    RestAPI::Credentials = Orbelin::Network::Data::Credentials{"before", ""};
    auto heard = Listen<AppConfig_GetAppConfigEvent>();
    // The rows depend on their order: the first sets the user to Ana, the second has an empty nick
    // and so still finds Ana, and the third has no nick and ends with an empty user.
    struct Case {
        const char* player;
        std::string user; // RestAPI's user afterwards
        bool logged;
    } cases[] = {
        {R"({"nick":"Ana","gender":"f","logged":"True","id":9})", "Ana", true},
        {R"({"nick":"","logged":"false"})", "Ana", false}, // an empty nick keeps the user
        {R"({"gender":"m"})", "", false},                  // an absent nick replaces it with none
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.player);
        heard->clear();
        // The text is cut off after "player": so that each row can insert its own record; the
        // brace added at the end closes the outer one.
        std::string body = Envelope(
            std::string(
                R"({"status":"ok","integrativeContainer":{"urnServiceUrl":"u"},"flashvars":{"token":"OTHER","sessionTicket":42},"unity":{"appUrnPath":"p"},"application":{"name":"Kelo","deploymentType":"TEST","version":"1","saveStateEnabled":true,"saveScoreEnabled":false,"saveStateMaxSlots":3},"player":)") +
            tc.player + "}");
        Answer(body);
        RestAPI::AppConfigService->GetAppConfig("T1");
        auto r = One<AppConfig_GetAppConfigEvent>(heard);
        EXPECT_EQ(r.eventStatus, AppConfig_GetAppConfigEvent::Status::Ok);
        // The event and RestAPI::ConfigJson both keep the complete response text, envelope
        // included, rather than the extracted record.
        EXPECT_EQ(r.config, body);
        EXPECT_EQ(r.token, "OTHER");
        EXPECT_EQ(r.saveStateMaxSlots, 3);
        EXPECT_EQ(r.playerLogged, tc.logged);
        EXPECT_EQ(RestAPI::Token, "T1");
        EXPECT_EQ(RestAPI::SessionTicket, 42);
        EXPECT_EQ(RestAPI::ConfigJson, body);
        // ASSERT, because the next line dereferences the optional.
        ASSERT_TRUE(RestAPI::Credentials);
        EXPECT_EQ(RestAPI::Credentials->user, tc.user);
    }
}

TEST_F(ServiceTest, SavedStateIsSentRawAndLoadedFromBase64) {
    Start();
    auto load = Listen<AppState_LoadAppStateEvent>();
    auto slots = Listen<AppState_GetAppStatesEvent>();
    // "{\"a\":\"q\\\"\\\\\n\xC3\xA9\"}" in Base64.
    std::string text = "{\"a\":\"q\\\"\\\\\n\xC3\xA9\"}";
    std::string b64;
    {
        // The coder returns an optional; it is checked before use, and the block keeps it out of
        // the rest of the test.
        auto e = Orbelin::Tools::Coder::EncodeBase64(text);
        ASSERT_TRUE(e);
        b64 = *e;
    }
    // Base64 has no characters that JSON needs to escape, so the text can be inserted between the
    // quotes directly.
    Answer(Envelope(R"({"status":"ok","state":")" + b64 + "\"}"));
    RestAPI::AppStateService->LoadAppState(0, "state name", "T");
    auto l = One<AppState_LoadAppStateEvent>(load);
    EXPECT_EQ(l.eventStatus, AppState_LoadAppStateEvent::Status::Ok);
    EXPECT_EQ(l.state, text);

    load->clear();
    // An answer with no state field at all: the event must leave its state unset instead of
    // decoding an empty string.
    Answer(Envelope(R"({"status":"ERROR"})"));
    RestAPI::AppStateService->LoadAppState(0, "state name", "T");
    l = One<AppState_LoadAppStateEvent>(load);
    EXPECT_EQ(l.eventStatus, AppState_LoadAppStateEvent::Status::Error);
    EXPECT_FALSE(l.state);

    // No slot list is sent, yet the status is ok. The event keeps that difference, so callers have
    // to test slots before reading it.
    Answer(Envelope(R"({"status":"ok"})"));
    RestAPI::AppStateService->GetAppStates("T");
    auto s = One<AppState_GetAppStatesEvent>(slots);
    EXPECT_EQ(s.eventStatus, AppState_GetAppStatesEvent::Status::Ok);
    EXPECT_FALSE(s.slots) << "an absent list stays absent";
}

// Calls RestAPI::Signature directly, without Start(), since it depends only on the ticket, the
// constant and the increment.
TEST_F(ServiceTest, CounterSignatureWrapsIn32Bits) {
    struct Case {
        // The signature is (ticket ^ constant) + increment, kept to 32 bits. In the second row
        // 0x7FFFFFFF + 1 wraps to INT32_MIN; in the third -1 ^ 0x0F0F0F0F is 0xF0F0F0F0, and
        // adding 2 gives 0xF0F0F0F2, a negative number.
        int32_t ticket, constant, increment, signature;
    } cases[] = {
        {1000, 24, 5, 1013},
        {0x7FFFFFFF, 0, 1, INT32_MIN}, // the sum wraps
        {-1, 0x0F0F0F0F, 2, static_cast<int32_t>(0xF0F0F0F2u)},
        {0, 0, -3, -3},
    };
    for (const auto& tc : cases) {
        RestAPI::SessionTicket = tc.ticket;
        RestAPI::SignatureConstant = tc.constant;
        EXPECT_EQ(RestAPI::Signature(tc.increment), tc.signature) << tc.ticket << " " << tc.increment;
    }
}

} // namespace
