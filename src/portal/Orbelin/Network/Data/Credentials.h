#pragma once
#include <string>
#include <utility>

namespace Orbelin::Network::Data {

/// A portal user's login. The password never goes to the log or the preference file.
struct Credentials {
    std::string user;
    std::string password;
    Credentials() = default;
    Credentials(std::string user_, std::string password_) : user(std::move(user_)), password(std::move(password_)) {}
};

} // namespace Orbelin::Network::Data
