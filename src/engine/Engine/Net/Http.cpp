/*
 * Sends JSON POST requests over https without blocking, using one libcurl multi handle. Post sets
 * up a Transfer and adds it to the multi handle; Poll moves the transfers along, collects the
 * finished ones and calls their callbacks. Requests that cannot start are queued as failures, so
 * callbacks run from Poll and not from inside Post. Nothing progresses unless Poll is called
 * regularly. All of it shares one State without locking, so calls must not overlap between
 * threads.
 */
#include "Engine/Net/Http.h"
#include <curl/curl.h>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Engine {
namespace {

// Owns everything libcurl points into while a request runs: the body, the header list, the error
// buffer and the write target. It is held by unique_ptr so that its address stays fixed when the
// map grows.
struct Transfer {
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string body;
    std::string response;
    std::size_t cap = 0;
    bool overCap = false;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    Http::Callback callback;
    ~Transfer() {
        if (easy) curl_easy_cleanup(easy);
        if (headers) curl_slist_free_all(headers);
    }
};

struct State {
    CURLM* multi = nullptr;
    std::unordered_map<CURL*, std::unique_ptr<Transfer>> transfers;
    // Requests refused before they were started, answered by the next Poll.
    std::vector<std::pair<Http::Callback, HttpResult>> refused;
    HttpSettings settings;
    State() {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        multi = curl_multi_init();
        // One connection per request: an answer held back never delays another one.
        if (multi) curl_multi_setopt(multi, CURLMOPT_PIPELINING, static_cast<long>(CURLPIPE_NOTHING));
    }
    ~State() {
        transfers.clear();
        if (multi) curl_multi_cleanup(multi);
    }
};

// Built on first use, which is also when libcurl is initialised.
State& S() {
    static State state;
    return state;
}

// Called by libcurl for each piece of the answer. With a cap of 1000 and 900 bytes stored, a piece
// of 200 would make 1100, so it is dropped whole and overCap is set; Poll uses the flag to tell
// this from other write errors.
size_t WriteBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t n = size * count;
    if (t->response.size() + n > t->cap) {
        t->overCap = true;
        return 0; // aborts the transfer
    }
    t->response.append(data, n);
    return n;
}

HttpResult Failure(std::string error) {
    HttpResult r;
    r.error = std::move(error);
    return r;
}

bool IsHttpsUrl(const std::string& url) { return url.rfind("https://", 0) == 0; }

} // namespace

HttpSettings& Http::Settings() { return S().settings; }

void Http::Post(const std::string& url, const std::string& body, Callback callback) {
    State& s = S();
    if (!IsHttpsUrl(url) || !s.multi) {
        s.refused.emplace_back(std::move(callback), Failure("only https addresses are used"));
        return;
    }
    auto t = std::make_unique<Transfer>();
    t->easy = curl_easy_init();
    if (!t->easy) {
        s.refused.emplace_back(std::move(callback), Failure("cannot create a request"));
        return;
    }
    // Copied because CURLOPT_POSTFIELDS keeps only a pointer, and the caller's string may be gone
    // before the request is sent.
    t->body = body;
    t->cap = s.settings.maxResponseBytes;
    t->callback = std::move(callback);
    t->headers = curl_slist_append(nullptr, "Content-Type: application/json");
    // An empty Expect header stops libcurl from asking for a 100-continue reply and waiting for it
    // before sending a larger body.
    t->headers = curl_slist_append(t->headers, "Expect:");
    CURL* e = t->easy;
    curl_easy_setopt(e, CURLOPT_URL, url.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    // Redirects are not followed; a 3xx answer reaches the callback with its own code.
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(e, CURLOPT_POST, 1L);
    curl_easy_setopt(e, CURLOPT_POSTFIELDS, t->body.data());
    // The explicit size lets a body contain zero bytes.
    curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t->body.size()));
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headers);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    // The value 2 requires the certificate to match the host name, in addition to the chain check
    // above.
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(e, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
    if (!s.settings.caFile.empty()) curl_easy_setopt(e, CURLOPT_CAINFO, s.settings.caFile.c_str());
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, s.settings.connectTimeoutMs);
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, s.settings.timeoutMs);
    // Stops an answer whose announced length is over the cap; WriteBody catches those that
    // announce none.
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(s.settings.maxResponseBytes));
    // Keeps libcurl from using signals, which do not suit programs with several threads.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_VERBOSE, 0L);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorBuffer);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &WriteBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    // On failure the callback is moved out first, and t then frees the handle and headers on
    // return.
    if (curl_multi_add_handle(s.multi, e) != CURLM_OK) {
        s.refused.emplace_back(std::move(t->callback), Failure("cannot start a request"));
        return;
    }
    s.transfers.emplace(e, std::move(t));
}

void Http::Poll() {
    State& s = S();
    std::vector<std::pair<Callback, HttpResult>> done;
    // Refused requests are taken out before any callback runs, so one refused during a callback
    // waits for the next Poll.
    done.swap(s.refused);
    if (s.multi && !s.transfers.empty()) {
        int running = 0;
        curl_multi_perform(s.multi, &running);
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(s.multi, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            CURL* e = msg->easy_handle;
            CURLcode rc = msg->data.result;
            auto it = s.transfers.find(e);
            // Removing the handle invalidates msg, so the handle and result code are copied out
            // beforehand.
            curl_multi_remove_handle(s.multi, e);
            if (it == s.transfers.end()) continue;
            // Taking ownership keeps the easy handle alive for curl_easy_getinfo below; it is
            // freed at the end of this pass.
            std::unique_ptr<Transfer> t = std::move(it->second);
            s.transfers.erase(it);
            HttpResult r;
            // This means an answer arrived, not that the server agreed: a 404 has transportOk true
            // and code 404.
            if (rc == CURLE_OK) {
                r.transportOk = true;
                curl_easy_getinfo(e, CURLINFO_RESPONSE_CODE, &r.code);
                r.body = std::move(t->response);
            } else if (t->overCap || rc == CURLE_FILESIZE_EXCEEDED) {
                r = Failure("the answer is larger than the size cap");
            } else {
                std::string text = curl_easy_strerror(rc);
                if (t->errorBuffer[0]) text += std::string(": ") + t->errorBuffer;
                r = Failure(std::move(text));
            }
            done.emplace_back(std::move(t->callback), std::move(r));
        }
    }
    // Callbacks run last, over a local list, so they may call Post or CancelAll without disturbing
    // this loop.
    for (auto& [callback, result] : done)
        if (callback) callback(result);
}

// Refused requests count until a Poll takes them up to answer them.
int Http::InFlight() { return static_cast<int>(S().transfers.size() + S().refused.size()); }

// Drops all pending requests without calling their callbacks. Handles leave the multi handle
// before clearing the map destroys them.
void Http::CancelAll() {
    State& s = S();
    for (auto& [e, t] : s.transfers) curl_multi_remove_handle(s.multi, e);
    s.transfers.clear();
    s.refused.clear();
    // Kept-alive connections go too, so a server can stop without waiting for them.
    if (s.multi) curl_multi_cleanup(s.multi);
    // A fresh multi handle lets Post work again; the option belongs to the handle, so it has to be
    // set anew.
    s.multi = curl_multi_init();
    if (s.multi) curl_multi_setopt(s.multi, CURLMOPT_PIPELINING, static_cast<long>(CURLPIPE_NOTHING));
}

} // namespace Engine
