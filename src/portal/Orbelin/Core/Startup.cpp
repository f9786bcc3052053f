#include "Orbelin/Core/Startup.h"
#include "Engine/Core/Time.h"

namespace Orbelin::Core {

Startup::Startup() {
    // The iOS target frame rate does not apply to this build (desktop and Android only).
    Engine::Time::SetTimeScale(1);
}

} // namespace Orbelin::Core
