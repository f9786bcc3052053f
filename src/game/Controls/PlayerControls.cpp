/*
 * Builds an action asset from the JSON definition, looks up both maps and their Movement actions
 * once, and routes each map's movement to a single receiver. SetCallbacks goes through Rebind,
 * which attaches the receiver to all three phases of the action. The map and action pointers are
 * borrowed from asset_, so they are usable only while it exists.
 */
#include "Controls/PlayerControls.h"
#include "Engine/Assets/AssetDatabase.h"
#include "Engine/Assets/ReadWholeFile.h"
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace Input {

namespace {
constexpr const char* kDefinitionFile = "input/PlayerControls.json";
constexpr const char* kKey = "OnMovement";

// Detaches the old receiver with the same owner and key it was added under, so setting one twice
// does not call it twice. A null instance only detaches.
template <class Receiver> void Rebind(Engine::InputAction* action, Receiver*& current, Receiver* instance) {
    if (current) {
        action->started.RemoveListener(current, kKey);
        action->performed.RemoveListener(current, kKey);
        action->canceled.RemoveListener(current, kKey);
    }
    current = instance;
    if (!instance) return;
    // Captures a bare pointer, so a receiver has to be detached with SetCallbacks(nullptr) before
    // it is destroyed.
    auto fn = [instance](const Engine::InputActionContext& c) { instance->OnMovement(c); };
    action->started.AddListener(instance, kKey, fn);
    action->performed.AddListener(instance, kKey, fn);
    action->canceled.AddListener(instance, kKey, fn);
}
} // namespace

const std::string& PlayerControls::DefinitionText() {
    // Read once per run: every level's character and the map selector build a copy from it.
    static const std::string text = [] {
        std::string file = Engine::AssetDatabase::Get().FindFile(kDefinitionFile);
        std::string text;
        Engine::ReadWholeFile(file, text);
        return text;
    }();
    return text;
}

PlayerControls::PlayerControls() {
    std::string error;
    asset_ = Engine::InputActionAsset::FromJson(DefinitionText(), error);
    // Throwing from here on leaks nothing: asset_ is a finished member and is freed although the
    // destructor does not run.
    if (!asset_) throw std::runtime_error(std::string(kDefinitionFile) + ": " + error);
    m_Gameplay = asset_->FindActionMap("Gameplay");
    if (!m_Gameplay) throw std::runtime_error("PlayerControls: no action map 'Gameplay'");
    m_Gameplay_Movement = m_Gameplay->FindAction("Movement");
    if (!m_Gameplay_Movement) throw std::runtime_error("PlayerControls: no action 'Gameplay/Movement'");
    m_LevelSelection = asset_->FindActionMap("LevelSelection");
    if (!m_LevelSelection) throw std::runtime_error("PlayerControls: no action map 'LevelSelection'");
    m_LevelSelection_Movement = m_LevelSelection->FindAction("Movement");
    if (!m_LevelSelection_Movement) throw std::runtime_error("PlayerControls: no action 'LevelSelection/Movement'");
}

PlayerControls::~PlayerControls() = default;

void PlayerControls::GameplayActions::SetCallbacks(IGameplayActions* instance) const {
    Rebind(m_Wrapper->m_Gameplay_Movement, m_Wrapper->m_GameplayActionsCallbackInterface, instance);
}

void PlayerControls::LevelSelectionActions::SetCallbacks(ILevelSelectionActions* instance) const {
    Rebind(m_Wrapper->m_LevelSelection_Movement, m_Wrapper->m_LevelSelectionActionsCallbackInterface, instance);
}

} // namespace Input
