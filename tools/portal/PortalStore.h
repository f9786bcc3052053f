#pragma once
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;

namespace KeloPortal {

/// The portal's state in SQLite: users (salted password hashes), tokens and switch-user tokens
/// (stored only as hashes), saved-state slots, rankings and counters. One connection, one lock:
/// every call is a short transaction.
class PortalStore {
public:
    struct TokenRow {
        std::optional<int64_t> userId;
        int32_t ticket = 0;
        bool alive = false;
    };
    struct Slot {
        int slotNumber;
        std::string metadata;
    };

    explicit PortalStore(const std::string& path);
    ~PortalStore();
    PortalStore(const PortalStore&) = delete;
    PortalStore& operator=(const PortalStore&) = delete;

    bool AddUser(const std::string& login, const std::string& password);
    std::optional<int64_t> CheckUser(const std::string& login, const std::string& password);
    std::optional<std::string> UserLogin(int64_t userId);

    void AddToken(const std::string& token, int32_t ticket);
    std::optional<TokenRow> FindToken(const std::string& token);
    void BindToken(const std::string& token, int64_t userId);
    void SetTicket(const std::string& token, int32_t ticket);
    bool KillToken(const std::string& token);

    void AddSwitchToken(const std::string& token, int64_t userId);
    std::optional<int64_t> FindSwitchToken(const std::string& token);

    void SaveState(int64_t userId, int slot, const std::string& metadata, const std::string& name,
                   const std::string& state);
    std::optional<std::string> LoadState(int64_t userId, int slot, const std::string& name);
    std::vector<Slot> Slots(int64_t userId);
    void RemoveSlot(int64_t userId, int slot);

    int64_t SaveRank(int64_t userId, int slot, int score);
    int64_t Counter(const std::string& key);
    int64_t Increment(const std::string& key, int increment);

private:
    void Exec(const char* sql);
    sqlite3* db_ = nullptr;
    std::mutex mutex_;
};

/// Random text for tokens, a random ticket, and the one-way form secrets are stored in.
std::string RandomToken();
int32_t RandomTicket();
std::string Sha256Hex(const std::string& text);

} // namespace KeloPortal
