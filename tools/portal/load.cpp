// kelo-portal-load: drives an in-process kelo-portal with many concurrent loopback clients and
// reports requests per second and latency. Every saved slot is read back at the end.
#include "PortalServer.h"
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <httplib.h>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

namespace {

using OJson = nlohmann::ordered_json;
// The same value goes into the server's Options and into the clients' createToken requests, so the
// two must stay equal.
constexpr const char* kUuid = "0cebc71f-b75e-40f3-98f9-a0c6ca1d6d98";
constexpr int kConstant = 1234567;

// Wraps one operation's arguments as the single element of a single body's data array. OJson keeps
// insertion order, so the fields are sent in the order they are set here.
std::string Envelope(const std::string& op, OJson data) {
    OJson body = OJson::object();
    body["targetURI"] = op;
    body["responseURI"] = "/1";
    body["data"] = OJson::array({std::move(data)});
    OJson env = OJson::object();
    env["version"] = 3;
    env["headers"] = OJson::array();
    env["bodies"] = OJson::array({body});
    return env.dump();
}

nlohmann::json Item(const std::string& body) { return nlohmann::json::parse(body)["bodies"][0]["data"][0]; }

} // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: kelo-portal-load CERT KEY CA [clients] [requests]\n");
        return 2;
    }
    int clients = argc > 4 ? std::atoi(argv[4]) : 50;
    int total = argc > 5 ? std::atoi(argv[5]) : 10000;
    // Integer division drops the remainder: 10000 requests over 50 clients give 200 each, and so
    // do 10049.
    int perClient = total / clients;
    // mkdtemp overwrites the X characters in place, so this has to be a writable array and not a
    // pointer to a literal.
    char dir[] = "/tmp/kelo-portal-load-XXXXXX";
    if (!mkdtemp(dir)) return 1;
    KeloPortal::PortalServer::Options o;
    o.certFile = argv[1];
    o.keyFile = argv[2];
    o.database = std::string(dir) + "/load.db";
    o.appUuids = {kUuid};
    o.signatureConstant = kConstant;
    KeloPortal::PortalServer server(o);
    // Accounts are created before the server starts, so the login of client c finds user c with
    // its matching password.
    for (int c = 0; c < clients; ++c) server.Store().AddUser("user" + std::to_string(c), "pw" + std::to_string(c));
    if (!server.Start()) return 1;
    std::string ca = argv[3];

    std::atomic<int> errors{0}, lost{0};
    // One list per client, sized before any thread starts: a thread appends only to its own list,
    // so no lock is needed, and the lists are read after the joins.
    std::vector<std::vector<double>> latencies(clients);
    auto start = std::chrono::steady_clock::now();
    std::vector<std::thread> threads;
    for (int c = 0; c < clients; ++c) {
        // The client number is captured by value because the loop variable moves on. The rest is
        // captured by reference and stays alive until the threads are joined.
        threads.emplace_back([&, c] {
            httplib::SSLClient client("127.0.0.1", server.Port());
            client.set_ca_cert_path(ca.c_str());
            client.enable_server_certificate_verification(true);
            client.set_keep_alive(true);
            client.set_tcp_nodelay(true);
            // Returns nothing when the transport fails or the HTTP status is not 200. An answer
            // whose status is ERROR counts as an error but is still returned to the caller.
            auto post = [&](const char* service, const std::string& op, OJson data) -> std::optional<nlohmann::json> {
                auto t0 = std::chrono::steady_clock::now();
                auto res = client.Post((std::string("/rest/") + service + "/amfJson").c_str(),
                                       Envelope(op, std::move(data)), "application/json");
                // The sample covers building the envelope and the round trip, not parsing the
                // reply, and it is taken for failed requests too.
                latencies[c].push_back(
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
                if (!res || res->status != 200) {
                    ++errors;
                    return std::nullopt;
                }
                auto item = Item(res->body);
                if (item.contains("status") && item["status"] == "ERROR") ++errors;
                return item;
            };
            // The order matters: createToken supplies the token and ticket used by everything
            // below, and login comes before the mix. Without a token the client gives up.
            auto created = post("Token", "createToken", {{"appUuid", kUuid}});
            if (!created) return;
            std::string token = (*created)["flashvars"]["token"];
            int32_t ticket = (*created)["flashvars"]["sessionTicket"];
            post("Token", "login",
                 {{"token", token},
                  {"login", "user" + std::to_string(c)},
                  {"password", "pw" + std::to_string(c)},
                  {"loginOnWeb", true}});
            std::vector<std::string> saved;
            // Starts at 2 because createToken and login already used two requests: with 200 per
            // client, 198 follow here.
            for (int i = 2; i < perClient; ++i) {
                switch (i % 4) {
                case 0: {
                    std::string state = "{\"client\":" + std::to_string(c) + ",\"i\":" + std::to_string(i) + "}";
                    OJson d = OJson::object();
                    d["token"] = token;
                    d["slotNumber"] = 0;
                    d["metaData"] = "metadata";
                    // Saves share slot 0 but have different names (s4, s8, ...), so the read-back
                    // also checks that they coexist in one slot.
                    d["data"] = OJson::array({OJson{{"name", "s" + std::to_string(i)}, {"state", state}}});
                    if (post("AppState", "saveAppState", d)) saved.push_back(std::to_string(i));
                    break;
                }
                case 1: post("ServerStatus", "getServerStatus", {{"token", token}}); break;
                case 2: {
                    // Computed in unsigned arithmetic so that wrap-around is well defined: ticket
                    // 0 gives 1234568, and ticket -1 gives -1234567.
                    int32_t sig =
                        static_cast<int32_t>((static_cast<uint32_t>(ticket) ^ static_cast<uint32_t>(kConstant)) + 1u);
                    OJson d = OJson::object();
                    d["key"] = "plays";
                    d["increment"] = 1;
                    d["signature"] = sig;
                    d["token"] = token;
                    post("Metric", "incrementCounter", d);
                    break;
                }
                default:
                    post("Ranking", "saveRank",
                         {{"token", token},
                          {"slotNumber", 0},
                          {"score", 1},
                          {"time", 0},
                          {"finished", false},
                          {"answer", ""},
                          {"level", 0}});
                }
            }
            // Read back outside the timed mix: every save must be there.
            for (const auto& i : saved) {
                // Calls the client directly instead of post, so these requests add no latency
                // samples and are not in the request count.
                auto res = client.Post(
                    "/rest/AppState/amfJson",
                    Envelope("loadAppState", {{"token", token}, {"slotNumber", 0}, {"resourceName", "s" + i}}),
                    "application/json");
                if (!res || res->status != 200 || !Item(res->body).contains("state")) ++lost;
            }
        });
    }
    for (auto& t : threads) t.join();
    // The elapsed time includes the read-back although its requests are not counted, so the
    // printed rate is lower than that of the mix alone.
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::vector<double> all;
    for (auto& l : latencies) all.insert(all.end(), l.begin(), l.end());
    std::sort(all.begin(), all.end());
    double p50 = all.empty() ? 0 : all[all.size() / 2];
    // Picks by index in the sorted list: 10000 samples use index 9900 here and 5000 for p50. An
    // empty list reports 0.
    double p99 = all.empty() ? 0 : all[std::min(all.size() - 1, all.size() * 99 / 100)];
    server.Stop();
    std::printf("kelo-portal-load: %zu requests from %d clients, %d errors, %d saved slots lost\n", all.size(), clients,
                errors.load(), lost.load());
    std::printf("kelo-portal-load: %.0f requests/s (mix and read-back: %.2f s), p50 %.2f ms, p99 %.2f ms\n",
                all.size() / seconds, seconds, p50, p99);
    std::filesystem::remove_all(dir);
    // Any error or lost slot makes the exit code 1, so a script can use the run as a check.
    return errors || lost ? 1 : 0;
}
