#pragma once
#include "Engine/Core/Vec3.h"

namespace Engine {

/// What the rig computes for one camera in one update. The raw position is what framing and the
/// confiner produce (and what the next update starts from); the correction (shake) is added on output.
struct CameraState {
    Vec3 rawPosition;
    Vec3 correction;
    float orthographicSize = 5;
    float aspect = 16.f / 9.f;
    Vec3 FinalPosition() const { return rawPosition + correction; }
};

/// Where in the rig's update an extension is called.
enum class CameraStage { Body = 0, Noise = 1, Finalize = 2 };

} // namespace Engine
