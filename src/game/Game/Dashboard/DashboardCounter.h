#pragma once
#include "Engine/Core/Color.h"
#include "Engine/Core/Component.h"
#include "Engine/Reflection/Archive.h"
#include "Engine/UI/Text.h"
#include "Game/Dashboard/Dashboard.h"

/// "collected / total", coloured by the progress level.
class DashboardCounter : public Engine::Behaviour {
public:
    void Reflect(Engine::Archive& ar) override;

    void UpdateValue(int collected, int total, Dashboard::ProgressLevel progressLevel);
    /// Kept for the authored callbacks; the counter has no highlight of its own.
    void HighlightCollectedLeavesCountUpdate() {}
    Dashboard::ProgressLevel ShownLevel() const { return shownLevel; }

    Engine::Handle<Engine::Text> text;
    std::string collectedAndTotalFormat = "{0} / {1}";
    Engine::Color colorA = Engine::Color::White();
    Engine::Color colorB = Engine::Color::White();
    Engine::Color colorC = Engine::Color::White();

private:
    Dashboard::ProgressLevel shownLevel = Dashboard::ProgressLevel::Unset;
};
