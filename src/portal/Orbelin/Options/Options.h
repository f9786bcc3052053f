#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/RectTransform.h"
#include "Orbelin/Options/Services.h"
#include "Orbelin/Options/User.h"
#include <memory>
#include <vector>

namespace Orbelin::Options {

/// The options overlay: an opener button, a menu with "user" and "sound", the user panel with the
/// login and the sound panel. One instance survives every scene load; Tab and Shift+Tab move the
/// selection, and a text field reached that way starts taking typing at once.
class Options : public Engine::Behaviour {
public:
    enum class State { Closed = 0, Menu = 1, User = 2, Sound = 3 };

    void Reflect(Engine::Archive& ar) override;
    void OnCreate() override;
    void OnDestroy() override;
    void OnFrame() override;

    static Options* Instance() { return instance_.Get(); }

    void OpenerClicked();
    void ShowUser();
    void ShowSound();
    State CurrentState() const { return state_; }
    /// The selectables Tab moves through in the current state, in order.
    std::vector<Engine::Selectable*> NavigationOrder() const;
    void Navigate(bool backwards);

    void Ready();
    void UserSigned(bool state);
    Services* GetServices() const { return services_.get(); }

    Engine::Handle<Engine::Button> buttonOpener, buttonUser, buttonSound;
    Engine::Handle<Engine::RectTransform> panelMenu, panelSound;
    Engine::Handle<User> user;
    bool web = false;

private:
    void Apply(State s);
    static inline Engine::Handle<Options> instance_;
    State state_ = State::Closed;
    std::unique_ptr<Services> services_;
};

} // namespace Orbelin::Options
