/*
 * Checks where a user name and a password end up: LocalStorage keeps the name in the
 * PreferenceStore file and the password in SecureStore, and a plain-text password found in the
 * preference folder is moved there or dropped. Tests act through LocalStorage or write to the
 * stores and files directly, then read the raw files to see what is really on disk. Both stores
 * hold static state, so the fixture resets them around each test, and Restart does the same in the
 * middle of one.
 */
#include "Engine/Platform/PreferenceStore.h"
#include "Orbelin/Data/LocalStorage.h"
#include "Orbelin/Data/SecureStore.h"
#include "core/TestSupport.h"
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <sstream>

using Orbelin::Data::LocalStorage;
using Orbelin::Data::SecureStore;
using Orbelin::Network::Data::Credentials;

namespace {

class CredentialStore : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = assets_.Path("prefs");
        Engine::PreferenceStore::ResetForTests();
        SecureStore::SetBackend(nullptr);
        Engine::PreferenceStore::Open(dir_);
    }
    void TearDown() override {
        SecureStore::SetBackend(nullptr);
        Engine::PreferenceStore::ResetForTests();
    }
    std::string PrefsOnDisk() const {
        // Reads the file itself, not the store's memory. A missing file gives an empty text, in
        // which no password would be found either.
        std::ifstream in(std::filesystem::path(dir_) / "prefs.json", std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    /// Whether any file the store keeps (the file, its backup, a kept unreadable copy) holds text.
    bool AnyStoreFileHolds(const std::string& text) const {
        for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
            std::ifstream in(entry.path(), std::ios::binary);
            std::stringstream s;
            s << in.rdbuf();
            // A plain byte search: text that JSON would escape, such as a quote inside a password,
            // would not be found in its raw form.
            if (s.str().find(text) != std::string::npos) return true;
        }
        return false;
    }
    /// A new run of the game: the preference file is read again, the run-only secrets are gone.
    void Restart() {
        Engine::PreferenceStore::ResetForTests();
        // The backend is reset before Open because opening the store can itself move a legacy
        // password into SecureStore; a reset afterwards would throw that secret away.
        SecureStore::SetBackend(nullptr);
        Engine::PreferenceStore::Open(dir_);
    }
    TestSupport::TempAssets assets_;
    std::string dir_;
};

} // namespace

TEST_F(CredentialStore, PasswordStaysOutOfThePreferenceFile) {
    LocalStorage::SaveCredentials(Credentials("mia", "hunter2!"));
    Credentials c = LocalStorage::LoadCredentials();
    EXPECT_EQ(c.user, "mia");
    EXPECT_EQ(c.password, "hunter2!");
    std::string disk = PrefsOnDisk();
    // Finding the name proves that the file was written and read; without it the password check
    // below would also pass on an empty text.
    EXPECT_NE(disk.find("mia"), std::string::npos);
    EXPECT_EQ(disk.find("hunter2!"), std::string::npos);
    EXPECT_FALSE(Engine::PreferenceStore::HasKey("password"));

    // No keyring in this build: the password lasts for the run only, the name stays.
    EXPECT_FALSE(SecureStore::Persistent());
    Restart();
    c = LocalStorage::LoadCredentials();
    EXPECT_EQ(c.user, "mia");
    EXPECT_EQ(c.password, "");
}

TEST_F(CredentialStore, LegacyPasswordIsMovedOnceAndDeleted) {
    // Written past LocalStorage to set up a plain-text password; the load below does the move.
    Engine::PreferenceStore::SetString("user", "tom");
    Engine::PreferenceStore::SetString("password", "old-secret");
    Credentials c = LocalStorage::LoadCredentials();
    EXPECT_EQ(c.user, "tom");
    EXPECT_EQ(c.password, "old-secret");
    EXPECT_FALSE(Engine::PreferenceStore::HasKey("password"));
    EXPECT_EQ(PrefsOnDisk().find("old-secret"), std::string::npos);
    EXPECT_FALSE(AnyStoreFileHolds("old-secret")) << "the backup copy must not keep the moved password";
    EXPECT_EQ(SecureStore::Get(LocalStorage::PasswordSecret).value_or(""), "old-secret");
    // The preference key is gone by now, so this second load can only be answered from the secret.
    EXPECT_EQ(LocalStorage::LoadCredentials().password, "old-secret");

    // A stale copy beside a newer secret is dropped, not read.
    Engine::PreferenceStore::SetString("password", "stale");
    EXPECT_EQ(LocalStorage::LoadCredentials().password, "old-secret");
    EXPECT_FALSE(Engine::PreferenceStore::HasKey("password"));
    EXPECT_FALSE(AnyStoreFileHolds("stale"));
}

TEST_F(CredentialStore, AnUnreadableStoreKeptAsideLosesALegacyPasswordToo) {
    // The order counts: password and name go in first, so that the third write leaves both in the
    // backup from which Restart recovers.
    Engine::PreferenceStore::SetString("password", "in-the-backup");
    Engine::PreferenceStore::SetString("user", "tom");
    Engine::PreferenceStore::SetString("saved_state", "{}"); // the backup now holds both keys above
    {
        // The text stops after a comma and never closes its brace, so it cannot be parsed. The
        // inner block closes the stream, which puts the text on disk before Restart reads it.
        std::ofstream broken(std::filesystem::path(dir_) / "prefs.json", std::ios::binary | std::ios::trunc);
        broken << "{\"password\": \"in-the-broken-file\", ";
    }
    Restart(); // reads the backup and keeps the unreadable file aside
    Credentials c = LocalStorage::LoadCredentials();
    EXPECT_EQ(c.password, "in-the-backup");
    EXPECT_FALSE(AnyStoreFileHolds("in-the-backup"));
    EXPECT_FALSE(AnyStoreFileHolds("in-the-broken-file"));
    // The second restart shows that the recovered name was written back to disk and not just held
    // in memory.
    Restart();
    EXPECT_EQ(Engine::PreferenceStore::GetString("user"), "tom") << "the rest of the store survives";
}

TEST_F(CredentialStore, ResetClearsNameAndPasswordEverywhere) {
    LocalStorage::SaveCredentials(Credentials("mia", "pw"));
    // Both places hold a password now. If the reset missed this key, the next load would take it
    // for a legacy password and bring it back.
    Engine::PreferenceStore::SetString("password", "legacy");
    Engine::PreferenceStore::SetString("saved_state", "{}");
    LocalStorage::ResetCredentials();
    Credentials c = LocalStorage::LoadCredentials();
    EXPECT_EQ(c.user, "");
    EXPECT_EQ(c.password, "");
    EXPECT_FALSE(SecureStore::Get(LocalStorage::PasswordSecret).has_value());
    EXPECT_EQ(Engine::PreferenceStore::GetString("saved_state"), "{}");
    Restart();
    // The default "x" tells the two cases apart: an empty result means the name is stored as empty
    // text, while a missing key would give "x".
    EXPECT_EQ(Engine::PreferenceStore::GetString("user", "x"), "");
    EXPECT_FALSE(Engine::PreferenceStore::HasKey("password"));
}

TEST_F(CredentialStore, AKeyringBackendKeepsThePasswordAcrossRuns) {
    // Holds just a pointer to the map, so the entries outlive each Keyring as a system keyring
    // outlives a run. The last Keyring is destroyed in TearDown, after the map is gone, so its
    // destructor must not touch vault.
    struct Keyring : SecureStore::Backend {
        std::map<std::string, std::string>* vault;
        explicit Keyring(std::map<std::string, std::string>* v) : vault(v) {}
        std::optional<std::string> Get(const std::string& k) override {
            auto it = vault->find(k);
            return it == vault->end() ? std::nullopt : std::optional<std::string>(it->second);
        }
        void Set(const std::string& k, const std::string& v) override { (*vault)[k] = v; }
        void Delete(const std::string& k) override { vault->erase(k); }
        bool Persistent() const override { return true; }
    };
    std::map<std::string, std::string> vault;
    SecureStore::SetBackend(std::make_unique<Keyring>(&vault));
    LocalStorage::SaveCredentials(Credentials("mia", "pw"));
    // Restart would leave SecureStore without a keyring, so the steps are done by hand and a
    // second Keyring over the same map is installed.
    Engine::PreferenceStore::ResetForTests();
    Engine::PreferenceStore::Open(dir_);
    SecureStore::SetBackend(std::make_unique<Keyring>(&vault));
    EXPECT_EQ(LocalStorage::LoadCredentials().password, "pw");
    // The quotes are part of the search, so that the letters pw inside some longer word do not
    // count.
    EXPECT_EQ(PrefsOnDisk().find("\"pw\""), std::string::npos);
}

// An older version's plain-text password leaves every copy of the preference file as soon as the
// store opens, with no portal login ever asking for the credentials.
TEST_F(CredentialStore, ALegacyPasswordLeavesEveryCopyWhenTheStoreOpens) {
    namespace fs = std::filesystem;
    fs::path dir(dir_);
    // The temporary stream closes at the end of the statement, so each file is complete before the
    // store opens.
    auto write = [&](const char* name, const std::string& text) { std::ofstream(dir / name, std::ios::trunc) << text; };
    // Each copy carries a different password, which shows both which copy was cleaned and which
    // one was kept as the secret: the main file wins over the backup.
    write("prefs.json", R"({"user":"tom","password":"in-the-file","saved_state":"{}"})");
    write("prefs.json.bak", R"({"user":"tom","password":"in-the-backup"})");
    write("prefs.json.corrupt", R"({"password": "in-a-kept-copy", )");
    Restart();
    EXPECT_FALSE(AnyStoreFileHolds("in-the-file"));
    EXPECT_FALSE(AnyStoreFileHolds("in-the-backup"));
    EXPECT_FALSE(AnyStoreFileHolds("in-a-kept-copy"));
    EXPECT_FALSE(AnyStoreFileHolds("\"password\""));
    EXPECT_EQ(SecureStore::Get(LocalStorage::PasswordSecret).value_or(""), "in-the-file");
    EXPECT_EQ(Engine::PreferenceStore::GetString("user"), "tom");
    EXPECT_EQ(Engine::PreferenceStore::GetString("saved_state"), "{}");

    // Only a stale copy left (the backup): dropped, and the secret already stored is kept.
    write("prefs.json.bak", R"({"password":"stale"})");
    // Restart is avoided here because it would also drop the run-only secret, which has to be
    // present to win over the stale copy.
    Engine::PreferenceStore::ResetForTests();
    Engine::PreferenceStore::Open(dir_);
    EXPECT_FALSE(AnyStoreFileHolds("stale"));
    EXPECT_EQ(SecureStore::Get(LocalStorage::PasswordSecret).value_or(""), "in-the-file");
}
