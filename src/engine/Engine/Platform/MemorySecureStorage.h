#pragma once
#include "Engine/Platform/SecureStorageBackend.h"
#include <map>

namespace Engine {

/// Secrets kept in memory for the run and never written anywhere: the desktop's store while no
/// keyring library is part of the build.
class MemorySecureStorage final : public SecureStorageBackend {
public:
    std::optional<std::string> Get(const std::string& key) override;
    void Set(const std::string& key, const std::string& value) override;
    void Delete(const std::string& key) override;
    bool Persistent() const override { return false; }

private:
    std::map<std::string, std::string> values_;
};

} // namespace Engine
