// kelo-portal: a portal server of our own for development and tests.
#include "PortalServer.h"
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

namespace {

const char* kUsage = R"(kelo-portal: the game's portal services over HTTPS, state in SQLite.

Usage:
  kelo-portal serve --cert FILE --key FILE [options]
  kelo-portal add-user --db FILE --name LOGIN        (the password is read from standard input)
  kelo-portal --help

serve options:
  --listen HOST:PORT        address to listen on (default 127.0.0.1:0; port 0 picks a free one)
  --db FILE                 the SQLite database (default: in memory, lost on exit)
  --app-uuid UUID           an application the portal knows (repeatable)
  --config FILE             a JSON file with the secrets below, so they stay off the command line:
                            {"switchTokenKey": N, "signatureConstant": N}
  --deployment TEXT         deploymentType reported by getAppConfig (default TEST)
  --quiet                   no request lines

Once listening it prints "kelo-portal listening on HOST:PORT" and serves until interrupted.
Services: Token, AppConfig, ServerStatus, AppState, Ranking, Metric at POST /rest/<Service>/amfJson.
Request lines name the service, the operation and the verdict; no body, token or password is ever logged.
Passwords are stored as salted PBKDF2 hashes, tokens and switch-user tokens as SHA-256 hashes.
)";

// The handler does nothing but set this flag, as little else is allowed inside a signal handler;
// the serve loop polls it and does the real shutdown.
volatile std::sig_atomic_t g_stop = 0;
void OnSignal(int) { g_stop = 1; }

// Returns false when the file can't be opened, isn't valid JSON or holds a value of the wrong
// type. A missing key is no failure and sets its option to 0. Options may be partly written on
// failure, so the caller must not go on with them.
bool ReadSecrets(const std::string& path, KeloPortal::PortalServer::Options& o) {
    std::ifstream in(path);
    if (!in) return false;
    try {
        auto j = nlohmann::json::parse(in);
        o.switchTokenKey = j.value("switchTokenKey", 0);
        o.signatureConstant = j.value("signatureConstant", 0);
    } catch (...) {
        return false;
    }
    return true;
}

} // namespace

// Options are parsed before the command is looked at, so an unknown option is reported ahead of an
// unknown command. Exit codes are 2 for wrong usage, 1 for a failure at run time and 0 for
// success.
int main(int argc, char** argv) {
    if (argc < 2 || !std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "-h")) {
        std::cout << kUsage;
        return argc < 2 ? 2 : 0;
    }
    std::string mode = argv[1];
    KeloPortal::PortalServer::Options o;
    std::string name;
    bool quiet = false;
    for (int i = 2; i < argc; ++i) {
        std::string a = argv[i];
        // Advances the loop's own index, so the value isn't parsed again as an option. A missing
        // value ends the process here, so callers need no check.
        auto next = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::cerr << "kelo-portal: " << a << " needs a value\n";
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--cert")
            o.certFile = next();
        else if (a == "--key")
            o.keyFile = next();
        else if (a == "--db")
            o.database = next();
        else if (a == "--app-uuid")
            o.appUuids.push_back(next());
        else if (a == "--deployment")
            o.deploymentType = next();
        else if (a == "--name")
            name = next();
        else if (a == "--quiet")
            quiet = true;
        else if (a == "--config") {
            if (!ReadSecrets(next(), o)) {
                std::cerr << "kelo-portal: cannot read the --config file\n";
                return 2;
            }
        } else if (a == "--listen") {
            std::string v = next();
            // Splits at the last colon, so a host may contain colons itself: "::1:8443" gives host
            // "::1" and port 8443.
            auto colon = v.rfind(':');
            if (colon == std::string::npos) {
                std::cerr << "kelo-portal: --listen wants HOST:PORT\n";
                return 2;
            }
            o.host = v.substr(0, colon);
            // Text that isn't a number becomes port 0, which the usage text describes as picking a
            // free port.
            o.port = std::atoi(v.substr(colon + 1).c_str());
        } else {
            std::cerr << "kelo-portal: unknown option " << a << " (see --help)\n";
            return 2;
        }
    }
    try {
        if (mode == "add-user") {
            // An in-memory database would lose the new user as soon as this process ends, so a
            // file is required.
            if (name.empty() || o.database == ":memory:") {
                std::cerr << "kelo-portal: add-user needs --db and --name\n";
                return 2;
            }
            std::string password;
            // Takes one line without its newline; other characters, including trailing blanks,
            // stay part of the password.
            std::getline(std::cin, password);
            KeloPortal::PortalStore store(o.database);
            store.AddUser(name, password);
            std::cout << "kelo-portal: user added\n";
            return 0;
        }
        if (mode != "serve") {
            std::cerr << "kelo-portal: unknown command (see --help)\n";
            return 2;
        }
        // Declared before the server so that it outlives it: the log callback holds a reference to
        // this mutex. The lock keeps lines from different threads from mixing.
        std::mutex logMutex;
        if (!quiet)
            o.log = [&](const std::string& line) {
                std::lock_guard lock(logMutex);
                std::cerr << line << "\n";
            };
        KeloPortal::PortalServer server(o);
        if (!server.Start()) {
            std::cerr << "kelo-portal: cannot start (certificate, key or address)\n";
            return 1;
        }
        // Handlers are installed before the listening line is printed, so a parent process that
        // waits for that line can send a signal at once and still get an orderly stop.
        std::signal(SIGINT, OnSignal);
        std::signal(SIGTERM, OnSignal);
        // Prints the server's actual port, since the requested one may be 0. std::endl flushes,
        // which matters when a program reads this line through a pipe.
        std::cout << "kelo-portal listening on " << o.host << ":" << server.Port() << std::endl;
        while (!g_stop) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        server.Stop();
    } catch (const std::exception& e) {
        std::cerr << "kelo-portal: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
