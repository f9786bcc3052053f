#pragma once
#include "Engine/Assets/DataAsset.h"
#include "Engine/Core/Handle.h"

class ImpulseSourceController;

/// Reaches the level's camera-shake source; the source registers itself here on creation.
class ImpulseSourceManager : public Engine::DataAsset {
public:
    /// The last controller registered (null once its object is gone).
    ImpulseSourceController* Controller() const { return controller_.Get(); }
    void SetController(ImpulseSourceController* controller);
    void RegisterController(ImpulseSourceController* controller) { SetController(controller); }

private:
    Engine::Handle<ImpulseSourceController> controller_;
};
