#include "Engine/Reflection/Archive.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Reflection/TypeRegistry.h"
#include <typeindex>

namespace Engine {

void Serializer<Color>::Read(const Json& j, Color& v, Archive&) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        if (!s.empty() && s[0] == '#') s = s.substr(1);
        if (s.size() != 6 && s.size() != 8) throw std::runtime_error("colour must be #rrggbb or #rrggbbaa");
        auto byte = [&](size_t i) { return static_cast<float>(std::stoi(s.substr(i, 2), nullptr, 16)) / 255.f; };
        v = {byte(0), byte(2), byte(4), s.size() == 8 ? byte(6) : 1.f};
        return;
    }
    if (j.is_object()) {
        v = {j.value("r", 1.f), j.value("g", 1.f), j.value("b", 1.f), j.value("a", 1.f)};
        return;
    }
    v = {j.at(0).get<float>(), j.at(1).get<float>(), j.at(2).get<float>(), j.size() > 3 ? j.at(3).get<float>() : 1.f};
}

namespace detail {
std::string IndexPath(size_t i) {
    std::string s = "[";
    s += std::to_string(i);
    s += ']';
    return s;
}
GameObject* AsGameObject(Object* o) {
    if (auto* g = dynamic_cast<GameObject*>(o)) return g;
    if (auto* c = dynamic_cast<Component*>(o)) return &c->gameObject();
    return nullptr;
}
std::string TypeNameOf(std::type_index type) { return TypeRegistry::NameOf(type); }
std::string WrongKind(std::type_index expected, const Object* got) {
    std::string out = "expected a " + TypeNameOf(expected) + ", got ";
    if (!got) return out + "nothing";
    out += "a " + got->TypeName();
    if (!got->Name().empty()) out += " '" + got->Name() + "'";
    return out;
}
Component* FindComponentOn(Object* o, const std::type_info&, bool (*match)(Component*)) {
    GameObject* g = AsGameObject(o);
    if (!g) return nullptr;
    if (match(&g->transform())) return &g->transform();
    for (auto& c : g->Components())
        if (match(c.get())) return c.get();
    return nullptr;
}
} // namespace detail

} // namespace Engine
