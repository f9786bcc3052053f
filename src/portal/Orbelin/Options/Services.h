#pragma once
#include "Orbelin/Network/Data/Credentials.h"
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace Orbelin::Options {

/// The portal login flows behind the options menu's user panel: the web build (the page holds
/// the token), a device that remembers a switch-user token (automatic login) and the login form.
/// Each step registers its one-shot handler and then calls; a step that cannot be sent takes its
/// failure branch at once, so the form never waits for an answer that will not come.
class Services {
public:
    enum class Scenario { Web = 0, MobileAuto = 1, MobileForm = 2 };
    /// What the menu hears: the menu is ready, and the outcome of a login.
    struct Listener {
        std::function<void()> ready;
        std::function<void(bool)> userSigned;
    };
    static constexpr const char* keyUserSwitchToken = "UserSwitchToken";

    Services(Listener listener, bool web);
    ~Services();
    Services(const Services&) = delete;
    Services& operator=(const Services&) = delete;

    /// A typed login. False when it is ignored (the automatic login is still running).
    bool SignInUser(const Network::Data::Credentials& credentials);
    /// Forgets the user on this device: the login state, the token and the remembered switch token.
    void LogOut();

    Scenario scenario() const { return scenario_; }
    bool AutoRunning() const { return autoRunning_; }

    static std::optional<std::string> StoredSwitchUserToken();
    static void DeleteLocalSwitchUserToken();

private:
    void AutoCreateToken();
    void AutoUpdate();
    void AutoApply();
    void AutoConfig();
    void FormCreateToken();
    void FormLogin();
    void FormSwitchToken();
    void FormConfig();
    void Signed(bool state);
    void AutoEnded(bool success);

    Listener listener_;
    Scenario scenario_ = Scenario::MobileForm;
    bool autoRunning_ = false;
    Network::Data::Credentials credentials_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace Orbelin::Options
