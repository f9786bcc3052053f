/*
 * Keeps the portal's users, tokens, saved states, scores and counters in one SQLite database. Each
 * public method takes the mutex, runs its short statements through Stmt and copies the results out
 * before it returns, so threads can share the single connection. Session and switch tokens are
 * stored only as SHA-256 hashes, and passwords as salted PBKDF2 hashes; lookups hash the given
 * token again to find its row. Missing rows come back as empty optionals or zero, while database
 * failures throw.
 */
#include "PortalStore.h"
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <sqlite3.h>
#include <stdexcept>

namespace KeloPortal {
namespace {

// The count is not stored with the users, so changing it makes every password hash already saved
// stop matching.
constexpr int kPbkdf2Rounds = 20000;

// Two digits per byte, high half first: 0x3f becomes "3f".
std::string Hex(const unsigned char* p, size_t n) {
    static const char* digits = "0123456789abcdef";
    std::string s;
    for (size_t i = 0; i < n; ++i) {
        s += digits[p[i] >> 4];
        s += digits[p[i] & 15];
    }
    return s;
}

// Gives 64 hex characters. The salt goes in as its hex text, not as decoded bytes, so it must be
// passed exactly as stored.
std::string PasswordHash(const std::string& password, const std::string& salt) {
    unsigned char out[32];
    PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()),
                      reinterpret_cast<const unsigned char*>(salt.data()), static_cast<int>(salt.size()), kPbkdf2Rounds,
                      EVP_sha256(), sizeof out, out);
    return Hex(out, sizeof out);
}

/// One prepared statement, finalised on every path.
class Stmt {
public:
    // If preparing fails, the destructor does not run, but SQLite has then left the handle null
    // and there is nothing to finalise.
    Stmt(sqlite3* db, const char* sql) {
        if (sqlite3_prepare_v2(db, sql, -1, &s_, nullptr) != SQLITE_OK)
            throw std::runtime_error(std::string("portal store: ") + sqlite3_errmsg(db));
    }
    ~Stmt() { sqlite3_finalize(s_); }
    // Parameters count from 1, while the columns read below count from 0. SQLITE_TRANSIENT makes
    // SQLite copy the text, which is needed because callers bind temporaries such as a fresh hash
    // that are gone before Step().
    Stmt& Bind(int i, const std::string& v) {
        sqlite3_bind_text(s_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Stmt& Bind(int i, int64_t v) {
        sqlite3_bind_int64(s_, i, v);
        return *this;
    }
    // True means a row is ready to read, false that the statement has finished. An insert, update
    // or delete does all its work in one call, so those callers ignore the result.
    bool Step() {
        int rc = sqlite3_step(s_);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        throw std::runtime_error("portal store: a statement failed");
    }
    int64_t Int(int c) { return sqlite3_column_int64(s_, c); }
    // Needed because Int() reads NULL as 0, which could pass for a real value.
    bool Null(int c) { return sqlite3_column_type(s_, c) == SQLITE_NULL; }
    std::string Text(int c) {
        // The text is fetched before its length, since fetching may convert the value and the byte
        // count has to describe the converted form. NULL becomes empty text.
        auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s_, c));
        return p ? std::string(p, static_cast<size_t>(sqlite3_column_bytes(s_, c))) : std::string();
    }

private:
    sqlite3_stmt* s_ = nullptr;
};

} // namespace

// 16 random bytes as 32 hex characters, used for session tokens, switch tokens and password salts.
// It throws rather than return a predictable value.
std::string RandomToken() {
    unsigned char b[16];
    if (RAND_bytes(b, sizeof b) != 1) throw std::runtime_error("no random bytes");
    return Hex(b, sizeof b);
}

// Any 32-bit pattern may come out, so tickets can be negative.
int32_t RandomTicket() {
    int32_t t = 0;
    if (RAND_bytes(reinterpret_cast<unsigned char*>(&t), sizeof t) != 1) throw std::runtime_error("no random bytes");
    return t;
}

// Unsalted on purpose of lookup: the same token must always give the same hash, because that hash
// is the key of its row.
std::string Sha256Hex(const std::string& text) {
    unsigned char out[32];
    unsigned int n = 0;
    EVP_Digest(text.data(), text.size(), out, &n, EVP_sha256(), nullptr);
    return Hex(out, n);
}

PortalStore::PortalStore(const std::string& path) {
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK)
        throw std::runtime_error("portal store: cannot open the database");
    // Waits up to five seconds for a lock held by another connection before a statement fails.
    sqlite3_busy_timeout(db_, 5000);
    Exec("PRAGMA journal_mode=WAL");
    Exec("PRAGMA synchronous=NORMAL");
    // Existing tables are left as they are, so data survives a restart, but a column added here
    // does not reach a database that already has the table.
    Exec("CREATE TABLE IF NOT EXISTS users(id INTEGER PRIMARY KEY, login TEXT UNIQUE NOT NULL, salt TEXT NOT NULL,"
         " hash TEXT NOT NULL)");
    // user_id may be NULL: a token exists before anyone logs in with it.
    Exec("CREATE TABLE IF NOT EXISTS tokens(hash TEXT PRIMARY KEY, user_id INTEGER, ticket INTEGER NOT NULL,"
         " alive INTEGER NOT NULL)");
    Exec("CREATE TABLE IF NOT EXISTS switch_tokens(hash TEXT PRIMARY KEY, user_id INTEGER NOT NULL)");
    // The three-part key is what lets SaveState replace a state of the same name instead of adding
    // a second one.
    Exec("CREATE TABLE IF NOT EXISTS states(user_id INTEGER NOT NULL, slot INTEGER NOT NULL, name TEXT NOT NULL,"
         " metadata TEXT NOT NULL, state TEXT NOT NULL, PRIMARY KEY(user_id, slot, name))");
    // There is no unique key, so each saved score stays as a row of its own.
    Exec(
        "CREATE TABLE IF NOT EXISTS rankings(user_id INTEGER NOT NULL, slot INTEGER NOT NULL, score INTEGER NOT NULL)");
    Exec("CREATE TABLE IF NOT EXISTS counters(key TEXT PRIMARY KEY, count INTEGER NOT NULL)");
}

PortalStore::~PortalStore() { sqlite3_close(db_); }

// The message belongs to SQLite, so it is copied before being freed and only then thrown.
void PortalStore::Exec(const char* sql) {
    char* err = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &err) != SQLITE_OK) {
        std::string msg = err ? err : "unknown";
        sqlite3_free(err);
        throw std::runtime_error("portal store: " + msg);
    }
}

// Draws a new salt each time, so equal passwords give different hashes. A login that already
// exists is replaced, not refused.
bool PortalStore::AddUser(const std::string& login, const std::string& password) {
    std::lock_guard lock(mutex_);
    std::string salt = RandomToken();
    Stmt s(db_, "INSERT OR REPLACE INTO users(login, salt, hash) VALUES(?, ?, ?)");
    s.Bind(1, login).Bind(2, salt).Bind(3, PasswordHash(password, salt)).Step();
    return true;
}

// An unknown login and a wrong password give the same empty result.
std::optional<int64_t> PortalStore::CheckUser(const std::string& login, const std::string& password) {
    std::lock_guard lock(mutex_);
    Stmt s(db_, "SELECT id, salt, hash FROM users WHERE login = ?");
    s.Bind(1, login);
    if (!s.Step()) return std::nullopt;
    std::string expect = s.Text(2);
    std::string got = PasswordHash(password, s.Text(1));
    // The lengths are compared first because CRYPTO_memcmp reads the same number of bytes from
    // both sides; its running time does not depend on where they differ.
    if (got.size() != expect.size() || CRYPTO_memcmp(got.data(), expect.data(), got.size()) != 0) return std::nullopt;
    return s.Int(0);
}

std::optional<std::string> PortalStore::UserLogin(int64_t userId) {
    std::lock_guard lock(mutex_);
    Stmt s(db_, "SELECT login FROM users WHERE id = ?");
    s.Bind(1, userId);
    if (!s.Step()) return std::nullopt;
    return s.Text(0);
}

// The token starts alive and without a user. A hash that is already present breaks the primary key
// and makes Step() throw.
void PortalStore::AddToken(const std::string& token, int32_t ticket) {
    std::lock_guard lock(mutex_);
    Stmt(db_, "INSERT INTO tokens(hash, user_id, ticket, alive) VALUES(?, NULL, ?, 1)")
        .Bind(1, Sha256Hex(token))
        .Bind(2, ticket)
        .Step();
}

// Killed tokens are returned as well, with alive false, so the caller has to check that flag.
std::optional<PortalStore::TokenRow> PortalStore::FindToken(const std::string& token) {
    std::lock_guard lock(mutex_);
    Stmt s(db_, "SELECT user_id, ticket, alive FROM tokens WHERE hash = ?");
    s.Bind(1, Sha256Hex(token));
    if (!s.Step()) return std::nullopt;
    TokenRow row;
    if (!s.Null(0)) row.userId = s.Int(0);
    row.ticket = static_cast<int32_t>(s.Int(1));
    row.alive = s.Int(2) != 0;
    return row;
}

// Overwrites any user bound before. An unknown token matches no row and passes without an error.
void PortalStore::BindToken(const std::string& token, int64_t userId) {
    std::lock_guard lock(mutex_);
    Stmt(db_, "UPDATE tokens SET user_id = ? WHERE hash = ?").Bind(1, userId).Bind(2, Sha256Hex(token)).Step();
}

void PortalStore::SetTicket(const std::string& token, int32_t ticket) {
    std::lock_guard lock(mutex_);
    Stmt(db_, "UPDATE tokens SET ticket = ? WHERE hash = ?").Bind(1, ticket).Bind(2, Sha256Hex(token)).Step();
}

bool PortalStore::KillToken(const std::string& token) {
    std::lock_guard lock(mutex_);
    // The alive test in the WHERE clause makes a second kill touch no row, so it returns false.
    // The change count belongs to the connection, so it is read under the same lock.
    Stmt(db_, "UPDATE tokens SET alive = 0 WHERE hash = ? AND alive = 1").Bind(1, Sha256Hex(token)).Step();
    return sqlite3_changes(db_) > 0;
}

void PortalStore::AddSwitchToken(const std::string& token, int64_t userId) {
    std::lock_guard lock(mutex_);
    Stmt(db_, "INSERT INTO switch_tokens(hash, user_id) VALUES(?, ?)").Bind(1, Sha256Hex(token)).Bind(2, userId).Step();
}

std::optional<int64_t> PortalStore::FindSwitchToken(const std::string& token) {
    std::lock_guard lock(mutex_);
    Stmt s(db_, "SELECT user_id FROM switch_tokens WHERE hash = ?");
    s.Bind(1, Sha256Hex(token));
    if (!s.Step()) return std::nullopt;
    return s.Int(0);
}

// Saving the same user, slot and name again replaces both the state and its metadata.
void PortalStore::SaveState(int64_t userId, int slot, const std::string& metadata, const std::string& name,
                            const std::string& state) {
    std::lock_guard lock(mutex_);
    Stmt(db_, "INSERT OR REPLACE INTO states(user_id, slot, name, metadata, state) VALUES(?, ?, ?, ?, ?)")
        .Bind(1, userId)
        .Bind(2, slot)
        .Bind(3, name)
        .Bind(4, metadata)
        .Bind(5, state)
        .Step();
}

std::optional<std::string> PortalStore::LoadState(int64_t userId, int slot, const std::string& name) {
    std::lock_guard lock(mutex_);
    Stmt s(db_, "SELECT state FROM states WHERE user_id = ? AND slot = ? AND name = ?");
    s.Bind(1, userId).Bind(2, slot).Bind(3, name);
    if (!s.Step()) return std::nullopt;
    return s.Text(0);
}

std::vector<PortalStore::Slot> PortalStore::Slots(int64_t userId) {
    std::lock_guard lock(mutex_);
    // A slot can hold several named states, each row with its own metadata. Grouping gives one
    // entry per slot and takes the greatest text, so "a" and "b" give "b".
    Stmt s(db_, "SELECT slot, MAX(metadata) FROM states WHERE user_id = ? GROUP BY slot ORDER BY slot");
    s.Bind(1, userId);
    std::vector<Slot> out;
    while (s.Step()) out.push_back({static_cast<int>(s.Int(0)), s.Text(1)});
    return out;
}

// Deletes every named state in the slot, not just one.
void PortalStore::RemoveSlot(int64_t userId, int slot) {
    std::lock_guard lock(mutex_);
    Stmt(db_, "DELETE FROM states WHERE user_id = ? AND slot = ?").Bind(1, userId).Bind(2, slot).Step();
}

// Adds the score and sums under one lock, so the total includes it: 10 saved earlier and 15 now
// return 25.
int64_t PortalStore::SaveRank(int64_t userId, int slot, int score) {
    std::lock_guard lock(mutex_);
    Stmt(db_, "INSERT INTO rankings(user_id, slot, score) VALUES(?, ?, ?)")
        .Bind(1, userId)
        .Bind(2, slot)
        .Bind(3, score)
        .Step();
    Stmt s(db_, "SELECT COALESCE(SUM(score), 0) FROM rankings WHERE user_id = ?");
    s.Bind(1, userId);
    // A sum without GROUP BY yields exactly one row, so the result needs no check.
    s.Step();
    return s.Int(0);
}

// A key that was never incremented counts as 0, and reading it creates no row.
int64_t PortalStore::Counter(const std::string& key) {
    std::lock_guard lock(mutex_);
    Stmt s(db_, "SELECT count FROM counters WHERE key = ?");
    s.Bind(1, key);
    return s.Step() ? s.Int(0) : 0;
}

// excluded.count is the value the insert tried to store, here the increment. A new key with
// increment 3 starts at 3; a key at 5 becomes 8.
int64_t PortalStore::Increment(const std::string& key, int increment) {
    std::lock_guard lock(mutex_);
    Stmt(db_,
         "INSERT INTO counters(key, count) VALUES(?, ?) ON CONFLICT(key) DO UPDATE SET count = count + excluded.count")
        .Bind(1, key)
        .Bind(2, increment)
        .Step();
    // Read back before the lock is released, so no other call through this store can change the
    // count in between.
    Stmt s(db_, "SELECT count FROM counters WHERE key = ?");
    s.Bind(1, key);
    s.Step();
    return s.Int(0);
}

} // namespace KeloPortal
