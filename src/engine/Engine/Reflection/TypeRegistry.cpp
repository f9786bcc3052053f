/*
 * Keeps one table of registered types, looked up by name or by C++ type, and uses it to create
 * instances, find callable operations and list serialised fields. TypeRegistration calls Register
 * and then fills in the factories and operations of the TypeInfo it returns. The field list is
 * built later, when FieldNames first asks for it.
 */
#include "Engine/Reflection/TypeRegistry.h"
#include "Engine/Core/Component.h"
#include "Engine/Reflection/Archive.h"
#include "Engine/Reflection/Json.h"
#include <cxxabi.h>
#include <map>
#include <stdexcept>

namespace Engine {

namespace {
// byName owns the TypeInfo objects and byType points to them. Each is allocated separately, so its
// address holds while the maps grow; TypeRegistration relies on that for the pointer it keeps.
struct Registry {
    std::map<std::string, std::unique_ptr<TypeInfo>> byName;
    std::unordered_map<std::type_index, TypeInfo*> byType;
};
// Built on first use, because registrations run as static initialisers whose order across source
// files is not fixed.
Registry& Reg() {
    static Registry r;
    return r;
}
// Engine::Animator comes out as Animator; if demangling fails, the raw name is used. The demangler
// allocates its buffer with malloc, so it needs free, which accepts null.
std::string Demangle(const char* n) {
    int status = 0;
    char* d = abi::__cxa_demangle(n, nullptr, nullptr, &status);
    std::string out = (status == 0 && d) ? d : n;
    std::free(d);
    auto pos = out.rfind("::");
    return pos == std::string::npos ? out : out.substr(pos + 2);
}
} // namespace

namespace detail {
// A fraction is dropped: 2.7 gives 2.
int OpArgInt(const Json& a) { return a.is_number() ? a.get<int>() : 0; }
float OpArgFloat(const Json& a) { return a.is_number() ? a.get<float>() : 0.f; }
// Numbers do not count as booleans, so 1 gives false.
bool OpArgBool(const Json& a) { return a.is_boolean() ? a.get<bool>() : false; }
std::string OpArgString(const Json& a) { return a.is_string() ? a.get<std::string>() : std::string(); }
} // namespace detail

// Both checks come before the first insertion, so a refused registration leaves the tables
// unchanged.
TypeInfo& TypeRegistry::Register(const std::string& name, std::type_index type) {
    auto& r = Reg();
    // Files name types by these strings: two types under one name would load the wrong one.
    if (auto it = r.byName.find(name); it != r.byName.end())
        throw std::logic_error("type name '" + name + "' is registered twice (" + Demangle(it->second->type.name()) +
                               " and " + Demangle(type.name()) + ")");
    if (auto it = r.byType.find(type); it != r.byType.end())
        throw std::logic_error("type " + Demangle(type.name()) + " is registered twice (as '" + it->second->name +
                               "' and '" + name + "')");
    auto& slot = r.byName[name];
    slot = std::make_unique<TypeInfo>();
    slot->name = name;
    slot->type = type;
    r.byType[type] = slot.get();
    return *slot;
}

const TypeInfo* TypeRegistry::Find(const std::string& name) {
    auto& r = Reg();
    auto it = r.byName.find(name);
    return it == r.byName.end() ? nullptr : it->second.get();
}

const TypeInfo* TypeRegistry::Find(std::type_index type) {
    auto& r = Reg();
    auto it = r.byType.find(type);
    return it == r.byType.end() ? nullptr : it->second;
}

std::string TypeRegistry::NameOf(std::type_index type) {
    if (auto* t = Find(type)) return t->name;
    return Demangle(type.name());
}

std::vector<std::string> TypeRegistry::AllNames() {
    std::vector<std::string> out;
    for (auto& [k, v] : Reg().byName) out.push_back(k);
    return out;
}

std::unique_ptr<Component> TypeRegistry::CreateComponent(const std::string& name) {
    auto* t = Find(name);
    if (!t || !t->createComponent) return nullptr;
    return t->createComponent();
}

std::unique_ptr<Object> TypeRegistry::CreateAsset(const std::string& name) {
    auto* t = Find(name);
    if (!t || !t->createAsset) return nullptr;
    return t->createAsset();
}

// typeid on a reference to a polymorphic object gives its dynamic type, so the operation is looked
// up under the most derived class.
const OperationFn* TypeRegistry::FindOperation(const Object& target, const std::string& op) {
    auto* t = Find(std::type_index(typeid(target)));
    if (!t) return nullptr;
    auto it = t->operations.find(op);
    return it == t->operations.end() ? nullptr : &it->second;
}

// The fresh instance exists only to be reflected into a FieldListArchive and is destroyed right
// after. The result is cached even when it is empty.
const std::vector<std::string>& TypeRegistry::FieldNames(const std::string& name) {
    static const std::vector<std::string> none;
    auto& r = Reg();
    auto found = r.byName.find(name);
    if (found == r.byName.end()) return none;
    TypeInfo* t = found->second.get();
    if (t->fieldNamesListed) return t->fieldNames;
    FieldListArchive ar;
    if (t->createComponent) {
        auto c = t->createComponent();
        c->Reflect(ar);
    } else if (t->createAsset) {
        auto a = t->createAsset();
        if (auto* refl = dynamic_cast<Reflectable*>(a.get())) refl->Reflect(ar);
    }
    t->fieldNames = std::move(ar.names);
    t->fieldNamesListed = true;
    return t->fieldNames;
}

} // namespace Engine
