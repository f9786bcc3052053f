#pragma once
#include "Engine/Core/Object.h"
#include <memory>

namespace Engine {

/// Weak reference to a scene object, component or asset: reads as empty once the target is destroyed.
template <class T> class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* p) { Reset(p); }
    template <class U>
    requires std::is_convertible_v<U*, T*> Handle(const Handle<U>& o) { Reset(o.Get()); }

    void Reset(T* p = nullptr) {
        if (p) {
            ptr_ = p;
            life_ = static_cast<const Object*>(p)->Life();
        } else {
            ptr_ = nullptr;
            life_.reset();
        }
    }
    T* Get() const { return (life_ && life_->alive) ? ptr_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Handle& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }
    /// True when the handle was set but its target is gone.
    bool IsStale() const { return life_ && !life_->alive; }

private:
    T* ptr_ = nullptr;
    std::shared_ptr<ObjectLife> life_;
};

} // namespace Engine
