#pragma once
#include "Engine/Platform/SecureStorageBackend.h"
#include <memory>
#include <optional>
#include <string>

namespace Engine {

/// The platform's secure storage, for secrets only (passwords, tokens). Secrets never go through
/// the preference store. The backend is the platform's own (PlatformBackend::CreateSecureStorage;
/// in memory on the desktop) unless one is installed.
class SecureStorage {
public:
    static std::optional<std::string> Get(const std::string& key);
    static void Set(const std::string& key, const std::string& value);
    static void Delete(const std::string& key);
    static bool Persistent();
    /// Installs a backend (a keyring, a test's vault); null puts back a fresh one of the platform's.
    static void SetBackend(std::unique_ptr<SecureStorageBackend> backend);
};

} // namespace Engine
