#pragma once
#include "PortalStore.h"
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class SSLServer;
}

namespace KeloPortal {

/// Our own portal: the six services and their operations over HTTPS, state in SQLite.
class PortalServer {
public:
    struct Options {
        std::string host = "127.0.0.1";
        int port = 0; // 0: any free port
        std::string certFile, keyFile;
        std::string database = ":memory:";
        std::vector<std::string> appUuids;
        int switchTokenKey = 0;
        int signatureConstant = 0;
        std::string deploymentType = "TEST";
        /// One line per request: service, operation, verdict. Never a body, token or password.
        std::function<void(const std::string&)> log;
    };

    explicit PortalServer(Options options);
    ~PortalServer();
    /// Binds and serves on a thread of its own; false when the certificate or the port fails.
    bool Start();
    void Stop();
    int Port() const { return port_; }
    PortalStore& Store() { return *store_; }

private:
    Options options_;
    std::unique_ptr<PortalStore> store_;
    std::unique_ptr<httplib::SSLServer> server_;
    std::thread thread_;
    int port_ = 0;
};

} // namespace KeloPortal
