#pragma once
#include <condition_variable>
#include <functional>
#include <httplib.h>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

/// A TLS server on 127.0.0.1 whose answers each test scripts: one handler for every POST, with the
/// requests it saw recorded in order. Used to put the client through status codes, redirects,
/// delays and oversized answers that a well-behaved portal never sends.
class ScriptServer {
public:
    struct Seen {
        std::string path;
        std::string contentType;
        std::string body;
    };
    using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;

    ScriptServer(const std::string& cert, const std::string& key);
    ~ScriptServer();

    int Port() const { return port_; }
    std::string Url(const std::string& path = "/rest/Token/amfJson") const;
    void SetHandler(Handler handler);
    std::vector<Seen> Requests() const;
    /// Handlers that wait for it (WaitForRelease) go on.
    void Release(int gate);
    /// Blocks a handler until Release(gate) or the limit.
    void WaitForRelease(int gate, int limitMs = 5000);

private:
    std::unique_ptr<httplib::SSLServer> server_;
    std::thread thread_;
    int port_ = 0;
    mutable std::mutex mutex_;
    std::condition_variable released_;
    std::vector<int> gates_;
    Handler handler_;
    std::vector<Seen> seen_;
};

/// A loopback port that nobody listens on.
int ClosedPort();
