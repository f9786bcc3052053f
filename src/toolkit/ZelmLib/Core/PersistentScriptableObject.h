#pragma once
#include "Engine/Assets/DataAsset.h"

namespace ZelmLib::Core {

/// A data asset whose run-time state must outlive the scenes that use it. Our asset store never
/// unloads anything, so the flag only records the intent for tools.
class PersistentScriptableObject : public Engine::DataAsset {
public:
    static constexpr int DontUnloadUnusedAsset = 32;
    void OnLoaded() override { OnEnableAsset(); }
    int HideFlags() const { return hideFlags_; }

protected:
    virtual void OnEnableAsset() { hideFlags_ |= DontUnloadUnusedAsset; }

private:
    int hideFlags_ = 0;
};

} // namespace ZelmLib::Core
