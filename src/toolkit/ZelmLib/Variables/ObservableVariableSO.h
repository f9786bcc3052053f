#pragma once
#include "Engine/Core/Event.h"
#include "ZelmLib/Core/PersistentScriptableObject.h"
#include <cmath>
#include <stdexcept>
#include <type_traits>

namespace ZelmLib::Variables {

/// A shared value whose effective changes are announced. Writing the value it already holds does
/// nothing (floats: NaN equals NaN, 0 equals -0).
template <class T> class ObservableVariableSO : public ZelmLib::Core::PersistentScriptableObject {
public:
    /// Subscribers are told after every effective change and read Value themselves.
    Engine::Event<> OnDidChange;

    const T& Value() const { return value; }
    void SetValue(const T& newValue) {
        if (HasValue() && Same(value, newValue)) return;
        value = newValue;
        StoreNonNull();
        if (OnDidChange.Count() > 0) OnDidChange.Invoke();
    }
    /// The variable's value through a possibly missing reference (a missing one is an error).
    static const T& ValueOf(const ObservableVariableSO* varObj) {
        if (!varObj) throw std::invalid_argument("Value cannot be null. (Parameter 'varObj')");
        return varObj->value;
    }
    operator const T&() const { return value; }

    void Reflect(Engine::Archive& ar) override { ReflectValue(ar); }

protected:
    virtual bool HasValue() const { return true; }
    virtual void StoreNonNull() {}
    virtual void ReflectValue(Engine::Archive& ar) { ar("value", value); }
    static bool Same(const T& a, const T& b) {
        if constexpr (std::is_floating_point_v<T>) {
            return a == b || (std::isnan(a) && std::isnan(b));
        } else {
            return a == b;
        }
    }
    T value{};
};

} // namespace ZelmLib::Variables
