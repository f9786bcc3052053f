/*
 * Drives the static Http layer against a local TLS server and checks what reaches the callback.
 * Http::Post only starts a request; its result is delivered while Http::Poll runs, so a test
 * posts, polls in a loop and then compares the outcome with what the server's handler sent or
 * recorded. Http::Settings is shared state: the fixture saves it, names the test CA, sets short
 * timeouts and restores it afterwards. Where timing matters, WaitForRelease holds an answer back
 * in the handler until the test calls Release.
 */
#include "Engine/Net/Http.h"
#include "ScriptServer.h"
#include "TestCertificates.h"
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

using Engine::Http;
using Engine::HttpResult;

namespace {

/// Polls the way the frame loop does until the callbacks came or the limit passed.
void PollUntil(const std::function<bool()>& done, int limitMs = 5000) {
    // The steady clock is immune to changes of the system time. A condition that already holds
    // returns without polling, and reaching the limit is not reported, so callers check the
    // outcome themselves.
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    while (!done() && std::chrono::steady_clock::now() < end) {
        Http::Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

class NetTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = Http::Settings();
        Http::Settings().caFile = TestCertificates::Get().caFile;
        Http::Settings().connectTimeoutMs = 2000;
        Http::Settings().timeoutMs = 3000;
    }
    void TearDown() override {
        // Cancelling comes first, so no pending callback is left that could write to the locals of
        // a finished test.
        Http::CancelAll();
        Http::Settings() = saved_;
    }
    // Posts once and polls until the result is there. The 5000 ms polling limit exceeds the 3000
    // ms transfer timeout, so a silent server shows up as a transport failure. If nothing arrives,
    // calls stays 0, the check fails and a default HttpResult is returned.
    HttpResult PostOnce(const std::string& url, const std::string& body = "{}") {
        std::optional<HttpResult> got;
        int calls = 0;
        Http::Post(url, body, [&](const HttpResult& r) {
            got = r;
            ++calls;
        });
        // This holds for refused URLs too, such as the plain http row below: their failure also
        // has to wait for Poll.
        EXPECT_FALSE(got) << "a completion was delivered inside Post";
        PollUntil([&] { return got.has_value(); });
        EXPECT_EQ(calls, 1);
        return got.value_or(HttpResult{});
    }
    Engine::HttpSettings saved_;
};

TEST_F(NetTest, PostsJsonAndDeliversTheAnswerOnlyFromPoll) {
    const auto& c = TestCertificates::Get();
    ScriptServer server(c.goodCert, c.goodKey);
    server.SetHandler([](const httplib::Request&, httplib::Response& res) {
        res.set_content("{\"answer\":\"\xC3\xA9\"}", "application/json");
    });
    bool called = false;
    HttpResult got;
    Http::Post(server.Url(), "{\"q\":\"\xE2\x82\xAC\"}", [&](const HttpResult& r) {
        called = true;
        got = r;
    });
    // The transfer can only finish while Poll runs: waiting without it delivers nothing.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(called);
    PollUntil([&] { return called; });
    ASSERT_TRUE(called);
    EXPECT_TRUE(got.transportOk);
    EXPECT_EQ(got.code, 200);
    EXPECT_EQ(got.body, "{\"answer\":\"\xC3\xA9\"}");
    auto seen = server.Requests();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].path, "/rest/Token/amfJson");
    EXPECT_EQ(seen[0].contentType, "application/json");
    EXPECT_EQ(seen[0].body, "{\"q\":\"\xE2\x82\xAC\"}");
    EXPECT_EQ(Http::InFlight(), 0);
}

TEST_F(NetTest, HttpStatusesArriveAsAnswersWithTheirCode) {
    const auto& c = TestCertificates::Get();
    ScriptServer server(c.goodCert, c.goodKey);
    for (int status : {200, 400, 401, 404, 500, 503}) {
        // The handler is swapped on the running server before each post. For 404 the result must
        // be transportOk true, code 404 and "body 404", because an HTTP error is still an answer.
        server.SetHandler([status](const httplib::Request&, httplib::Response& res) {
            res.status = status;
            res.set_content("body " + std::to_string(status), "text/plain");
        });
        HttpResult r = PostOnce(server.Url());
        EXPECT_TRUE(r.transportOk) << status;
        EXPECT_EQ(r.code, status);
        EXPECT_EQ(r.body, "body " + std::to_string(status));
    }
}

// A 307 asks for the same POST, body included, at the new address, so following it would send the
// password on. The /elsewhere branch is reached only in that case, and a second entry in the
// server's request list would reveal it.
TEST_F(NetTest, RedirectIsNotFollowed) {
    const auto& c = TestCertificates::Get();
    ScriptServer server(c.goodCert, c.goodKey);
    server.SetHandler([&](const httplib::Request& req, httplib::Response& res) {
        if (req.path == "/elsewhere") {
            res.set_content("{\"followed\":true}", "application/json");
            return;
        }
        res.status = 307;
        res.set_header("Location", server.Url("/elsewhere"));
    });
    HttpResult r = PostOnce(server.Url(), "{\"password\":\"p\"}");
    EXPECT_TRUE(r.transportOk);
    EXPECT_EQ(r.code, 307);
    auto seen = server.Requests();
    ASSERT_EQ(seen.size(), 1u) << "the body went on to the redirect's target";
    EXPECT_EQ(seen[0].path, "/rest/Token/amfJson");
}

// One row of the failure table. With cert set, a server is started and its address replaces url;
// otherwise url decides the target. A row that needs bodyBytes has to spell out hang first, since
// the fields are filled by position.
struct TransportCase {
    const char* name;
    std::function<std::string(const TestCertificates&)> cert; // empty: no server
    std::function<std::string(const TestCertificates&)> key;
    std::string url;       // "" = the server's, "closed" = a refused port
    const char* errorPart; // what the layer says went wrong
    bool hang = false;
    std::size_t bodyBytes = 0;
};

TEST_F(NetTest, EveryTransportFailureIsANetworkFailureWithCodeZero) {
    const TransportCase cases[] = {
        {"refused", nullptr, nullptr, "closed", "connect"},
        {"unknown name", nullptr, nullptr, "https://kelo-portal.invalid/rest/Token/amfJson", "resolve"},
        {"plain http", nullptr, nullptr, "http://127.0.0.1:9/rest/Token/amfJson", "only https"},
        {"unknown CA", [](auto& c) { return c.unknownCaCert; }, [](auto& c) { return c.unknownCaKey; }, "",
         "certificate"},
        {"wrong host name", [](auto& c) { return c.wrongHostCert; }, [](auto& c) { return c.wrongHostKey; }, "",
         "127.0.0.1"},
        {"expired", [](auto& c) { return c.expiredCert; }, [](auto& c) { return c.expiredKey; }, "", "expired"},
        {"time-out", [](auto& c) { return c.goodCert; }, [](auto& c) { return c.goodKey; }, "", "Timeout", true},
        {"over the cap", [](auto& c) { return c.goodCert; }, [](auto& c) { return c.goodKey; }, "", "size cap", false,
         70000},
    };
    // Ends the "time-out" row on the client's side while its handler is still being held.
    Http::Settings().timeoutMs = 400;
    // The cap is 65536 bytes, so the 70000-byte answer exceeds it and must fail rather than arrive
    // cut short.
    Http::Settings().maxResponseBytes = 64 * 1024;
    const auto& c = TestCertificates::Get();
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        std::unique_ptr<ScriptServer> server;
        std::string url = tc.url;
        if (tc.cert) {
            server = std::make_unique<ScriptServer>(tc.cert(c), tc.key(c));
            // The handler keeps a raw pointer to its server and a reference to tc; both outlive
            // it, as the server is destroyed at the end of the iteration.
            server->SetHandler([&, s = server.get()](const httplib::Request&, httplib::Response& res) {
                if (tc.hang) s->WaitForRelease(1, 3000);
                res.set_content(std::string(tc.bodyBytes, 'x'), "application/json");
            });
            url = server->Url();
        } else if (url == "closed") {
            url = "https://127.0.0.1:" + std::to_string(ClosedPort()) + "/rest/Token/amfJson";
        }
        HttpResult r = PostOnce(url);
        EXPECT_FALSE(r.transportOk);
        EXPECT_EQ(r.code, 0);
        EXPECT_TRUE(r.body.empty());
        EXPECT_NE(r.error.find(tc.errorPart), std::string::npos) << r.error;
        // Lets a handler that is still waiting return before its server is destroyed.
        if (server) server->Release(1);
    }
}

TEST_F(NetTest, AnswerJustUnderTheCapArrivesWhole) {
    const auto& c = TestCertificates::Get();
    ScriptServer server(c.goodCert, c.goodKey);
    Http::Settings().maxResponseBytes = 64 * 1024;
    server.SetHandler([](const httplib::Request&, httplib::Response& res) {
        // This is exactly 65536 bytes, the cap itself, so the limit is inclusive.
        res.set_content(std::string(64 * 1024, 'y'), "application/json");
    });
    HttpResult r = PostOnce(server.Url());
    EXPECT_TRUE(r.transportOk);
    EXPECT_EQ(r.body.size(), 64u * 1024u);
}

// Holds the first request in its handler while the second is answered. Callbacks queued in posting
// order, or requests sent strictly one after another, could not produce "second" before "first".
TEST_F(NetTest, ConcurrentRequestsCompleteInTheOrderTheyAreAnswered) {
    const auto& c = TestCertificates::Get();
    ScriptServer server(c.goodCert, c.goodKey);
    server.SetHandler([&](const httplib::Request& req, httplib::Response& res) {
        if (req.body == "first") server.WaitForRelease(1);
        res.set_content(req.body, "text/plain");
    });
    std::vector<std::string> order;
    Http::Post(server.Url(), "first", [&](const HttpResult& r) { order.push_back(r.body); });
    // Let the first reach the server before the second is sent.
    PollUntil([&] { return server.Requests().size() == 1; });
    Http::Post(server.Url(), "second", [&](const HttpResult& r) { order.push_back(r.body); });
    PollUntil([&] { return order.size() == 1; });
    server.Release(1); // the first is answered only once the second has arrived
    PollUntil([&] { return order.size() == 2; });
    EXPECT_EQ(order, (std::vector<std::string>{"second", "first"}));
}

// Covers two kinds of pending work: a transfer to a server and a plain http URL whose refusal has
// not been delivered. No Poll runs before CancelAll, so both still count as in flight, and neither
// may call back during the 50 polls that follow.
TEST_F(NetTest, CancelledRequestsNeverCallBack) {
    const auto& c = TestCertificates::Get();
    ScriptServer server(c.goodCert, c.goodKey);
    int calls = 0;
    Http::Post(server.Url(), "{}", [&](const HttpResult&) { ++calls; });
    Http::Post("http://plain.example/", "{}", [&](const HttpResult&) { ++calls; });
    EXPECT_EQ(Http::InFlight(), 2);
    Http::CancelAll();
    for (int i = 0; i < 50; ++i) Http::Poll();
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(Http::InFlight(), 0);
}

} // namespace
