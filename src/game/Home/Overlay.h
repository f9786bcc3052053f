#pragma once
#include "Engine/Core/Color.h"
#include "Engine/Core/Component.h"
#include "Engine/Reflection/Archive.h"
#include "Engine/UI/Image.h"

namespace Home {

/// The dimming behind the reset dialog: fades in on Show, out on Hide.
class Overlay : public Engine::Behaviour {
public:
    void Reflect(Engine::Archive& ar) override;
    void OnCreate() override;
    void Show();
    void Hide();

    Engine::Handle<Engine::Image> overlay;
    Engine::Color initialOverlayColor{0, 0, 0, 0.5f};
};

} // namespace Home
