#pragma once
#include "Engine/Assets/DataAsset.h"
#include "Engine/Core/Handle.h"

class VCamController;

/// Reaches the level's virtual camera; the camera registers itself here on creation, so scene objects
/// need no reference to the camera rig.
class VCamManager : public Engine::DataAsset {
public:
    /// The last controller registered (null once its object is gone).
    VCamController* Controller() const { return controller_.Get(); }
    void SetController(VCamController* controller);
    void RegisterController(VCamController* controller) { SetController(controller); }

private:
    Engine::Handle<VCamController> controller_;
};
