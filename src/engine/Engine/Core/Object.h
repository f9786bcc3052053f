#pragma once
#include <cstdint>
#include <memory>
#include <string>

namespace Engine {

/// Shared liveness token: handles keep it and read "empty" once the object is gone.
struct ObjectLife {
    bool alive = true;
};

/// Base of everything a scene or the asset store holds: a name, an id and a liveness token.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    uint64_t InstanceId() const { return id_; }
    bool Alive() const { return life_->alive; }
    const std::shared_ptr<ObjectLife>& Life() const { return life_; }
    /// Registered type name ("Leaf", "LevelSO"); the class name for types the registry does not know.
    std::string TypeName() const;
    /// The form log lines use: "name (Type)".
    std::string TextForm() const { return name_ + " (" + TypeName() + ")"; }

protected:
    void MarkDead() { life_->alive = false; }

private:
    std::string name_;
    uint64_t id_;
    std::shared_ptr<ObjectLife> life_;
};

/// Text form of a possibly absent object; an absent one formats as "".
inline std::string TextFormOf(const Object* o) { return o ? o->TextForm() : std::string(); }

} // namespace Engine
