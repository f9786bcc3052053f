/*
 * Declares the badge component, which keeps the last count and level it was given so that an
 * update touches the image only on a difference.
 */
#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Reflection/Archive.h"
#include "Engine/Render/Sprite.h"
#include "Engine/UI/Image.h"
#include "Game/Dashboard/Dashboard.h"

/// The leaf badge: its look follows the progress level and it pulses on every new count.
class DashboardIndicator : public Engine::Behaviour {
public:
    void Reflect(Engine::Archive& ar) override;

    void UpdateVisual(int collected, Dashboard::ProgressLevel progressLevel);
    // Restarts the pulse whatever the count, and does nothing without an image.
    void AlertVisual();
    Dashboard::ProgressLevel ShownLevel() const { return shownLevel; }
    int LastUpdatedCount() const { return lastUpdatedCount; }

    Engine::Handle<Engine::Image> leafVisual;
    Engine::AssetRef<Engine::Sprite> leafBadgeA;
    Engine::AssetRef<Engine::Sprite> leafBadgeB;
    Engine::AssetRef<Engine::Sprite> leafBadgeC;

private:
    // Starting at 0 means a first update with nothing collected does not pulse.
    int lastUpdatedCount = 0;
    Dashboard::ProgressLevel shownLevel = Dashboard::ProgressLevel::Unset;
};
