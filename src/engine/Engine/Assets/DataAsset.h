#pragma once
#include "Engine/Core/Object.h"
#include "Engine/Reflection/Archive.h"

namespace Engine {

/// A data asset: loaded once per run from assets/<path>.json and shared by every scene that refers to it.
/// Its run-time state survives scene loads.
class DataAsset : public Object, public Reflectable {
public:
    void Reflect(Archive& ar) override {}
    /// Called once after the fields were read.
    virtual void OnLoaded() {}
    const std::string& AssetPath() const { return assetPath_; }
    void SetAssetPath(std::string p) { assetPath_ = std::move(p); }

private:
    std::string assetPath_;
};

} // namespace Engine
