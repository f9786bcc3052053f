#pragma once

namespace Orbelin::Core {

/// Start-up settings of the engine, applied once when it is made.
class Startup {
public:
    Startup();
};

} // namespace Orbelin::Core
