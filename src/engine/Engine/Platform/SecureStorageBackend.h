#pragma once
#include <optional>
#include <string>

namespace Engine {

/// Where secure storage keeps secrets: the platform's keychain or keystore, or memory.
class SecureStorageBackend {
public:
    virtual ~SecureStorageBackend() = default;
    virtual std::optional<std::string> Get(const std::string& key) = 0;
    virtual void Set(const std::string& key, const std::string& value) = 0;
    virtual void Delete(const std::string& key) = 0;
    /// Whether secrets outlive the run.
    virtual bool Persistent() const = 0;
};

} // namespace Engine
