#pragma once
#include "Engine/Reflection/Json.h"
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <optional>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace Hardening {

namespace fs = std::filesystem;

inline std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

/// The game binary built beside the test executables.
inline fs::path KeloBinary() {
    std::error_code ec;
    return fs::read_symlink("/proc/self/exe", ec).parent_path() / "kelo";
}

/// The progress record stored in a preference file; nullopt when the file does not parse as a store.
inline std::optional<std::string> StoredProgress(const fs::path& prefsFile) {
    std::error_code ec;
    if (!fs::is_regular_file(prefsFile, ec)) return std::nullopt;
    Engine::Json j = Engine::Json::parse(ReadFile(prefsFile), nullptr, false);
    if (j.is_discarded() || !j.is_object()) return std::nullopt;
    auto it = j.find("saved_state");
    if (it == j.end() || !it->is_string()) return std::string();
    return it->get<std::string>();
}

/// The store's view after a crash: prefs.json, or its backup when prefs.json does not parse.
inline std::optional<std::string> RecoveredProgress(const fs::path& dataDir, bool* fromBackup = nullptr) {
    if (fromBackup) *fromBackup = false;
    if (auto p = StoredProgress(dataDir / "prefs.json")) return p;
    auto b = StoredProgress(dataDir / "prefs.json.bak");
    if (fromBackup) *fromBackup = b.has_value();
    return b;
}

/// Files a save leaves only while it runs.
inline int TempFiles(const fs::path& dataDir) {
    int n = 0;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dataDir, ec))
        if (e.path().extension() == ".tmp") ++n;
    return n;
}

/// One headless run of the game through Level01 by its replay: it finishes the level and saves once.
class KeloRun {
public:
    KeloRun(const fs::path& dataDir, const fs::path& logFile) {
        std::vector<std::string> args = {KeloBinary().string(),
                                         "--headless",
                                         "--scene",
                                         "Level01",
                                         "--input",
                                         std::string(KELO_SOURCE_DIR) + "/tests/replays/Level01-complete.json",
                                         "--seed",
                                         "1",
                                         "--frames",
                                         "1700",
                                         "--data-dir",
                                         dataDir.string()};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~KeloRun() {
        if (pid_ > 0 && !done_) {
            ::kill(pid_, SIGKILL);
            Wait();
        }
    }
    bool Started() const { return pid_ > 0; }
    /// True when the run has ended (without waiting).
    bool Ended() {
        if (done_) return true;
        int st = 0;
        if (::waitpid(pid_, &st, WNOHANG) == pid_) {
            done_ = true;
            status_ = st;
        }
        return done_;
    }
    void Kill() {
        if (!Ended()) ::kill(pid_, SIGKILL);
    }
    /// Waits for the end; the exit code, or -signal when it was killed.
    int Wait() {
        if (!done_) {
            while (::waitpid(pid_, &status_, 0) < 0 && errno == EINTR) {}
            done_ = true;
        }
        return WIFEXITED(status_) ? WEXITSTATUS(status_) : -WTERMSIG(status_);
    }

private:
    pid_t pid_ = -1;
    bool done_ = false;
    int status_ = 0;
};

} // namespace Hardening
