#include "Engine/Platform/Platform.h"
#include "Engine/Core/Log.h"
#include "Engine/Window/Window.h"

namespace Engine {

void Platform::SendToBackground() {
    Log::Info("The application goes to the background.");
    Window::Minimise();
}

} // namespace Engine
