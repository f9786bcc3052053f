#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Reflection/Archive.h"
#include "Engine/Render/SpriteRenderer.h"
#include "ZelmLib/Motion/Rotate.h"
#include <functional>

/// A bubble's picture: turned and spun at random, faded in, hidden when it pops.
class BubbleVisual : public Engine::Behaviour {
public:
    void Reflect(Engine::Archive& ar) override;

    void Initialize();
    /// Hides the sprite and calls onComplete PopLinger seconds later (the pop's particles and sound
    /// play out meanwhile).
    void Pop(std::function<void()> onComplete);

    static constexpr float FadeInDuration = 0.15f;
    static constexpr float PopLinger = 0.5f;

    Engine::Handle<Engine::SpriteRenderer> visual;
    Engine::Handle<ZelmLib::Motion::Rotate> visualRotate;
};
