#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Reflection/Archive.h"
#include "Engine/Render/SpriteRenderer.h"
#include "Orbelin/SafeFrame/SafeFrame.h"
#include <vector>

/// Switches the safe frame off on screens wider than the design ratio (when so set) and hides its
/// strips while the screen has the design ratio.
class SafeFrameHacks : public Engine::Behaviour {
public:
    static constexpr int revalidateEveryNthFrame = 15;

    void Reflect(Engine::Archive& ar) override { ar("deactivateOnWidescreenMobiles", deactivateOnWidescreenMobiles); }
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;
    /// The strip check done every 15th frame.
    void Revalidate();

    bool deactivateOnWidescreenMobiles = true;
    Engine::Handle<Orbelin::SafeFrame::SafeFrame> safeFrame;
    std::vector<Engine::Handle<Engine::SpriteRenderer>> strips;

private:
    bool Measure(float& r, float& a) const;
};
