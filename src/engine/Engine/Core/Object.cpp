/*
 * Gives each object an increasing id and a liveness token, and resolves type names from the
 * runtime type.
 */
#include "Engine/Core/Object.h"
#include "Engine/Reflection/TypeRegistry.h"

namespace Engine {

namespace {
uint64_t g_nextId = 1;
}

Object::Object() : id_(g_nextId++), life_(std::make_shared<ObjectLife>()) {}
Object::~Object() { life_->alive = false; }

std::string Object::TypeName() const { return TypeRegistry::NameOf(typeid(*this)); }

} // namespace Engine
