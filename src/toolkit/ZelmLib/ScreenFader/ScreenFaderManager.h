#pragma once
#include "Engine/Assets/DataAsset.h"
#include "Engine/Core/Handle.h"

namespace ZelmLib::ScreenFader {

class ScreenFader;

/// Shared by every scene: always names the fader of the most recently created scene.
class ScreenFaderManager : public Engine::DataAsset {
public:
    ScreenFader* GetScreenFader() const { return screenFader_.Get(); }
    void RegisterController(ScreenFader* controller);

private:
    Engine::Handle<ScreenFader> screenFader_;
};

} // namespace ZelmLib::ScreenFader
