#pragma once
// What every fuzz target shares. The targets' bodies are plain functions (one header per target), so
// the libFuzzer executables and the regression replay test (tests/fuzzreplay) run the same code.
#include "Engine/Core/Log.h"
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace KeloFuzz {

/// A broken invariant. Thrown, not aborted: libFuzzer reports the uncaught exception as a crash
/// with its input, and the replay test reports it as that input's failure.
inline void Check(bool ok, const std::string& what) {
    if (!ok) throw std::logic_error("invariant broken: " + what);
}

inline std::string Text(const uint8_t* data, size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

/// The log would print every rejected input; the fuzzer's own output is what matters.
inline void Quiet() {
    static bool done = [] {
        Engine::Log::SetConsoleEnabled(false);
        return true;
    }();
    (void)done;
}

/// A scratch folder for one process, removed at exit.
class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& tag) {
        std::random_device rd;
        path_ = std::filesystem::temp_directory_path() /
                ("kelo-fuzz-" + tag + "-" + std::to_string(getpid()) + "-" + std::to_string(rd()));
        std::filesystem::create_directories(path_);
    }
    ~ScratchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::filesystem::path& Path() const { return path_; }
    void Write(const std::string& rel, const std::string& text) const {
        auto p = path_ / rel;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary | std::ios::trunc) << text;
    }
    /// Empties the folder (the preference store leaves its copies behind).
    void Empty() const {
        std::error_code ec;
        for (auto& e : std::filesystem::directory_iterator(path_, ec)) std::filesystem::remove_all(e.path(), ec);
    }

private:
    std::filesystem::path path_;
};

} // namespace KeloFuzz
