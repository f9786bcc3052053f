#pragma once
#include "Engine/Assets/AssetDatabase.h"
#include "Engine/Assets/DataAsset.h"
#include "Engine/Core/Handle.h"
#include "Engine/Scenes/Resources.h"
#include <string>

namespace ZelmLib::Core {

/// One cached instance of T per concrete type, found among the loaded assets or in resources.
template <class T> class SingletonScriptableObject : public Engine::DataAsset {
public:
    static T* Instance() {
        if (!Cache().Get()) {
            auto all = Engine::AssetDatabase::Get().LoadedOfType<T>();
            Cache().Reset(all.empty() ? nullptr : all.front());
        }
        return Cache().Get();
    }
    static T* FindAsAssetInResourcesFolder(const std::string& assetname) {
        T* found = Engine::Resources::Load<T>(assetname);
        Cache().Reset(found);
        return found;
    }

private:
    static Engine::Handle<T>& Cache() {
        static Engine::Handle<T> instance;
        return instance;
    }
};

} // namespace ZelmLib::Core
