/*
 * Ties an object's membership in a shared set asset to a component's enabled state, so readers of
 * the set need no reference to the component.
 */
#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Reflection/Archive.h"
#include "ZelmLib/SORuntimeSets/RuntimeSetSO.h"

namespace ZelmLib::SORuntimeSets {

/// Keeps itemToKeepInRS in runtimeSet while this component is enabled.
template <class T, class SetT = RuntimeSetSO<T>> class RuntimeSetItem : public Engine::Behaviour {
public:
    void Reflect(Engine::Archive& ar) override {
        ar("runtimeSet", runtimeSet);
        ar("itemToKeepInRS", itemToKeepInRS);
    }
    void OnEnable() override {
        if (runtimeSet && itemToKeepInRS) runtimeSet->Add(itemToKeepInRS.Get());
    }
    void OnDisable() override {
        // No test for an unset item is needed: Remove returns false for a pointer the set does not
        // hold.
        if (runtimeSet) runtimeSet->Remove(itemToKeepInRS.Get());
    }

    Engine::AssetRef<SetT> runtimeSet;
    Engine::Handle<T> itemToKeepInRS;
};

} // namespace ZelmLib::SORuntimeSets
