#pragma once
#include "Engine/Reflection/JsonFwd.h"
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace Engine {

class Component;
class Object;
class Archive;

/// An operation that authored callback lists, UI bindings and animation events can call by name.
/// The argument is the entry's fixed argument as JSON (null when none).
using OperationFn = std::function<void(Object& target, const Json& arg)>;

struct TypeInfo {
    std::string name;
    std::type_index type = std::type_index(typeid(void));
    bool isComponent = false;
    bool isAsset = false;
    std::function<std::unique_ptr<Component>()> createComponent;
    std::function<std::unique_ptr<Object>()> createAsset;
    std::unordered_map<std::string, OperationFn> operations;
    /// Names of the serialised fields, in declaration order (filled on first request).
    std::vector<std::string> fieldNames;
    bool fieldNamesListed = false;
};

/// Names every component and data-asset type with a factory, its fields and its callable operations.
class TypeRegistry {
public:
    /// Throws std::logic_error when the name or the type is already registered; from a static
    /// registration that ends the program at start-up with the message.
    static TypeInfo& Register(const std::string& name, std::type_index type);
    static const TypeInfo* Find(const std::string& name);
    static const TypeInfo* Find(std::type_index type);
    static std::string NameOf(std::type_index type);
    static std::vector<std::string> AllNames();
    static std::unique_ptr<Component> CreateComponent(const std::string& name);
    static std::unique_ptr<Object> CreateAsset(const std::string& name);
    /// Finds an operation on the object's type (or a registered base of it).
    static const OperationFn* FindOperation(const Object& target, const std::string& op);
    /// The serialised field names of a registered type, by reflecting a fresh instance (once per type).
    /// Empty for an unknown type.
    static const std::vector<std::string>& FieldNames(const std::string& name);
};

namespace detail {
template <class T> struct OpBinder;
// An operation's fixed argument, or the type's zero when the file gave another kind of value.
int OpArgInt(const Json& a);
float OpArgFloat(const Json& a);
bool OpArgBool(const Json& a);
std::string OpArgString(const Json& a);
} // namespace detail

/// Fluent registration used by the KELO_COMPONENT / KELO_ASSET macros.
template <class T> class TypeRegistration {
public:
    explicit TypeRegistration(const std::string& name) : info_(&TypeRegistry::Register(name, typeid(T))) {
        if constexpr (std::is_base_of_v<Component, T>) {
            info_->isComponent = true;
            if constexpr (std::is_default_constructible_v<T>)
                info_->createComponent = [] { return std::unique_ptr<Component>(new T()); };
        } else {
            info_->isAsset = true;
            if constexpr (std::is_default_constructible_v<T>)
                info_->createAsset = [] { return std::unique_ptr<Object>(new T()); };
        }
    }
    /// Operation with no argument.
    TypeRegistration& Op(const std::string& name, void (T::*fn)()) {
        info_->operations[name] = [fn](Object& o, const Json&) { (static_cast<T&>(o).*fn)(); };
        return *this;
    }
    TypeRegistration& Op(const std::string& name, void (T::*fn)(int)) {
        info_->operations[name] = [fn](Object& o, const Json& a) { (static_cast<T&>(o).*fn)(detail::OpArgInt(a)); };
        return *this;
    }
    TypeRegistration& Op(const std::string& name, void (T::*fn)(float)) {
        info_->operations[name] = [fn](Object& o, const Json& a) { (static_cast<T&>(o).*fn)(detail::OpArgFloat(a)); };
        return *this;
    }
    TypeRegistration& Op(const std::string& name, void (T::*fn)(bool)) {
        info_->operations[name] = [fn](Object& o, const Json& a) { (static_cast<T&>(o).*fn)(detail::OpArgBool(a)); };
        return *this;
    }
    TypeRegistration& Op(const std::string& name, void (T::*fn)(const std::string&)) {
        info_->operations[name] = [fn](Object& o, const Json& a) { (static_cast<T&>(o).*fn)(detail::OpArgString(a)); };
        return *this;
    }
    /// Any other signature: a lambda that receives the target and the raw argument.
    TypeRegistration& OpRaw(const std::string& name, std::function<void(T&, const Json&)> fn) {
        info_->operations[name] = [fn](Object& o, const Json& a) { fn(static_cast<T&>(o), a); };
        return *this;
    }

private:
    TypeInfo* info_;
};

} // namespace Engine

#define KELO_CONCAT_INNER(a, b) a##b
#define KELO_CONCAT(a, b) KELO_CONCAT_INNER(a, b)
/// Registers a component or data-asset type under its class name. Follow with .Op(...) calls if needed:
///   KELO_REGISTER_TYPE(Leaf).Op("Burn", &Leaf::Burn);
#define KELO_REGISTER_TYPE(T)                                                                                          \
    [[maybe_unused]] static auto& KELO_CONCAT(kelo_type_reg_, __LINE__) = (*new ::Engine::TypeRegistration<T>(#T))
/// Same, with an explicit registered name (for nested or namespaced types).
#define KELO_REGISTER_TYPE_AS(T, NAME)                                                                                 \
    [[maybe_unused]] static auto& KELO_CONCAT(kelo_type_reg_, __LINE__) = (*new ::Engine::TypeRegistration<T>(NAME))
