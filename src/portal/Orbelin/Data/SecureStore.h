#pragma once
#include <memory>
#include <optional>
#include <string>

namespace Orbelin::Data {

/// The platform's secure credential storage, for secrets only (password, switch-user token).
/// Without a desktop keyring in this build, secrets are kept in memory for the run and are
/// never written anywhere; a keyring backend can be installed with SetBackend.
class SecureStore {
public:
    class Backend {
    public:
        virtual ~Backend() = default;
        virtual std::optional<std::string> Get(const std::string& key) = 0;
        virtual void Set(const std::string& key, const std::string& value) = 0;
        virtual void Delete(const std::string& key) = 0;
        /// Whether secrets outlive the run.
        virtual bool Persistent() const = 0;
    };

    static std::optional<std::string> Get(const std::string& key);
    static void Set(const std::string& key, const std::string& value);
    static void Delete(const std::string& key);
    static bool Persistent();
    /// Null puts back the in-memory store (emptied).
    static void SetBackend(std::unique_ptr<Backend> backend);
};

} // namespace Orbelin::Data
