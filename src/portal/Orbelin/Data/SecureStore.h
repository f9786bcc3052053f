#pragma once
#include "Engine/Platform/SecureStorage.h"
#include "Engine/Platform/SecureStorageBackend.h"
#include <memory>
#include <optional>
#include <string>

namespace Orbelin::Data {

/// The portal's secrets (password, switch-user token) in the platform's secure storage
/// (Engine::SecureStorage). Without a desktop keyring in this build, secrets are kept in memory for
/// the run and are never written anywhere; a keyring backend can be installed with SetBackend.
class SecureStore {
public:
    using Backend = Engine::SecureStorageBackend;

    static std::optional<std::string> Get(const std::string& key);
    static void Set(const std::string& key, const std::string& value);
    static void Delete(const std::string& key);
    static bool Persistent();
    /// Null puts back the platform's own store (emptied).
    static void SetBackend(std::unique_ptr<Backend> backend);
};

} // namespace Orbelin::Data
