/*
 * Answers JSON requests posted to /rest/<service>/amfJson over HTTPS. One handler checks the
 * service name, the content type and a strict envelope holding a single data record, then runs the
 * named operation against the PortalStore and wraps the resulting record in the same kind of
 * envelope. Refusals inside an operation come back as HTTP 200 with a status word, while malformed
 * requests throw and become a 400. The handler runs on many worker threads at once: it keeps its
 * own state in locals, only reads options_, and leaves locking to the store. Start() binds before
 * it spawns the listening thread, and Stop() ends and joins it.
 */
#include "PortalServer.h"
#include <algorithm>
#include <chrono>
#include <httplib.h>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

namespace KeloPortal {
namespace {

using Json = nlohmann::json;
using OJson = nlohmann::ordered_json;

// Which operations each service accepts. A new operation needs both an entry here and a branch in
// the handler: without the entry it is refused with 400, without the branch it is answered with a
// null record.
const std::map<std::string, std::set<std::string>> kOperations = {
    {"Token",
     {"createToken", "getStatus", "killToken", "login", "createSwitchUserToken", "applySwitchUserToken",
      "updateSwitchUserTokens"}},
    {"AppConfig", {"getAppConfig"}},
    {"ServerStatus", {"getServerStatus"}},
    {"AppState", {"getAppStates", "saveAppState", "loadAppState", "removeAppState"}},
    {"Ranking", {"getRanking", "saveRank"}},
    {"Metric", {"getCounter", "incrementCounter"}},
};

// Thrown for a request that breaks the protocol; the handler's catch turns it into a 400.
struct BadRequest : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A missing key reads as empty text, but a key that is present with another type, null included,
// throws.
std::string Text(const Json& d, const char* key) {
    auto it = d.find(key);
    if (it == d.end()) return "";
    if (!it->is_string()) throw BadRequest(std::string(key) + " is not text");
    return it->get<std::string>();
}
// A missing key reads as 0. A number written with a fraction, such as 3.0, is refused because the
// JSON library holds it as floating point.
int64_t Int(const Json& d, const char* key) {
    auto it = d.find(key);
    if (it == d.end()) return 0;
    if (!it->is_number_integer()) throw BadRequest(std::string(key) + " is not a whole number");
    return it->get<int64_t>();
}

// Packs three bytes into 24 bits and writes them as four characters of six bits each, padding a
// short last group with '='. The single byte "M" (77) gives the indices 19 and 16, hence "TQ==".
std::string Base64(const std::string& in) {
    static const char* a = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < in.size(); i += 3) {
        // Going through uint8_t stops bytes from 0x80 up from being sign-extended and spilling
        // into the other bits.
        uint32_t n = static_cast<uint8_t>(in[i]) << 16;
        if (i + 1 < in.size()) n |= static_cast<uint8_t>(in[i + 1]) << 8;
        if (i + 2 < in.size()) n |= static_cast<uint8_t>(in[i + 2]);
        out += a[(n >> 18) & 63];
        out += a[(n >> 12) & 63];
        out += i + 1 < in.size() ? a[(n >> 6) & 63] : '=';
        out += i + 2 < in.size() ? a[n & 63] : '=';
    }
    return out;
}

// Starts a reply record. OJson keeps insertion order, so status is written first and the fields
// added later follow it.
OJson Status(const char* status) {
    OJson o = OJson::object();
    o["status"] = status;
    return o;
}

} // namespace

// The argument has been moved from by the time the store is built, so the path is read from
// options_, which is declared first and so initialised first.
PortalServer::PortalServer(Options options)
    : options_(std::move(options)), store_(std::make_unique<PortalStore>(options_.database)) {}

// Destroying a thread that is still joinable would terminate the program, so it is joined here
// even if nobody called Stop().
PortalServer::~PortalServer() { Stop(); }

// A false return comes before the thread is created, so nothing is left running.
bool PortalServer::Start() {
    server_ = std::make_unique<httplib::SSLServer>(options_.certFile.c_str(), options_.keyFile.c_str());
    if (!server_->is_valid()) return false;
    auto log = [this](const std::string& line) {
        if (options_.log) options_.log(line);
    };
    // Request bodies may be up to 1 MiB.
    server_->set_payload_max_length(1u << 20);
    // A kept-alive connection holds a worker: enough of them for many clients at once.
    server_->new_task_queue = [] { return new httplib::ThreadPool(64); };
    server_->set_tcp_nodelay(true);

    // The log wrapper is captured by copy because the handler outlives this function; this is
    // captured as a pointer, so the object must outlive the listening thread.
    auto handle = [this, log](const httplib::Request& req, httplib::Response& res) {
        std::string service = req.matches[1];
        auto ops = kOperations.find(service);
        if (ops == kOperations.end()) {
            res.status = 404;
            // Logs fixed words in place of the name taken from the path.
            log("POST " + std::string("unknown service") + " -> 404");
            return;
        }
        // The comparison is exact: "application/json; charset=utf-8" is also answered with 415.
        if (req.get_header_value("Content-Type") != "application/json") {
            res.status = 415;
            log(service + " -> 415 (not JSON)");
            return;
        }
        // Both live outside the try: op so that the 400 line can name the operation once it is
        // known, item so that the reply can be built afterwards.
        std::string op;
        OJson item;
        try {
            // Checked on the raw body because the JSON parser would silently skip the mark.
            if (req.body.rfind("\xEF\xBB\xBF", 0) == 0) throw BadRequest("a byte-order mark");
            Json env = Json::parse(req.body);
            // The object test comes first because value() throws on anything else. A missing
            // version reads as 0 and is refused.
            if (!env.is_object() || env.value("version", 0) != 3) throw BadRequest("not version 3");
            if (!env.contains("headers") || env["headers"] != Json::array()) throw BadRequest("headers not empty");
            // at() throws when a key is missing, which ends in the same 400 as our own checks.
            const Json& bodies = env.at("bodies");
            if (!bodies.is_array() || bodies.size() != 1) throw BadRequest("not one body");
            const Json& body = bodies[0];
            op = body.at("targetURI").get<std::string>();
            if (!ops->second.count(op)) throw BadRequest("operation of another service");
            if (body.at("responseURI") != "/1") throw BadRequest("responseURI is not /1");
            const Json& data = body.at("data");
            if (!data.is_array() || data.size() != 1 || !data[0].is_object()) throw BadRequest("not one data record");
            // Refers into env, so it and the lambdas using it are valid only inside this block.
            const Json& d = data[0];
            PortalStore& st = *store_;
            // Looks up the session token of the record. A killed token gives the same empty result
            // as an unknown one, so the branches need only one test.
            auto token = [&]() -> std::optional<PortalStore::TokenRow> {
                auto row = st.FindToken(Text(d, "token"));
                if (row && !row->alive) return std::nullopt;
                return row;
            };
            // Also empty for a live token that nobody has logged in with; operations that need a
            // user call this, the others call token().
            auto user = [&]() -> std::optional<int64_t> {
                auto row = token();
                return row ? row->userId : std::nullopt;
            };

            if (op == "createToken") {
                std::string uuid = Text(d, "appUuid");
                OJson flashvars = OJson::object();
                // An app that is not listed still gets a normal reply, but with ticket 0 and no
                // token, and nothing is stored.
                if (std::find(options_.appUuids.begin(), options_.appUuids.end(), uuid) != options_.appUuids.end()) {
                    std::string t = RandomToken();
                    int32_t ticket = RandomTicket();
                    st.AddToken(t, ticket);
                    flashvars["token"] = t;
                    flashvars["sessionTicket"] = ticket;
                } else {
                    flashvars["sessionTicket"] = 0;
                }
                item = OJson::object();
                item["flashvars"] = flashvars;
            } else if (op == "getStatus") {
                item = OJson::object();
                item["tokenStatus"] = token() ? "alive" : "dead";
            } else if (op == "killToken") {
                item = OJson::object();
                // Only the call that really ends a live token reports "killed"; repeating it gives
                // "noaction".
                item["tokenStatus"] = st.KillToken(Text(d, "token")) ? "killed" : "noaction";
            } else if (op == "login") {
                // "ERROR" means the session token is not usable, "fail" that the login or password
                // is wrong. Success ties the user to the token the client already holds, so no new
                // one is issued.
                if (!token())
                    item = Status("ERROR");
                else if (auto id = st.CheckUser(Text(d, "login"), Text(d, "password"))) {
                    st.BindToken(Text(d, "token"), *id);
                    item = Status("ok");
                } else
                    item = Status("fail");
            } else if (op == "createSwitchUserToken") {
                auto id = user();
                if (!id || Int(d, "secret") != options_.switchTokenKey)
                    item = Status("ERROR");
                else {
                    // The plain token leaves only in this reply, since the store keeps just its
                    // hash.
                    std::string s = RandomToken();
                    st.AddSwitchToken(s, *id);
                    item = Status("ok");
                    OJson sw = OJson::object();
                    sw["login"] = st.UserLogin(*id).value_or("");
                    sw["userId"] = *id;
                    sw["token"] = s;
                    item["switchUserToken"] = sw;
                }
            } else if (op == "updateSwitchUserTokens") {
                // Changes nothing in the store: it checks each token sent and answers "ok" or
                // "invalid" at the same position in the list.
                if (!token() || Int(d, "clientIdHash") != options_.switchTokenKey)
                    item = Status("ERROR");
                else {
                    OJson list = OJson::array();
                    auto it = d.find("switchUserTokens");
                    if (it == d.end() || !it->is_array()) throw BadRequest("switchUserTokens is not a list");
                    for (const auto& s : *it) {
                        if (!s.is_string()) throw BadRequest("switchUserTokens holds something not text");
                        list.push_back(st.FindSwitchToken(s.get<std::string>()) ? "ok" : "invalid");
                    }
                    item = Status("ok");
                    item["switchUserTokens"] = list;
                }
            } else if (op == "applySwitchUserToken") {
                // Moves the caller's session token over to the switch token's user; the session
                // token itself stays the same.
                auto id = st.FindSwitchToken(Text(d, "switchUserToken"));
                if (!token() || !id || Int(d, "clientIdHash") != options_.switchTokenKey)
                    item = Status("ERROR");
                else {
                    st.BindToken(Text(d, "token"), *id);
                    item = Status("ok");
                }
            } else if (op == "getAppConfig") {
                auto row = token();
                if (!row)
                    item = Status("ERROR");
                else {
                    // A fresh ticket: the metric signature then follows the newest one.
                    int32_t ticket = RandomTicket();
                    // Replaces the ticket handed out by createToken, so incrementCounter expects
                    // signatures made with the value sent back below.
                    st.SetTicket(Text(d, "token"), ticket);
                    std::string nick = row->userId ? st.UserLogin(*row->userId).value_or("") : "";
                    item = Status("ok");
                    item["integrativeContainer"] = {{"urnServiceUrl", "https://" + options_.host + "/urn"}};
                    OJson flashvars = OJson::object();
                    flashvars["token"] = Text(d, "token");
                    flashvars["sessionTicket"] = ticket;
                    item["flashvars"] = flashvars;
                    item["unity"] = {{"appUrnPath", "/apps/kelo"}};
                    OJson app = OJson::object();
                    app["name"] = "Kelo";
                    app["deploymentType"] = options_.deploymentType;
                    app["version"] = "1";
                    app["saveStateEnabled"] = true;
                    app["saveScoreEnabled"] = true;
                    app["saveStateMaxSlots"] = 4;
                    item["application"] = app;
                    OJson player = OJson::object();
                    player["nick"] = nick;
                    player["gender"] = "";
                    // Sent as text, not as a JSON boolean. Without a user the id is 0 and the nick
                    // is empty.
                    player["logged"] = row->userId ? "true" : "false";
                    player["id"] = row->userId.value_or(0);
                    item["player"] = player;
                }
            } else if (op == "getServerStatus") {
                item = Status("ok");
                // Milliseconds since the Unix epoch.
                item["now"] = std::chrono::duration_cast<std::chrono::milliseconds>(
                                  std::chrono::system_clock::now().time_since_epoch())
                                  .count();
            } else if (op == "saveAppState") {
                auto id = user();
                if (!id)
                    item = Status("ERROR");
                else {
                    int slot = static_cast<int>(Int(d, "slotNumber"));
                    std::string meta = Text(d, "metaData");
                    auto it = d.find("data");
                    if (it == d.end() || !it->is_array()) throw BadRequest("data is not a list");
                    // Each entry becomes a row of its own under the same slot and metadata; a name
                    // already saved in that slot is overwritten.
                    for (const auto& e : *it) {
                        if (!e.is_object()) throw BadRequest("a state is not a record");
                        st.SaveState(*id, slot, meta, Text(e, "name"), Text(e, "state"));
                    }
                    item = Status("ok");
                }
            } else if (op == "loadAppState") {
                auto id = user();
                // A missing user and a missing state both end as "ERROR". The state is stored as
                // it was received and encoded only on the way out.
                auto state = id ? st.LoadState(*id, static_cast<int>(Int(d, "slotNumber")), Text(d, "resourceName"))
                                : std::nullopt;
                if (!state)
                    item = Status("ERROR");
                else {
                    item = Status("ok");
                    item["state"] = Base64(*state);
                }
            } else if (op == "getAppStates") {
                auto id = user();
                if (!id)
                    item = Status("ERROR");
                else {
                    OJson slots = OJson::array();
                    for (const auto& s : st.Slots(*id)) {
                        OJson o = OJson::object();
                        o["slotNumber"] = s.slotNumber;
                        o["metadata"] = s.metadata;
                        slots.push_back(o);
                    }
                    item = Status("ok");
                    item["slots"] = slots;
                }
            } else if (op == "removeAppState") {
                auto id = user();
                if (!id)
                    item = Status("ERROR");
                else {
                    // Clearing a slot that holds nothing is also "ok".
                    st.RemoveSlot(*id, static_cast<int>(Int(d, "slotNumber")));
                    item = Status("ok");
                }
            } else if (op == "getRanking") {
                item = Status(token() ? "ok" : "ERROR");
            } else if (op == "saveRank") {
                auto id = user();
                if (!id)
                    item = Status("ERROR");
                else {
                    // The credit is the sum of all the user's saved scores, over every slot, with
                    // this one included.
                    item = Status("ok");
                    item["credit"] =
                        st.SaveRank(*id, static_cast<int>(Int(d, "slotNumber")), static_cast<int>(Int(d, "score")));
                }
            } else if (op == "getCounter") {
                if (!token())
                    item = Status("ERROR");
                else {
                    std::string key = Text(d, "key");
                    item = Status("ok");
                    item["key"] = key;
                    item["count"] = st.Counter(key);
                }
            } else if (op == "incrementCounter") {
                auto row = token();
                int64_t inc = Int(d, "increment");
                // The signature is (ticket XOR constant) + increment, worked out unsigned so that
                // it wraps at 32 bits, then compared as a signed value. Ticket 5, constant 3 and
                // increment 2 give 6 + 2 = 8. The 0 used for a missing row only lets the sum be
                // formed; that case is refused below.
                uint32_t expect =
                    (static_cast<uint32_t>(row ? row->ticket : 0) ^ static_cast<uint32_t>(options_.signatureConstant)) +
                    static_cast<uint32_t>(inc);
                if (!row || Int(d, "signature") != static_cast<int32_t>(expect))
                    item = Status("ERROR");
                else {
                    st.Increment(Text(d, "key"), static_cast<int>(inc));
                    item = Status("ok");
                    item["code"] = "X";
                }
            }
        } catch (const std::exception& e) {
            // Our own reasons (and the JSON library's, which may quote the body) stay out of the log.
            res.status = 400;
            // Failures thrown by the store arrive here too. The operation is left out when the
            // request broke before its name was read.
            log(service + (op.empty() ? "" : "." + op) + " -> 400");
            return;
        }
        OJson out = OJson::object();
        out["version"] = 3;
        out["headers"] = OJson::array();
        // The explicit array() calls keep the library from reading the nested braces as an object.
        // The result is one body whose data list holds the one record.
        out["bodies"] = OJson::array({OJson{{"data", OJson::array({item})}}});
        res.set_content(out.dump(), "application/json");
        // Replies without a status, such as those of createToken and getStatus, are logged as "-".
        std::string verdict = item.contains("status") ? item["status"].get<std::string>() : "-";
        log(service + "." + op + " -> 200 " +
            (verdict == "ok" || verdict == "ERROR" || verdict == "fail" ? verdict : "-"));
    };
    // The captured group is the service name. Paths that do not match never reach the handler and
    // get the plain 404 text below.
    server_->Post(R"(/rest/([A-Za-z]+)/amfJson)", handle);
    server_->set_error_handler([](const httplib::Request&, httplib::Response& res) {
        if (res.status == 404) res.set_content("not found", "text/plain");
    });
    // A configured port either binds or gives -1; with 0 the system picks one and its number is
    // kept for Port().
    port_ = options_.port > 0 ? (server_->bind_to_port(options_.host.c_str(), options_.port) ? options_.port : -1)
                              : server_->bind_to_any_port(options_.host.c_str());
    if (port_ <= 0) return false;
    // Binding has already happened on the caller's thread, so failures could be returned and
    // Port() is known. The wait that follows returns only once the server is running, so clients
    // can connect and Stop() has something to stop.
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return true;
}

// Stopping makes the listen call return, which lets the join finish. It may run before Start() or
// twice: the null and joinable tests then skip the work.
void PortalServer::Stop() {
    if (server_) server_->stop();
    if (thread_.joinable()) thread_.join();
}

} // namespace KeloPortal
