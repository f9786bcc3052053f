#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Reflection/Archive.h"
#include "Engine/UI/Image.h"
#include "Game/Dashboard/Dashboard.h"

/// The glow behind the leaf badge: none while the pit is closed, B once it is open, C when complete.
class DashboardGlow : public Engine::Behaviour {
public:
    void Reflect(Engine::Archive& ar) override;

    void UpdateVisual(Dashboard::ProgressLevel progressLevel);
    void AllGlowOff();
    void IntroduceGlowB();
    void IntroduceGlowC();
    Dashboard::ProgressLevel ShownLevel() const { return shownLevel; }

    Engine::Handle<Engine::Image> glowB;
    Engine::Handle<Engine::Image> glowC;

private:
    Dashboard::ProgressLevel shownLevel = Dashboard::ProgressLevel::Unset;
};
