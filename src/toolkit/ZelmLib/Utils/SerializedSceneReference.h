#pragma once
#include "Engine/Reflection/Archive.h"
#include <string>

namespace ZelmLib {

/// A scene named in the editor by its path in the build.
class SerializedSceneReference {
public:
    std::string scenePath;
    const std::string& ScenePath() const { return scenePath; }
    operator const std::string&() const { return scenePath; }
    void Reflect(Engine::Archive& ar) { ar("scenePath", scenePath); }
};

} // namespace ZelmLib
