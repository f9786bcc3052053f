/*
 * Implements a loopback TLS server that records each POST and answers it with a handler the test
 * can swap at any time. One mutex guards the handler, the recorded requests and the released
 * gates, which the test and the server's threads share.
 */
#include "ScriptServer.h"
#include <algorithm>
#include <arpa/inet.h>
#include <chrono>
#include <netinet/in.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

ScriptServer::ScriptServer(const std::string& cert, const std::string& key) {
    server_ = std::make_unique<httplib::SSLServer>(cert.c_str(), key.c_str());
    if (!server_->is_valid()) throw std::runtime_error("the test server cannot load its certificate");
    server_->set_keep_alive_max_count(1); // a closed connection lets the server stop at once
    server_->Post(R"(.*)", [this](const httplib::Request& req, httplib::Response& res) {
        // Copied under the lock but called outside it: a handler may block in WaitForRelease,
        // which takes the same mutex and would deadlock.
        Handler h;
        {
            std::lock_guard lock(mutex_);
            seen_.push_back({req.path, req.get_header_value("Content-Type"), req.body});
            h = handler_;
        }
        if (h)
            h(req, res);
        else
            res.set_content("{}", "application/json");
    });
    port_ = server_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0) throw std::runtime_error("the test server cannot bind");
    // listen_after_bind blocks, hence the thread; the constructor returns only once the server is
    // running.
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// Waiting handlers are freed before the stop, so joining need not sit out their time limits.
ScriptServer::~ScriptServer() {
    {
        std::lock_guard lock(mutex_);
        gates_.push_back(-1); // frees every waiting handler
    }
    released_.notify_all();
    server_->stop();
    if (thread_.joinable()) thread_.join();
}

std::string ScriptServer::Url(const std::string& path) const {
    return "https://127.0.0.1:" + std::to_string(port_) + path;
}

void ScriptServer::SetHandler(Handler handler) {
    std::lock_guard lock(mutex_);
    handler_ = std::move(handler);
}

std::vector<ScriptServer::Seen> ScriptServer::Requests() const {
    std::lock_guard lock(mutex_);
    return seen_;
}

void ScriptServer::Release(int gate) {
    {
        std::lock_guard lock(mutex_);
        gates_.push_back(gate);
    }
    released_.notify_all();
}

// Released gates stay in the list, so a Release that comes first still counts. A time-out returns
// just like a release.
void ScriptServer::WaitForRelease(int gate, int limitMs) {
    std::unique_lock lock(mutex_);
    released_.wait_for(lock, std::chrono::milliseconds(limitMs), [&] {
        return std::find(gates_.begin(), gates_.end(), gate) != gates_.end() ||
               std::find(gates_.begin(), gates_.end(), -1) != gates_.end();
    });
}

int ClosedPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free one, read back through getsockname.
    addr.sin_port = 0;
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    int port = ntohs(addr.sin_port);
    ::close(fd); // bound, never listened: connecting is refused
    return port;
}
