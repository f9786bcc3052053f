#include "Orbelin/Data/LocalStorage.h"
#include "Engine/Platform/PreferenceStore.h"
#include "Orbelin/Data/SecureStore.h"

namespace Orbelin::Data {

using Engine::PreferenceStore;

namespace {
// Registered before main: the store's first Open, whoever makes it, already moves a password an
// older version left in the preference file, so it never waits for a portal login to be purged.
[[maybe_unused]] const bool legacyPasswordMigrated =
    (PreferenceStore::MoveToSecureStorageOnOpen(LocalStorage::LegacyPasswordKey, LocalStorage::PasswordSecret), true);
} // namespace

void LocalStorage::SaveCredentials(const Network::Data::Credentials& credentials) {
    PreferenceStore::SetString(UserKey, credentials.user);
    SecureStore::Set(PasswordSecret, credentials.password);
    PreferenceStore::Save();
}

Network::Data::Credentials LocalStorage::LoadCredentials() {
    Network::Data::Credentials c;
    c.user = PreferenceStore::GetString(UserKey, "");
    if (auto secret = SecureStore::Get(PasswordSecret)) {
        c.password = *secret;
    } else if (PreferenceStore::HasKey(LegacyPasswordKey)) {
        c.password = PreferenceStore::GetString(LegacyPasswordKey, "");
        SecureStore::Set(PasswordSecret, c.password);
    }
    // A password never stays in the preference file, whichever copy was read.
    if (PreferenceStore::HasKey(LegacyPasswordKey)) PreferenceStore::PurgeKey(LegacyPasswordKey);
    return c;
}

void LocalStorage::ResetCredentials() {
    PreferenceStore::SetString(UserKey, "");
    SecureStore::Delete(PasswordSecret);
    if (PreferenceStore::HasKey(LegacyPasswordKey)) PreferenceStore::PurgeKey(LegacyPasswordKey);
    PreferenceStore::Save();
}

} // namespace Orbelin::Data
