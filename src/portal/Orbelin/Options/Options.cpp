/*
 * Runs the options overlay as a small state machine in which the state decides both the visible
 * panel and the controls Tab can reach. Button clicks go through Apply, which keeps state_ and the
 * panels in step. OnCreate claims the single instance, wires the buttons and builds the Services
 * object that performs the login; its result returns through UserSigned to the user panel. Without
 * a TokenService the setup stops early, and GetServices returns null.
 */
#include "Orbelin/Options/Options.h"
#include "Engine/Core/Format.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/World.h"
#include "Engine/Input/Keyboard.h"
#include "Engine/Reflection/TypeRegistry.h"
#include "Engine/UI/EventSystem.h"
#include "Engine/UI/InputField.h"
#include "Orbelin/Network/RestAPI.h"

KELO_REGISTER_TYPE_AS(Orbelin::Options::Options, "Options")
    .Op("OpenerClicked", &Orbelin::Options::Options::OpenerClicked)
    .Op("ShowUser", &Orbelin::Options::Options::ShowUser)
    .Op("ShowSound", &Orbelin::Options::Options::ShowSound);

namespace Orbelin::Options {

void Options::Reflect(Engine::Archive& ar) {
    // The web flag is not among the archived fields. It has to be set before OnCreate, which hands
    // it to Services once.
    ar("buttonOpener", buttonOpener);
    ar("buttonUser", buttonUser);
    ar("buttonSound", buttonSound);
    ar("panelMenu", panelMenu);
    ar("panelSound", panelSound);
    ar("user", user);
}

void Options::OnCreate() {
    // A second overlay, for example from a scene loaded again, removes itself here before it wires
    // buttons or starts another login.
    if (instance_ && instance_.Get() != this) {
        gameObject().world().Destroy(&gameObject());
        return;
    }
    instance_.Reset(this);
    gameObject().world().DontDestroyOnLoad(&gameObject());
    // Without a portal client there is nothing to log in to: the overlay stays hidden.
    if (!Network::RestAPI::TokenService) {
        gameObject().SetActive(false);
        return;
    }
    if (buttonOpener) buttonOpener->onClick.AddListener(this, "opener", [this] { OpenerClicked(); });
    if (buttonUser) buttonUser->onClick.AddListener(this, "user", [this] { ShowUser(); });
    if (buttonSound) buttonSound->onClick.AddListener(this, "sound", [this] { ShowSound(); });
    // The panels are put in order before Services exists, because its constructor can call Ready()
    // at once, as it does in web mode. At that moment services_ is still empty, so Ready() must
    // not use it.
    Apply(State::Closed);
    services_ =
        std::make_unique<Services>(Services::Listener{[this] { Ready(); }, [this](bool s) { UserSigned(s); }}, web);
    // The panel gets a plain pointer; this object keeps the ownership through services_.
    if (user) user->SetServices(services_.get());
}

void Options::OnDestroy() {
    // A duplicate that destroyed itself in OnCreate also ends up here and must not clear the
    // handle of the real instance.
    if (instance_.Get() == this) instance_.Reset();
}

// Shows at most one panel: Closed matches none of the three comparisons and hides them all. Any of
// the handles may be empty.
void Options::Apply(State s) {
    state_ = s;
    if (panelMenu) panelMenu->gameObject().SetActive(s == State::Menu);
    if (user) user->gameObject().SetActive(s == State::User);
    if (panelSound) panelSound->gameObject().SetActive(s == State::Sound);
}

void Options::OpenerClicked() {
    // The opener toggles the menu and also serves as the way back: Closed goes to Menu, Menu to
    // Closed, and User or Sound to Menu.
    Apply(state_ == State::Closed ? State::Menu : state_ == State::Menu ? State::Closed : State::Menu);
}

void Options::ShowUser() {
    Apply(State::User);
    // Focus comes after Apply because the panel has to be active before one of its controls can
    // take it.
    if (user) user->SetFocus();
}

void Options::ShowSound() { Apply(State::Sound); }

std::vector<Engine::Selectable*> Options::NavigationOrder() const {
    std::vector<Engine::Selectable*> order;
    auto add = [&](Engine::Selectable* s) {
        if (s && s->IsInteractable()) order.push_back(s);
    };
    // The opener leads in every state, and in Closed and Sound it is the only entry. The user
    // panel offers either the login form or the logout button, depending on which one is showing.
    add(buttonOpener.Get());
    if (state_ == State::Menu) {
        add(buttonUser.Get());
        add(buttonSound.Get());
    } else if (state_ == State::User && user) {
        if (user->panelForm && user->panelForm->gameObject().ActiveSelf()) {
            add(user->inputUser.Get());
            add(user->inputPassword.Get());
            add(user->buttonLogin.Get());
        } else {
            add(user->buttonLogout.Get());
        }
    }
    return order;
}

void Options::Navigate(bool backwards) {
    auto order = NavigationOrder();
    auto* es = Engine::EventSystem::Current();
    if (order.empty() || !es) return;
    Engine::Selectable* now = es->CurrentSelected();
    int n = static_cast<int>(order.size());
    int at = -1;
    for (int i = 0; i < n; ++i)
        if (order[i] == now) at = i;
    // Going back adds n - 1 instead of subtracting 1, so the remainder never turns negative. With
    // four entries, backwards from 0 gives (0 + 3) % 4 = 3 and forwards from 3 gives (3 + 1) % 4 =
    // 0. If the selected control is not in the list, Tab starts at the first entry and Shift+Tab
    // at the last.
    int next = at < 0 ? (backwards ? n - 1 : 0) : (at + (backwards ? n - 1 : 1)) % n;
    order[next]->Select();
    // A text field reached by Tab takes typing at once, as if it had been clicked.
    if (auto* field = dynamic_cast<Engine::InputField*>(order[next])) field->ActivateInputField();
}

void Options::OnFrame() {
    if (Engine::Keyboard::GetKeyDown("tab")) Navigate(Engine::Keyboard::GetKey("left shift"));
}

void Options::Ready() { Engine::Log::Info("Options ready"); }

void Options::UserSigned(bool state) {
    Engine::Log::Info(Engine::Format("User signed: {0}", state ? "True" : "False"));
    if (user) user->UserSignedIn(state);
}

} // namespace Orbelin::Options
