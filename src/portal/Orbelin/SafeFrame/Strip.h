#pragma once
#include "Engine/Core/Color.h"
#include "Engine/Core/Component.h"
#include "Engine/Reflection/Archive.h"

namespace Orbelin::SafeFrame {

/// One of the four bars that cover the view outside the safe frame.
class Strip : public Engine::Behaviour {
public:
    enum class Location : int { Top = 0, Bottom = 1, Left = 2, Right = 3 };
    void Reflect(Engine::Archive& ar) override { ar("location", location); }
    void SetColor(Engine::Color c);
    void SetVisible(bool visible);

    Location location = Location::Top;
};

} // namespace Orbelin::SafeFrame
