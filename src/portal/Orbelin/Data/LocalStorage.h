#pragma once
#include "Orbelin/Network/Data/Credentials.h"

namespace Orbelin::Data {

/// The portal login kept on the device: the user name in the preference store under "user", the
/// password only in the secure store. A password left in the preference file by older versions is
/// moved into the secure store when the preference store opens and purged from every copy of it.
class LocalStorage {
public:
    static constexpr const char* UserKey = "user";
    static constexpr const char* LegacyPasswordKey = "password";
    static constexpr const char* PasswordSecret = "Orbelin.password";

    static void SaveCredentials(const Network::Data::Credentials& credentials);
    static Network::Data::Credentials LoadCredentials();
    static void ResetCredentials();
};

} // namespace Orbelin::Data
