/*
 * Runs a two-view login panel showing either the form or the signed-in user. LoginClicked checks
 * and locks the form, then hands the typed text to Services; UserSignedIn takes the outcome and
 * either swaps the views or unlocks the form and paints the typed text red. OnCreate must run
 * first, since it saves the colours that OnFrame gives back when a field is selected. Until
 * SetServices has supplied the services, no login is sent.
 */
#include "Orbelin/Options/User.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Reflection/TypeRegistry.h"
#include "Engine/UI/EventSystem.h"
#include "Orbelin/Network/RestAPI.h"
#include "Orbelin/Options/Services.h"

KELO_REGISTER_TYPE_AS(Orbelin::Options::User, "OptionsUser")
    .Op("LoginClicked", &Orbelin::Options::User::LoginClicked)
    .Op("LogoutClicked", &Orbelin::Options::User::LogoutClicked);

namespace Orbelin::Options {

namespace {
void Show(const Engine::Handle<Engine::RectTransform>& panel, bool on) {
    if (panel) panel->gameObject().SetActive(on);
}
Engine::Text* TextOf(const Engine::Handle<Engine::InputField>& f) { return f ? f->TextComponent() : nullptr; }
} // namespace

void User::Reflect(Engine::Archive& ar) {
    ar("inputUser", inputUser);
    ar("inputPassword", inputPassword);
    ar("placeholderUser", placeholderUser);
    ar("placeholderPassword", placeholderPassword);
    ar("textUser", textUser);
    ar("buttonLogin", buttonLogin);
    ar("buttonLogout", buttonLogout);
    ar("panelForm", panelForm);
    ar("panelSigned", panelSigned);
}

void User::OnCreate() {
    if (inputPassword) inputPassword->SetMasked(true); // never shown as typed, whatever the layout says
    // Saved before a failed check or login can paint kRed over them; read later, the red would
    // become the colour OnFrame restores.
    if (auto* t = TextOf(inputUser)) userText_ = t->Color();
    if (auto* t = TextOf(inputPassword)) passwordText_ = t->Color();
    if (placeholderUser) userHint_ = placeholderUser->Color();
    if (placeholderPassword) passwordHint_ = placeholderPassword->Color();
    if (buttonLogin) buttonLogin->onClick.AddListener(this, "login", [this] { LoginClicked(); });
    if (buttonLogout) buttonLogout->onClick.AddListener(this, "logout", [this] { LogoutClicked(); });
    if (buttonLogout) {
        buttonLogout->gameObject().SetActive(web);
        buttonLogout->SetInteractable(web);
    }
    Show(panelForm, true);
    Show(panelSigned, false);
}

void User::OnFrame() {
    // Selecting a field gives back its colours.
    auto* es = Engine::EventSystem::Current();
    Engine::Selectable* now = es ? es->CurrentSelected() : nullptr;
    // Acts on a change of selection only, so red painted on a selected field stays until the
    // selection leaves and returns. lastSelected_ is compared, never dereferenced.
    if (now == lastSelected_) return;
    lastSelected_ = now;
    if (inputUser && now == inputUser.Get()) {
        if (auto* t = TextOf(inputUser)) t->SetColor(userText_);
        if (placeholderUser) placeholderUser->SetColor(userHint_);
    }
    if (inputPassword && now == inputPassword.Get()) {
        if (auto* t = TextOf(inputPassword)) t->SetColor(passwordText_);
        if (placeholderPassword) placeholderPassword->SetColor(passwordHint_);
    }
}

void User::SetFocus() {
    if (!inputUser) return;
    inputUser->Select();
    inputUser->ActivateInputField(); // typing starts in the field at once
}

// Tests both fields without an early return, so two empty ones turn red together. A missing field
// counts as empty, which lets LoginClicked dereference both handles after a true result.
bool User::FormIsValid() {
    bool ok = true;
    if (!inputUser || inputUser->GetText().empty()) {
        if (placeholderUser) placeholderUser->SetColor(kRed);
        ok = false;
    }
    if (!inputPassword || inputPassword->GetText().empty()) {
        if (placeholderPassword) placeholderPassword->SetColor(kRed);
        ok = false;
    }
    return ok;
}

void User::SetFormInteractable(bool on) {
    if (inputUser) inputUser->SetInteractable(on);
    if (inputPassword) inputPassword->SetInteractable(on);
    if (buttonLogin) buttonLogin->SetInteractable(on);
}

void User::LoginClicked() {
    if (!FormIsValid() || !services_) return;
    // While the remembered login is still running the click is ignored and the form stays.
    SetFormInteractable(false);
    // False means no login was started and no outcome will unlock the form, so it is unlocked
    // here. The lock comes before the call because a failure can arrive during it, and locking
    // afterwards would undo its unlock.
    if (!services_->SignInUser({inputUser->GetText(), inputPassword->GetText()})) SetFormInteractable(true);
}

void User::LogoutClicked() {
    if (services_) services_->LogOut();
    UserSignedOut(true);
}

void User::UserSignedIn(bool status) {
    if (status) {
        Show(panelForm, false);
        Show(panelSigned, true);
        if (buttonLogout) buttonLogout->SetInteractable(web);
        // The password does not linger in the hidden form. A form locked by LoginClicked stays
        // locked until UserSignedOut(true).
        if (inputUser) inputUser->SetText("");
        if (inputPassword) inputPassword->SetText("");
        const auto& c = Network::RestAPI::Credentials;
        if (textUser) textUser->SetText(c ? c->user : ""); // plain text, never markup
        return;
    }
    SetFormInteractable(true);
    if (auto* t = TextOf(inputUser)) t->SetColor(kRed);
    if (auto* t = TextOf(inputPassword)) t->SetColor(kRed);
    // Moves the selection off the fields, so picking one again is a change that OnFrame sees.
    if (buttonLogin) buttonLogin->Select();
}

void User::UserSignedOut(bool status) {
    if (status) {
        Show(panelSigned, false);
        Show(panelForm, true);
        SetFormInteractable(true);
        return;
    }
    if (buttonLogout) {
        buttonLogout->SetInteractable(true);
        buttonLogout->Select();
    }
}

} // namespace Orbelin::Options
