#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/InputField.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Text.h"
#include <functional>

namespace Orbelin::Options {

class Services;

/// The options menu's user panel: the login form (user, masked password, login button) and the
/// signed-in view (the user's name, a logout button shown only on the web).
class User : public Engine::Behaviour {
public:
    void Reflect(Engine::Archive& ar) override;
    void OnCreate() override;
    void OnFrame() override;

    /// Selects the user-name field and starts typing in it.
    void SetFocus();
    /// Empty fields turn their placeholder red; true when both hold text.
    bool FormIsValid();
    void LoginClicked();
    void LogoutClicked();
    void UserSignedIn(bool status);
    void UserSignedOut(bool status);

    void SetServices(Services* services) { services_ = services; }

    Engine::Handle<Engine::InputField> inputUser, inputPassword;
    Engine::Handle<Engine::Text> placeholderUser, placeholderPassword, textUser;
    Engine::Handle<Engine::Button> buttonLogin, buttonLogout;
    Engine::Handle<Engine::RectTransform> panelForm, panelSigned;
    bool web = false;

    static constexpr Engine::Color kRed{0.85f, 0.15f, 0.12f, 1};

private:
    void SetFormInteractable(bool on);
    Services* services_ = nullptr;
    const Engine::Selectable* lastSelected_ = nullptr;
    Engine::Color userText_ = Engine::Color::Black(), passwordText_ = Engine::Color::Black();
    Engine::Color userHint_ = Engine::Color::Black(), passwordHint_ = Engine::Color::Black();
};

} // namespace Orbelin::Options
