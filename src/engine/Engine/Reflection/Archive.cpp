/*
 * Converts between JSON values and engine field types on behalf of the serializer templates.
 * Archive::operator() finds a member through JsonMember, then a Read converts it, often through
 * the checked number helpers in detail. A bad value is reported by throwing; the archive catches
 * that and turns it into a warning with the field path. The Reads here build the whole result
 * before assigning it, so a throw leaves the old value in place.
 */
#include "Engine/Reflection/Archive.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Reflection/Json.h"
#include "Engine/Reflection/TypeRegistry.h"
#include <cmath>
#include <limits>
#include <typeindex>

namespace Engine {

void Serializer<bool>::Read(const Json& j, bool& v, Archive&) { v = j.get<bool>(); }
void Serializer<bool>::Write(Json& j, const bool& v, Archive&) { j = v; }
void Serializer<std::string>::Read(const Json& j, std::string& v, Archive&) {
    v = j.is_null() ? std::string() : j.get<std::string>();
}
void Serializer<std::string>::Write(Json& j, const std::string& v, Archive&) { j = v; }
namespace {
// Only an absent key takes the fallback; a key that is present but not a number still throws.
float Member(const Json& j, const char* key, float fallback) {
    auto it = j.find(key);
    return it == j.end() ? fallback : detail::JsonFloat(*it);
}
} // namespace

void Serializer<Vec2>::Read(const Json& j, Vec2& v, Archive&) {
    if (j.is_object()) {
        // A component left out becomes 0 instead of keeping its old value: {"x": 3} reads as (3,
        // 0).
        v = {Member(j, "x", 0.f), Member(j, "y", 0.f)};
    } else {
        v = {detail::JsonFloat(j.at(0)), detail::JsonFloat(j.at(1))};
    }
}
void Serializer<Vec2>::Write(Json& j, const Vec2& v, Archive&) { j = Json::array({v.x, v.y}); }
void Serializer<Vec3>::Read(const Json& j, Vec3& v, Archive&) {
    if (j.is_object()) {
        v = {Member(j, "x", 0.f), Member(j, "y", 0.f), Member(j, "z", 0.f)};
    } else {
        // The third element is optional, so [1, 2] reads as (1, 2, 0), while at() throws on a list
        // with fewer than two.
        v = {detail::JsonFloat(j.at(0)), detail::JsonFloat(j.at(1)), j.size() > 2 ? detail::JsonFloat(j.at(2)) : 0.f};
    }
}
void Serializer<Vec3>::Write(Json& j, const Vec3& v, Archive&) { j = Json::array({v.x, v.y, v.z}); }
void Serializer<Color>::Write(Json& j, const Color& v, Archive&) { j = Json::array({v.r, v.g, v.b, v.a}); }

// Accepts three forms. "#ff8000" gives 1, 128/255 (about 0.502) and 0, with alpha 1 because there
// is no fourth pair. Channels missing from an object default to 1, not 0 as in the vectors.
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
        v = {Member(j, "r", 1.f), Member(j, "g", 1.f), Member(j, "b", 1.f), Member(j, "a", 1.f)};
        return;
    }
    v = {detail::JsonFloat(j.at(0)), detail::JsonFloat(j.at(1)), detail::JsonFloat(j.at(2)),
         j.size() > 3 ? detail::JsonFloat(j.at(3)) : 1.f};
}

namespace detail {
// A member holding an explicit null is still returned, so the serializer decides what null means;
// nullptr means there is nothing to read and the field stays untouched.
const Json* JsonMember(const Json* node, const char* name) {
    if (!node || !node->is_object()) return nullptr;
    auto it = node->find(name);
    return it == node->end() ? nullptr : &*it;
}
Json& JsonSlot(Json& node, const char* name) { return node[name]; }
bool JsonIsNull(const Json& j) { return j.is_null(); }
bool JsonIsObject(const Json& j) { return j.is_object(); }
size_t JsonListSize(const Json& j) {
    if (!j.is_array()) throw std::runtime_error("expected a list");
    return j.size();
}
// The index is not checked here; the caller must stay below JsonListSize.
const Json& JsonElement(const Json& j, size_t i) { return j[i]; }
void JsonSetEmptyList(Json& j) { j = Json::array(); }
void JsonSetEmptyObject(Json& j) { j = Json::object(); }
// The returned reference lasts only until the next append, which may move the elements, so fill
// each slot before adding another.
Json& JsonAppend(Json& list) {
    list.push_back(nullptr);
    return list.back();
}
namespace {
[[noreturn]] void OutOfRange(const Json& j, const std::string& lo, const std::string& hi) {
    throw std::runtime_error(j.dump() + " is out of range (" + lo + " to " + hi + ")");
}
// Infinity and NaN pass through here, so callers must reject them with their own range test.
double WholeDouble(const Json& j) {
    if (!j.is_number()) throw std::runtime_error("expected a whole number");
    double d = j.get<double>();
    if (std::isfinite(d) && d != std::floor(d)) throw std::runtime_error("not a whole number");
    return d;
}
} // namespace

long long JsonSignedWhole(const Json& j, long long lo, long long hi) {
    // Tested first because the JSON library also counts unsigned values as integers, and one above
    // the long long maximum would wrap if read as signed. Only hi is compared, which relies on lo
    // being zero or less and hi not being negative.
    if (j.is_number_unsigned()) {
        if (j.get<unsigned long long>() > static_cast<unsigned long long>(hi))
            OutOfRange(j, std::to_string(lo), std::to_string(hi));
        return j.get<long long>();
    }
    if (j.is_number_integer()) {
        long long v = j.get<long long>();
        if (v < lo || v > hi) OutOfRange(j, std::to_string(lo), std::to_string(hi));
        return v;
    }
    double d = WholeDouble(j);
    // 2^63 is exact as a double and one beyond the largest long long, hence the strict bound above.
    if (!(d >= static_cast<double>(lo) && d < static_cast<double>(hi) + 1.0))
        OutOfRange(j, std::to_string(lo), std::to_string(hi));
    long long v = static_cast<long long>(d);
    // Large bounds can round when turned into doubles, so the exact limits are checked again on
    // the integer.
    if (v < lo || v > hi) OutOfRange(j, std::to_string(lo), std::to_string(hi));
    return v;
}

unsigned long long JsonUnsignedWhole(const Json& j, unsigned long long hi) {
    if (j.is_number_unsigned()) {
        if (j.get<unsigned long long>() > hi) OutOfRange(j, "0", std::to_string(hi));
        return j.get<unsigned long long>();
    }
    if (j.is_number_integer()) {
        long long v = j.get<long long>();
        if (v < 0 || static_cast<unsigned long long>(v) > hi) OutOfRange(j, "0", std::to_string(hi));
        return static_cast<unsigned long long>(v);
    }
    double d = WholeDouble(j);
    // For the largest 64-bit hi the limit rounds to 2^64, which the strict comparison still
    // refuses, so the cast below stays in range.
    if (!(d >= 0.0 && d < static_cast<double>(hi) + 1.0)) OutOfRange(j, "0", std::to_string(hi));
    unsigned long long v = static_cast<unsigned long long>(d);
    if (v > hi) OutOfRange(j, "0", std::to_string(hi));
    return v;
}

double JsonNumber(const Json& j) { return j.get<double>(); }

float JsonFloat(const Json& j) {
    double d = j.get<double>();
    // Checked while still a double, because converting a value beyond the float range is
    // undefined; 1e39 throws here.
    if (std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max()))
        throw std::runtime_error(j.dump() + " is too large for this field");
    return static_cast<float>(d);
}
void JsonSetInteger(Json& j, long long v) { j = v; }
void JsonSetUnsigned(Json& j, unsigned long long v) { j = v; }
void JsonSetNumber(Json& j, double v) { j = v; }
void JsonSetReference(Json& j, ReferenceResolver* refs, Object* target) {
    // Without a resolver even a live target is written as null, since only the resolver knows the
    // ids of the file.
    j = (target && refs) ? refs->Encode(target) : Json(nullptr);
}
std::string JsonAssetPath(const Json& j) { return j.is_null() ? std::string() : j.get<std::string>(); }
void JsonSetAssetPath(Json& j, const Object* asset) { j = asset ? Json(AssetPathOf(asset)) : Json(nullptr); }

// WithNode joins this to the field path without a dot, so item 3 of "items" is reported as
// "items[3]".
std::string IndexPath(size_t i) {
    std::string s = "[";
    s += std::to_string(i);
    s += ']';
    return s;
}
// A component stands for its owning object, so a reference to either can fill a GameObject field.
// Null gives null.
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
// The transform is tried first, then the component list in order, and the first match wins when
// several fit. The Handle serializer's match is a dynamic_cast, so a derived component satisfies a
// field of its base type.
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
