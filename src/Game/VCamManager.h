#pragma once
#include "Engine/Assets/DataAsset.h"
#include "Engine/Core/Handle.h"

class VCamController;

/// Reaches the level's virtual camera; the camera registers itself here on creation.
class VCamManager : public Engine::DataAsset {
public:
    std::string TypeName() const override { return "VCamManager"; }
    VCamController* Controller() const { return controller_.Get(); }
    void SetController(VCamController* c);
    void RegisterController(VCamController* controller) { SetController(controller); }

private:
    Engine::Handle<VCamController> controller_;
};
