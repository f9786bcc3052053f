#include "Engine/App/App.h"

namespace Engine {
int App::Main(int, char**) { return 0; }
} // namespace Engine
