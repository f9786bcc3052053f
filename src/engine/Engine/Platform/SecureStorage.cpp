/*
 * Forwards each static call to one process-wide backend, which is created on the first call that
 * needs it and kept until another is installed.
 */
#include "Engine/Platform/SecureStorage.h"
#include "Engine/Platform/MemorySecureStorage.h"
#include "Engine/Platform/Platform.h"
#include "Engine/Platform/PlatformBackend.h"

namespace Engine {

namespace {
std::unique_ptr<SecureStorageBackend>& Current() {
    static std::unique_ptr<SecureStorageBackend> b;
    return b;
}
SecureStorageBackend& Store() {
    auto& b = Current();
    // Also runs again after SetBackend(nullptr) has emptied the slot, which is how a fresh
    // platform store comes back.
    if (!b) b = Platform::Backend().CreateSecureStorage();
    // A platform without a store of its own still never writes a secret to disk.
    if (!b) b = std::make_unique<MemorySecureStorage>();
    return *b;
}
} // namespace

std::optional<std::string> SecureStorage::Get(const std::string& key) { return Store().Get(key); }
void SecureStorage::Set(const std::string& key, const std::string& value) { Store().Set(key, value); }
void SecureStorage::Delete(const std::string& key) { Store().Delete(key); }
bool SecureStorage::Persistent() { return Store().Persistent(); }

// The previous backend is destroyed here, so a reference from Store() must not be held across this
// call.
void SecureStorage::SetBackend(std::unique_ptr<SecureStorageBackend> backend) { Current() = std::move(backend); }

} // namespace Engine
