#pragma once
#include "Engine/Core/Color.h"
#include "Engine/Core/Handle.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Quaternion.h"
#include "Engine/Core/Vec2.h"
#include "Engine/Core/Vec3.h"
#include "Engine/Reflection/JsonFwd.h"
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

namespace Engine {

class Archive;
class GameObject;
class Component;

/// A plain record or data asset with serialised fields.
class Reflectable {
public:
    virtual ~Reflectable() = default;
    virtual void Reflect(Archive& ar) = 0;
};

/// Turns object and component references into file form and back. Scenes, templates and clones
/// each bring their own (ids local to the file, or to the copied hierarchy).
class ReferenceResolver {
public:
    virtual ~ReferenceResolver() = default;
    virtual Object* Resolve(const Json& ref, std::string& error) = 0;
    virtual Json Encode(Object* target) = 0;
};

namespace detail {
/// Loads (once per run) the asset at path; implemented by the asset database.
Object* LoadAssetUntyped(const std::string& path, std::type_index type, std::string& error);
std::string AssetPathOf(const Object* asset);
/// "[i]" for field paths in warnings.
std::string IndexPath(size_t i);
GameObject* AsGameObject(Object* o);
/// The registered name of a type, for messages ("Sprite", not a mangled name).
std::string TypeNameOf(std::type_index type);
/// "expected a Sprite, got a Material 'Glow'" for a reference of the wrong kind.
std::string WrongKind(std::type_index expected, const Object* got);

// The few JSON operations the templates below need, out of line so that a source that only reflects
// fields does not compile the JSON library.
const Json* JsonMember(const Json* node, const char* name); // null when absent or node is no object
Json& JsonSlot(Json& node, const char* name);               // the member, made if missing
bool JsonIsNull(const Json& j);
bool JsonIsObject(const Json& j);
size_t JsonListSize(const Json& j); // throws unless j is a list
const Json& JsonElement(const Json& j, size_t i);
void JsonSetEmptyList(Json& j);
void JsonSetEmptyObject(Json& j);
Json& JsonAppend(Json& list);
// Whole numbers within [lo, hi]: accept 2.0, refuse 2.5, and refuse (throw) anything out of range
// before it is converted, so a field given 1e20 keeps its value instead of wrapping.
long long JsonSignedWhole(const Json& j, long long lo, long long hi);
unsigned long long JsonUnsignedWhole(const Json& j, unsigned long long hi);
double JsonNumber(const Json& j);
float JsonFloat(const Json& j); // throws beyond the range of a float
void JsonSetInteger(Json& j, long long v);
void JsonSetUnsigned(Json& j, unsigned long long v);
void JsonSetNumber(Json& j, double v);
void JsonSetReference(Json& j, ReferenceResolver* refs, Object* target);
/// The path of an asset reference; empty for null or "".
std::string JsonAssetPath(const Json& j);
void JsonSetAssetPath(Json& j, const Object* asset);
Component* FindComponentOn(Object* o, const std::type_info& type, bool (*match)(Component*));
} // namespace detail

/// Reference to a data asset or media asset, stored in files as its path ("data/Levels/Level01").
template <class T> class AssetRef {
public:
    AssetRef() = default;
    AssetRef(T* p) : ptr_(p) {}
    T* Get() const { return ptr_; }
    T* operator->() const { return ptr_; }
    T& operator*() const { return *ptr_; }
    explicit operator bool() const { return ptr_ != nullptr; }
    bool operator==(const AssetRef& o) const { return ptr_ == o.ptr_; }
    void Set(T* p) { ptr_ = p; }

private:
    T* ptr_ = nullptr;
};

template <class T, class = void> struct Serializer;

/// Visits serialised fields: reads them from JSON, writes them to JSON, or lists their names.
class Archive {
public:
    enum class Mode { Read, Write, List };
    Archive(Mode mode, Json* node, ReferenceResolver* refs = nullptr, std::string where = {})
        : mode_(mode), node_(node), refs_(refs), where_(std::move(where)) {}
    virtual ~Archive() = default;

    bool Reading() const { return mode_ == Mode::Read; }
    bool Writing() const { return mode_ == Mode::Write; }
    /// Only collecting field names: a Reflect that reads a field conditionally still names it here.
    bool Listing() const { return mode_ == Mode::List; }
    Mode GetMode() const { return mode_; }
    ReferenceResolver* Refs() const { return refs_; }
    const std::string& Where() const { return where_; }
    Json* Node() const { return node_; }
    /// Fields read so far that were present in the file.
    int FieldsRead() const { return fieldsRead_; }

    template <class T> void operator()(const char* name, T& value) {
        switch (mode_) {
        case Mode::List: OnListField(name); break;
        case Mode::Read:
            if (const Json* field = detail::JsonMember(node_, name)) {
                std::string saved = fieldPath_;
                fieldPath_ = saved.empty() ? name : saved + "." + name;
                try {
                    Serializer<T>::Read(*field, value, *this);
                    ++fieldsRead_;
                } catch (const std::exception& e) {
                    Warn(std::string("bad value: ") + e.what());
                }
                fieldPath_ = saved;
            }
            break;
        case Mode::Write:
            if (node_) Serializer<T>::Write(detail::JsonSlot(*node_, name), value, *this);
            break;
        }
    }

    /// Logs a warning naming the file and the field being read.
    void Warn(const std::string& what) const { Log::Warning(where_ + ": field '" + fieldPath_ + "': " + what); }
    const std::string& FieldPath() const { return fieldPath_; }
    /// Runs f with this archive pointed at another node (nested records, list items).
    template <class F> void WithNode(Json* node, const std::string& pathPart, F&& f) {
        Json* savedNode = node_;
        std::string savedPath = fieldPath_;
        node_ = node;
        if (!pathPart.empty()) fieldPath_ = savedPath.empty() ? pathPart : savedPath + pathPart;
        f();
        node_ = savedNode;
        fieldPath_ = savedPath;
    }

protected:
    virtual void OnListField(const char* name) {}

private:
    Mode mode_;
    Json* node_;
    ReferenceResolver* refs_;
    std::string where_;
    std::string fieldPath_;
    int fieldsRead_ = 0;
};

/// Collects field names (for the type registry and tools).
class FieldListArchive : public Archive {
public:
    FieldListArchive() : Archive(Mode::List, nullptr) {}
    std::vector<std::string> names;

protected:
    void OnListField(const char* name) override { names.emplace_back(name); }
};

// ---- Serializers -------------------------------------------------------------------------------

template <> struct Serializer<bool> {
    static void Read(const Json& j, bool& v, Archive&);
    static void Write(Json& j, const bool& v, Archive&);
};
template <class T> struct Serializer<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static void Read(const Json& j, T& v, Archive&) {
        if constexpr (std::is_unsigned_v<T>)
            v = static_cast<T>(detail::JsonUnsignedWhole(j, std::numeric_limits<T>::max()));
        else
            v = static_cast<T>(
                detail::JsonSignedWhole(j, std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
    }
    static void Write(Json& j, const T& v, Archive&) {
        if constexpr (std::is_unsigned_v<T>)
            detail::JsonSetUnsigned(j, static_cast<unsigned long long>(v));
        else
            detail::JsonSetInteger(j, static_cast<long long>(v));
    }
};
template <class T> struct Serializer<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static void Read(const Json& j, T& v, Archive&) {
        if constexpr (std::is_same_v<T, float>)
            v = detail::JsonFloat(j);
        else
            v = static_cast<T>(detail::JsonNumber(j));
    }
    static void Write(Json& j, const T& v, Archive&) { detail::JsonSetNumber(j, static_cast<double>(v)); }
};
/// Enums are stored as their integer values.
template <class T> struct Serializer<T, std::enable_if_t<std::is_enum_v<T>>> {
    static void Read(const Json& j, T& v, Archive&) {
        using U = std::underlying_type_t<T>;
        if constexpr (std::is_unsigned_v<U>)
            v = static_cast<T>(detail::JsonUnsignedWhole(j, std::numeric_limits<U>::max()));
        else
            v = static_cast<T>(
                detail::JsonSignedWhole(j, std::numeric_limits<U>::min(), std::numeric_limits<U>::max()));
    }
    static void Write(Json& j, const T& v, Archive&) { detail::JsonSetInteger(j, static_cast<long long>(v)); }
};
template <> struct Serializer<std::string> {
    static void Read(const Json& j, std::string& v, Archive&);
    static void Write(Json& j, const std::string& v, Archive&);
};
/// [x, y] or {"x": x, "y": y}.
template <> struct Serializer<Vec2> {
    static void Read(const Json& j, Vec2& v, Archive&);
    static void Write(Json& j, const Vec2& v, Archive&);
};
/// [x, y, z] (z may be left out) or {"x": x, "y": y, "z": z}.
template <> struct Serializer<Vec3> {
    static void Read(const Json& j, Vec3& v, Archive&);
    static void Write(Json& j, const Vec3& v, Archive&);
};
/// Rotations are stored as Euler degrees.
template <> struct Serializer<Quaternion> {
    static void Read(const Json& j, Quaternion& v, Archive& ar) {
        Vec3 e;
        Serializer<Vec3>::Read(j, e, ar);
        v = Quaternion::Euler(e);
    }
    static void Write(Json& j, const Quaternion& v, Archive& ar) { Serializer<Vec3>::Write(j, v.EulerAngles(), ar); }
};
/// Colours as [r, g, b, a] (0..1) or "#rrggbb" / "#rrggbbaa".
template <> struct Serializer<Color> {
    static void Read(const Json& j, Color& v, Archive&);
    static void Write(Json& j, const Color& v, Archive&);
};
template <class T> struct Serializer<std::vector<T>> {
    static void Read(const Json& j, std::vector<T>& v, Archive& ar) {
        v.clear();
        if (detail::JsonIsNull(j)) return;
        const size_t n = detail::JsonListSize(j);
        v.resize(n);
        for (size_t i = 0; i < n; ++i) {
            ar.WithNode(ar.Node(), detail::IndexPath(i), [&] {
                try {
                    Serializer<T>::Read(detail::JsonElement(j, i), v[i], ar);
                } catch (const std::exception& e) {
                    ar.Warn(std::string("bad value: ") + e.what());
                }
            });
        }
    }
    static void Write(Json& j, const std::vector<T>& v, Archive& ar) {
        detail::JsonSetEmptyList(j);
        for (auto& x : v) Serializer<T>::Write(detail::JsonAppend(j), x, ar);
    }
};
/// Nested plain records: anything with a Reflect(Archive&) member.
template <class T> struct Serializer < T, std::enable_if_t < std::is_class_v<T>&& requires(T& t, Archive& a) {
    t.Reflect(a);
} >> {static void Read(const Json& j, T& v, Archive& ar){if (detail::JsonIsNull(j)) return;
if (!detail::JsonIsObject(j)) throw std::runtime_error("expected a record");
ar.WithNode(const_cast<Json*>(&j), "", [&] { v.Reflect(ar); });
} // namespace Engine
static void Write(Json& j, const T& v, Archive& ar) {
    detail::JsonSetEmptyObject(j);
    ar.WithNode(&j, "", [&] { const_cast<T&>(v).Reflect(ar); });
}
}
;
/// References to scene objects and components: {"ref": id} in files; null for none.
template <class T> struct Serializer<Handle<T>> {
    static void Read(const Json& j, Handle<T>& v, Archive& ar) {
        v.Reset();
        if (detail::JsonIsNull(j)) return;
        if (!ar.Refs()) {
            ar.Warn("references cannot be resolved here");
            return;
        }
        std::string err;
        Object* o = ar.Refs()->Resolve(j, err);
        if (!o) {
            ar.Warn(err.empty() ? "missing reference" : err);
            return;
        }
        T* t = Cast(o);
        if (!t) {
            ar.Warn(detail::WrongKind(typeid(T), o));
            return;
        }
        v.Reset(t);
    }
    static void Write(Json& j, const Handle<T>& v, Archive& ar) {
        detail::JsonSetReference(j, ar.Refs(), static_cast<Object*>(v.Get()));
    }
    static T* Cast(Object* o) {
        if (auto* t = dynamic_cast<T*>(o)) return t;
        if constexpr (std::is_base_of_v<Component, T>) {
            return static_cast<T*>(
                detail::FindComponentOn(o, typeid(T), [](Component* c) { return dynamic_cast<T*>(c) != nullptr; }));
        } else if constexpr (std::is_same_v<T, GameObject>) {
            return detail::AsGameObject(o);
        }
        return nullptr;
    }
};
template <class T> struct Serializer<AssetRef<T>> {
    static void Read(const Json& j, AssetRef<T>& v, Archive& ar) {
        v.Set(nullptr);
        const std::string path = detail::JsonAssetPath(j);
        if (path.empty()) return;
        std::string err;
        Object* o = detail::LoadAssetUntyped(path, typeid(T), err);
        T* t = dynamic_cast<T*>(o);
        if (!t) {
            ar.Warn(!err.empty() ? err : "asset '" + path + "': " + detail::WrongKind(typeid(T), o));
            return;
        }
        v.Set(t);
    }
    static void Write(Json& j, const AssetRef<T>& v, Archive&) { detail::JsonSetAssetPath(j, v.Get()); }
};

} // namespace Engine
