#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Reflection/Archive.h"
#include "ZelmLib/Motion/Orientation.h"

class SelectorController;

/// The two tap zones beside Kelo: a tap walks him that way.
class SelectorPointerInput : public Engine::Behaviour {
public:
    void Reflect(Engine::Archive& ar) override;
    void ChildZoneTriggered(ZelmLib::Motion::Orientation orientation);

    Engine::Handle<SelectorController> parentSelectorController;
};
