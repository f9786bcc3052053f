/*
 * Declares a behaviour that switches a renderer off at a chosen moment.
 */
#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Core/Vec2.h"
#include "Engine/Core/Vec3.h"
#include "Engine/Reflection/Archive.h"

namespace ZelmLib::Motion {

class HideRenderer : public Engine::Behaviour {
public:
    void Reflect(Engine::Archive& ar) override;
    // None leaves the renderer alone until Hide is called; the other values name the callback that
    // hides it.
    enum class Method { None = 0, OnCreation = 1, OnFirstFrame = 2 };
    void OnCreate() override;
    void OnFirstFrame() override;
    void Hide();

    Method hideOnMethod = Method::OnCreation;
};

} // namespace ZelmLib::Motion
