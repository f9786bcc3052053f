#pragma once
#include "Controls/VirtualGamepadButton.h"
#include "Engine/Core/Component.h"
#include "Engine/Core/Vec2.h"
#include "Engine/Input/Pointer.h"
#include "Engine/Physics2D/LayerMask.h"
#include "Engine/Physics2D/RaycastHit2D.h"
#include "Engine/Reflection/Archive.h"
#include "Engine/Render/Camera.h"
#include "Engine/Sequences/Sequence.h"
#include "Engine/Tween/AnimationCurve.h"
#include "ZelmLib/Core/EventSO.h"
#include <optional>
#include <vector>

namespace Input {

/// The on-screen pad of four buttons for touch screens (where it is drawn, the mouse acts as a finger).
class VirtualGamepad : public Engine::Behaviour {
public:
    VirtualGamepad();
    void Reflect(Engine::Archive& ar) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;

    /// No value while nothing touches the screen; (0, 0) for a touch off the buttons.
    std::optional<Engine::Vec2> GetCurrentControlVector() const;
    void Hide();
    bool Hidden() const { return hidden; }

    Engine::AssetRef<ZelmLib::Core::EventSO> dashboardBackButtonClicked;
    Engine::AssetRef<ZelmLib::Core::EventSO> androidBackButtonDown;
    Engine::AssetRef<ZelmLib::Core::EventSO> playerTriggeredExit;
    Engine::Handle<VirtualGamepadButton> leftButton, rightButton, upButton, downButton;
    Engine::Handle<Engine::Camera> raycastCamera;
    Engine::LayerMask raycastLayerMask;
    float raycastDistance = 100;
    float hideDuration = 0.25f;
    Engine::AnimationCurve hideProgression;
    float hideTargetScale = 0.9f;

private:
    Engine::Sequence HideSequence();
    void SetButtonsScale(float s);
    bool AnyTouch() const;
    /// Some button shows its art (the art is switched on by platform, for touch devices).
    bool Drawn() const;
    std::vector<Engine::PointerState> Touches() const;

    Engine::RaycastHit2D raycastHit;
    bool hidden = false;
};

} // namespace Input
