/*
 * Routes platform calls to a single backend, created on first use together with a copy of its
 * flags. The foreground state is kept here, apart from the backend, and its changes are announced
 * through an event.
 */
#include "Engine/Platform/Platform.h"
#include "Engine/Core/Log.h"
#include "Engine/Platform/PlatformBackend.h"

namespace Engine {

namespace {
struct State {
    std::unique_ptr<PlatformBackend> backend;
    PlatformFlags flags;
    bool inForeground = true;
};
State& S() {
    static State s;
    if (!s.backend) {
        s.backend = PlatformBackend::CreateForThisBuild();
        s.flags = s.backend->Flags();
    }
    return s;
}
} // namespace

bool Platform::Mobile() { return S().flags.mobile; }
bool Platform::WebGL() { return S().flags.webGL; }
bool Platform::Standalone() { return S().flags.standalone; }
// Changes only the cached copy, so the override lasts until SetBackend reads the flags again.
void Platform::SetFlagsForTests(bool mobile, bool webGL, bool standalone) { S().flags = {mobile, webGL, standalone}; }

void Platform::SendToBackground() {
    Log::Info("The application goes to the background.");
    S().backend->SendToBackground();
}

bool Platform::Vibrate(int64_t milliseconds) { return S().backend->Vibrate(milliseconds); }

bool Platform::Vibrate(const std::vector<int64_t>& pattern, int repeat) {
    return S().backend->Vibrate(pattern, repeat);
}

bool Platform::BackButtonPressed() { return S().backend->BackButtonDown(); }

bool Platform::InForeground() { return S().inForeground; }

void Platform::SetInForeground(bool inForeground) {
    // Repeated reports of the same state raise no event.
    if (S().inForeground == inForeground) return;
    // Stored before the event, so a listener that calls InForeground sees the new state.
    S().inForeground = inForeground;
    ForegroundChanged().Invoke(inForeground);
}

Event<bool>& Platform::ForegroundChanged() {
    static Event<bool> e;
    return e;
}

PlatformBackend& Platform::Backend() { return *S().backend; }

void Platform::SetBackend(std::unique_ptr<PlatformBackend> backend) {
    // On first use this creates the build's own backend, which is then replaced.
    State& s = S();
    s.backend = backend ? std::move(backend) : PlatformBackend::CreateForThisBuild();
    s.flags = s.backend->Flags();
}

} // namespace Engine
