#pragma once
#include "Engine/Input/InputAction.h"
#include "Engine/Input/InputActionAsset.h"
#include "Engine/Input/InputActionMap.h"
#include <memory>
#include <string>
#include <vector>

namespace Input {

/// The game's two action maps ("Gameplay", "LevelSelection"), each with one pass-through "Movement"
/// action, built from the definition text in assets/input/PlayerControls.json. Every instance owns
/// an independent copy with its own enabled state and receivers.
class PlayerControls {
public:
    using CallbackContext = Engine::InputActionContext;

    struct IGameplayActions {
        virtual ~IGameplayActions() = default;
        virtual void OnMovement(const CallbackContext& context) = 0;
    };
    struct ILevelSelectionActions {
        virtual ~ILevelSelectionActions() = default;
        virtual void OnMovement(const CallbackContext& context) = 0;
    };

    struct GameplayActions {
        PlayerControls* m_Wrapper;
        Engine::InputAction* Movement() const { return m_Wrapper->m_Gameplay_Movement; }
        Engine::InputActionMap* Get() const { return m_Wrapper->m_Gameplay; }
        operator Engine::InputActionMap*() const { return Get(); }
        void Enable() const { Get()->Enable(); }
        void Disable() const { Get()->Disable(); }
        bool enabled() const { return Get()->Enabled(); }
        void SetCallbacks(IGameplayActions* instance) const;
    };
    struct LevelSelectionActions {
        PlayerControls* m_Wrapper;
        Engine::InputAction* Movement() const { return m_Wrapper->m_LevelSelection_Movement; }
        Engine::InputActionMap* Get() const { return m_Wrapper->m_LevelSelection; }
        operator Engine::InputActionMap*() const { return Get(); }
        void Enable() const { Get()->Enable(); }
        void Disable() const { Get()->Disable(); }
        bool enabled() const { return Get()->Enabled(); }
        void SetCallbacks(ILevelSelectionActions* instance) const;
    };

    /// Throws std::runtime_error when the definition or one of its maps or actions is missing.
    PlayerControls();
    ~PlayerControls();
    PlayerControls(const PlayerControls&) = delete;
    PlayerControls& operator=(const PlayerControls&) = delete;

    /// The definition text every instance is built from.
    static const std::string& DefinitionText();

    Engine::InputActionAsset* asset() const { return asset_.get(); }
    GameplayActions Gameplay() { return GameplayActions{this}; }
    LevelSelectionActions LevelSelection() { return LevelSelectionActions{this}; }

    // The package's action-collection surface, delegated to the definition. The engine has no
    // binding masks, device filters or control schemes, so those read empty.
    const std::string& bindingMask() const { return bindingMask_; }
    void setBindingMask(std::string mask) { bindingMask_ = std::move(mask); }
    const std::vector<std::string>& devices() const { return devices_; }
    void setDevices(std::vector<std::string> d) { devices_ = std::move(d); }
    const std::vector<std::string>& controlSchemes() const { return controlSchemes_; }
    bool Contains(const Engine::InputAction* action) const { return asset_ && asset_->Contains(action); }
    void Enable() { asset_->Enable(); }
    void Disable() { asset_->Disable(); }
    std::vector<Engine::InputAction*> Actions() const { return asset_->AllActions(); }
    void Dispose() { asset_.reset(); }

    Engine::InputActionMap* m_Gameplay = nullptr;
    IGameplayActions* m_GameplayActionsCallbackInterface = nullptr;
    Engine::InputAction* m_Gameplay_Movement = nullptr;
    Engine::InputActionMap* m_LevelSelection = nullptr;
    ILevelSelectionActions* m_LevelSelectionActionsCallbackInterface = nullptr;
    Engine::InputAction* m_LevelSelection_Movement = nullptr;

private:
    std::unique_ptr<Engine::InputActionAsset> asset_;
    std::string bindingMask_;
    std::vector<std::string> devices_, controlSchemes_;
};

} // namespace Input
