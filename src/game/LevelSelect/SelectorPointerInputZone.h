#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Reflection/Archive.h"
#include "ZelmLib/Motion/Orientation.h"

class SelectorPointerInput;

/// One tap zone (it carries a collider): a press released on it counts.
class SelectorPointerInputZone : public Engine::Behaviour {
public:
    void Reflect(Engine::Archive& ar) override;
    void OnPointerClick(const Engine::PointerEventData& e) override;

    Engine::Handle<SelectorPointerInput> parentPointerInput;
    ZelmLib::Motion::Orientation orientation = ZelmLib::Motion::Orientation::Right;
};
