/*
 * Turns JSON documents into live game objects, for scenes, templates and clones alike. Build
 * validates the whole document, creates objects and components recursively while noting ids and
 * queuing component reads, then runs the queue and finally activates the new objects. A
 * BuildContext holds the scopes, merged nodes and queue that must live until Build ends. Templates
 * come from a shared cache, and each placed instance gets its own id scope. Clone writes a
 * hierarchy as the same kind of document and passes it back through Build.
 */
#include "Engine/Scenes/SceneLoader.h"
#include "Engine/Assets/AssetDatabase.h"
#include "Engine/Core/Component.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/ProjectSettings.h"
#include "Engine/Core/Transform.h"
#include "Engine/Core/World.h"
#include "Engine/Reflection/Archive.h"
#include "Engine/Reflection/Json.h"
#include "Engine/Reflection/TypeRegistry.h"
#include <algorithm>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <unordered_map>

namespace Engine {

namespace {

// Bounds how many templates may be open inside one another; CreateTemplateInstance checks it
// before it loads the next one.
constexpr int kMaxTemplateDepth = 16;
// Far deeper than any authored hierarchy; a file nested deeper is refused before anything recurses on it.
constexpr int kMaxChildDepth = 64;

/// A string member, or the fallback when it is missing or of another type (never throws).
std::string StringOr(const Json& node, const char* key, const std::string& fallback) {
    if (!node.is_object()) return fallback;
    auto it = node.find(key);
    return it != node.end() && it->is_string() ? it->get<std::string>() : fallback;
}

/// Resolves {"ref": id} against the ids of one file (a scene, or one template instance), and
/// {"outerRef": id} inside a template instance against the file that places it (so an instance's
/// overrides can point at its neighbours, e.g. two linked instances of one template).
class LocalResolver : public ReferenceResolver {
public:
    // External answers references that are neither ref nor outerRef, which is how a clone reaches
    // live objects. Placing is the scope of the file that holds the instance, and is null for the
    // document's top scope.
    explicit LocalResolver(ReferenceResolver* external, LocalResolver* placing = nullptr)
        : external_(external), placing_(placing) {}
    // Filled while objects are created and read only after that, so a lookup sees the ids of the
    // whole file.
    std::unordered_map<long long, Object*> ids;

    // The key decides the scope: ref looks in this file and outerRef one level out. Neither falls
    // back to another scope when the id is missing, so a wrong id is an error and not a chance
    // match elsewhere.
    Object* Resolve(const Json& ref, std::string& error) override {
        if (ref.is_object() && ref.contains("ref")) return Find(ids, ref["ref"], error);
        if (ref.is_object() && ref.contains("outerRef")) {
            if (!placing_) {
                error = "an outerRef is only meaningful inside a template instance";
                return nullptr;
            }
            return Find(placing_->ids, ref["outerRef"], error);
        }
        if (external_) return external_->Resolve(ref, error);
        error = "not a reference (expected {\"ref\": id})";
        return nullptr;
    }
    // This resolver serves reading, so there is nothing to encode.
    Json Encode(Object*) override { return nullptr; }

private:
    static Object* Find(const std::unordered_map<long long, Object*>& in, const Json& r, std::string& error) {
        if (!r.is_number_integer()) {
            error = "a reference id must be a whole number";
            return nullptr;
        }
        auto it = in.find(r.get<long long>());
        if (it == in.end()) {
            error = "no object or component with id " + std::to_string(r.get<long long>());
            return nullptr;
        }
        return it->second;
    }
    ReferenceResolver* external_;
    LocalResolver* placing_;
};

/// Writing side of a clone: parts of the copied hierarchy become local ids, anything else is kept
/// as an outside reference to the same live object.
class CloneResolver : public ReferenceResolver {
public:
    std::unordered_map<const Object*, long long> ids;
    // Handles and not raw pointers, so an object destroyed before the clone is read back shows up
    // as null in Resolve.
    std::vector<Handle<Object>> outside;

    Json Encode(Object* target) override {
        if (!target) return nullptr;
        auto it = ids.find(target);
        if (it != ids.end()) return Json{{"ref", it->second}};
        // The index in the list is the reference: the first outside object is written as
        // {"outside": 0}. A target met twice gets two entries, which both lead to it.
        outside.emplace_back(target);
        return Json{{"outside", outside.size() - 1}};
    }
    Object* Resolve(const Json& ref, std::string& error) override {
        // Encode stores a size_t, which JSON keeps as an unsigned number, so the check accepts
        // what Encode wrote.
        if (ref.is_object() && ref.contains("outside") && ref["outside"].is_number_unsigned()) {
            size_t i = ref["outside"].get<size_t>();
            if (i < outside.size()) {
                if (Object* o = outside[i].Get()) return o;
                error = "the referenced object no longer exists";
                return nullptr;
            }
        }
        error = "not a reference";
        return nullptr;
    }
};

// A component whose fields are still to be read. It owns none of what it points at: the node lies
// in the document, the template cache or ownedNodes, and the scope in BuildContext, so these must
// stay put until the queue has run.
struct PendingRead {
    Component* component;
    const Json* node;
    LocalResolver* scope;
    std::string where;
};

struct BuildContext {
    World& world;
    std::string file;
    ReferenceResolver* external;
    // A deque, because appending to it does not move earlier elements. Pending reads and nested
    // resolvers keep pointers to these scopes while more are added; a vector would leave them
    // dangling.
    std::deque<LocalResolver> scopes;
    std::deque<Json> ownedNodes; // merged override copies
    std::vector<PendingRead> reads;
    // Holds every object made, including children and objects inside templates, whereas Build's
    // own list has the roots alone.
    std::vector<GameObject*> created;
    std::vector<std::pair<GameObject*, bool>> persistentRoots;
    int templateDepth = 0;
    std::vector<std::string> templateChain; // templates being instantiated, outermost first
};

// Reads one value if its key is present. When it returns false, out is untouched, so the caller
// must not use it.
template <class T> bool ReadVector(const Json& node, const char* key, T& out, const std::string& where) {
    auto it = node.find(key);
    if (it == node.end()) return false;
    // Archive takes a mutable node for both reading and writing; here it is opened in Read mode.
    Json* mutableNode = const_cast<Json*>(&node);
    Archive ar(Archive::Mode::Read, mutableNode, nullptr, where);
    ar(key, out);
    return true;
}

GameObject* CreateNode(const Json& node, Transform* parent, BuildContext& ctx, LocalResolver& scope, bool isRoot);

// Sets just what the node mentions. A template instance passes through here twice, first with the
// template root's node and then with its own, so a key missing from the instance keeps the
// template's value.
void ApplyObjectFields(GameObject* go, const Json& node, BuildContext& ctx) {
    std::string where = ctx.file + ": object '" + go->Name() + "'";
    if (auto it = node.find("tag"); it != node.end() && it->is_string()) go->SetTag(it->get<std::string>());
    if (auto it = node.find("layer"); it != node.end()) {
        if (it->is_string()) {
            // Names are looked up in the project settings; a negative result means unknown, and
            // the object keeps the layer it had.
            int layer = ProjectSettings::Get().NameToLayer(it->get<std::string>());
            if (layer < 0)
                Log::Warning(where + ": unknown layer '" + it->get<std::string>() + "'");
            else
                go->SetLayer(layer);
        } else if (it->is_number_integer() && it->get<int>() >= 0 && it->get<int>() < 32) {
            // Numbers are accepted from 0 to 31; 32 falls through to the warning.
            go->SetLayer(it->get<int>());
        } else {
            Log::Warning(where + ": bad layer");
        }
    }
    Vec3 v;
    Quaternion q;
    if (ReadVector(node, "position", v, where)) go->transform().SetLocalPosition(v);
    if (ReadVector(node, "rotation", q, where)) go->transform().SetLocalRotation(q);
    if (ReadVector(node, "scale", v, where)) go->transform().SetLocalScale(v);
    if (auto it = node.find("active"); it != node.end() && it->is_boolean()) go->SetActive(it->get<bool>());
}

// Attaches the components of one object but does not read their fields, since those may refer to
// objects that do not exist yet. The reads are queued for Build.
void AddComponents(GameObject* go, const Json& comps, BuildContext& ctx, LocalResolver& scope) {
    for (const Json& cj : comps) {
        std::string type = cj["type"].get<std::string>();
        auto c = TypeRegistry::CreateComponent(type);
        if (!c) {
            Log::Warning(ctx.file + ": object '" + go->Name() + "': unknown component type '" + type + "'");
            // The component is left out and its id is not registered, so a reference to that id is
            // reported as unresolved when it is read.
            continue;
        }
        FieldCheck::Report(FieldCheck::InComponent(cj, ctx.file, go->Name()));
        // The raw pointer is needed because ownership moves to the object here.
        Component* raw = go->AttachComponent(std::move(c), false);
        if (auto it = cj.find("enabled"); it != cj.end() && it->is_boolean()) raw->SetEnabled(it->get<bool>());
        if (auto it = cj.find("id"); it != cj.end()) scope.ids[it->get<long long>()] = raw;
        ctx.reads.push_back({raw, &cj, &scope, ctx.file + ": " + go->Name() + "/" + type});
    }
}

// Places a template in three steps: merge the overrides into a copy of its root, build that copy
// in a fresh scope, then apply the instance's own name, fields and id. It returns null when the
// template is missing, nested too deeply or part of itself, and the rest of the document is still
// built.
GameObject* CreateTemplateInstance(const Json& node, Transform* parent, BuildContext& ctx, LocalResolver& outerScope) {
    std::string path = node["template"].get<std::string>();
    if (ctx.templateDepth >= kMaxTemplateDepth) {
        Log::Error(ctx.file + ": templates nest too deeply at '" + path + "'");
        return nullptr;
    }
    // A template that reaches itself would nest until the depth limit, doubling at every level.
    if (std::find(ctx.templateChain.begin(), ctx.templateChain.end(), path) != ctx.templateChain.end()) {
        Log::Error(ctx.file + ": template '" + path + "' includes itself; the inner instance is left out");
        return nullptr;
    }
    const Json* doc = SceneLoader::LoadTemplate(path);
    if (!doc) {
        Log::Warning(ctx.file + ": missing template '" + path + "'");
        return nullptr;
    }
    // LoadTemplate accepts a template only with exactly one root object, so index 0 exists.
    const Json& rootNode = (*doc)["objects"][0];
    // Merge the instance's component overrides into a copy of the template's root node.
    const Json* source = &rootNode;
    if (auto ov = node.find("overrides"); ov != node.end() && ov->is_object()) {
        // A copy, because the cached document is shared by all instances and must not take on the
        // overrides of one.
        Json merged = rootNode;
        for (auto& [key, fields] : ov->items()) {
            if (!fields.is_object()) continue;
            bool applied = false;
            // A key names a component by its id in the template, or by its type.
            for (Json& comp : merged["components"]) {
                // The key is text in JSON, so a numeric id is compared in its string form: "7"
                // matches the component with id 7. The first match in list order wins, so a type
                // name reaches the first of two components of that type, and the second needs its
                // id.
                bool match = (comp.contains("id") && std::to_string(comp["id"].get<long long>()) == key) ||
                             comp["type"].get<std::string>() == key;
                if (match) {
                    // A misspelt override is the instance's fault, reported against the instance's file.
                    std::string instanceName = StringOr(node, "name", StringOr(rootNode, "name", "GameObject"));
                    std::string type = comp["type"].get<std::string>();
                    auto unknown = FieldCheck::UnknownKeys(type, fields, {"type", "id", "enabled"});
                    for (auto& f : unknown) FieldCheck::Report({{ctx.file, instanceName, type, f, false}});
                    // Only fields not reported as unknown are copied; each replaces the template's
                    // whole value for that field.
                    for (auto& [f, val] : fields.items())
                        if (std::find(unknown.begin(), unknown.end(), f) == unknown.end()) comp[f] = val;
                    applied = true;
                    break;
                }
            }
            if (!applied) Log::Warning(ctx.file + ": template '" + path + "' has no component '" + key + "'");
        }
        // The queued reads point into this node after the function returns, so the context keeps
        // it.
        ctx.ownedNodes.push_back(std::move(merged));
        source = &ctx.ownedNodes.back();
    }
    // While the template is built, messages should name the template's file; the placing file's
    // name comes back afterwards.
    std::string savedFile = ctx.file;
    ctx.file = path + ".json";
    ++ctx.templateDepth;
    ctx.templateChain.push_back(path);
    // With a scope for each instance, two instances of one template can both use id 1 without
    // clashing. The outer scope is passed along so that outerRef can reach the placing file.
    ctx.scopes.emplace_back(ctx.external, &outerScope);
    LocalResolver& inner = ctx.scopes.back();
    GameObject* go = CreateNode(*source, parent, ctx, inner, false);
    ctx.templateChain.pop_back();
    --ctx.templateDepth;
    ctx.file = savedFile;
    if (!go) return nullptr;
    // The instance's own fields override the template root's.
    if (auto it = node.find("name"); it != node.end() && it->is_string()) {
        go->SetName(it->get<std::string>());
        go->transform().SetName(go->Name());
        // Transform and components carry their own copy of the object's name, so a rename has to
        // reach each of them.
        for (auto& c : go->Components()) c->SetName(go->Name());
    }
    ApplyObjectFields(go, node, ctx);
    // The placing file's id stands for the instance's root object. Ids inside the template stay in
    // the inner scope and cannot be reached by ref from outside.
    if (auto it = node.find("id"); it != node.end()) outerScope.ids[it->get<long long>()] = go;
    return go;
}

// Builds one object and then its subtree; parents come before children, since a child is created
// under an existing transform. It relies on ValidateNode having checked the types, as the get
// calls do not check again.
GameObject* CreateNode(const Json& node, Transform* parent, BuildContext& ctx, LocalResolver& scope, bool isRoot) {
    if (node.contains("template")) return CreateTemplateInstance(node, parent, ctx, scope);
    std::string name = StringOr(node, "name", "GameObject");
    GameObject* go = ctx.world.CreateObject(name, parent);
    // Stays set until Build has run all the reads.
    go->SetConstructing(true);
    ctx.created.push_back(go);
    // A node's ids go into the scope it was called with, so children share the scope of their
    // file.
    if (auto it = node.find("id"); it != node.end()) scope.ids[it->get<long long>()] = go;
    ApplyObjectFields(go, node, ctx);
    if (auto it = node.find("persistent"); isRoot && it != node.end() && it->is_boolean() && it->get<bool>())
        ctx.persistentRoots.push_back({go, true});
    if (auto it = node.find("components"); it != node.end()) AddComponents(go, *it, ctx, scope);
    if (auto it = node.find("children"); it != node.end())
        for (const Json& child : *it) CreateNode(child, &go->transform(), ctx, scope, false);
    return go;
}

/// Where the validator is, as a chain of parts: the path string is only built for a message.
struct NodePath {
    // Points to the caller's entry on the stack, so a path is usable only during the recursion
    // that made it.
    const NodePath* parent;
    const char* key; // "objects", "children", "components"
    size_t index;
    std::string Text() const {
        // Builds the path from the outermost part inwards, for example
        // objects[0].children[2].components[1].
        std::string head = parent ? parent->Text() + "." : std::string();
        return head + key + "[" + std::to_string(index) + "]";
    }
};

// Checks one node and, recursively, its children, stopping at the first problem with its path in
// reason. The ids set is shared by the whole document.
bool ValidateNode(const Json& node, const NodePath& at, int depth, std::set<long long>& ids, std::string& reason) {
    auto fail = [&](const NodePath& p, const std::string& what) {
        reason = p.Text() + what;
        return false;
    };
    if (!node.is_object()) return fail(at, ": an object entry must be a JSON object");
    // Roots have depth 0, so depth 64 is still accepted and 65 is refused.
    if (depth > kMaxChildDepth)
        return fail(at, ": children nest more than " + std::to_string(kMaxChildDepth) + " levels deep");
    auto checkId = [&](const Json& n, const NodePath& p) {
        auto it = n.find("id");
        if (it == n.end()) return true;
        if (!it->is_number_integer()) return fail(p, ".id: must be a whole number");
        // Objects and components draw on the same ids, so an object and a component with the same
        // number also count as a duplicate. The insert reports whether the id was new.
        if (!ids.insert(it->get<long long>()).second)
            return fail(p, ".id: id " + std::to_string(it->get<long long>()) + " is used twice");
        return true;
    };
    if (!checkId(node, at)) return false;
    if (auto it = node.find("name"); it != node.end() && !it->is_string()) return fail(at, ".name: must be a string");
    // Every key the loader reads is of the kind it expects, so building never meets a surprise.
    for (const char* key : {"active", "persistent"})
        if (auto it = node.find(key); it != node.end() && !it->is_boolean())
            return fail(at, std::string(".") + key + ": must be true or false");
    if (auto it = node.find("tag"); it != node.end() && !it->is_string()) return fail(at, ".tag: must be a string");
    if (auto it = node.find("template"); it != node.end()) {
        if (!it->is_string() || it->get<std::string>().empty()) return fail(at, ".template: must be a template path");
        if (auto ov = node.find("overrides"); ov != node.end() && !ov->is_object())
            return fail(at, ".overrides: must be an object");
        // Components and children beside a template key are not checked, because CreateNode does
        // not read them either.
        return true;
    }
    if (auto it = node.find("components"); it != node.end()) {
        if (!it->is_array()) return fail(at, ".components: must be a list");
        for (size_t i = 0; i < it->size(); ++i) {
            const Json& c = (*it)[i];
            NodePath here{&at, "components", i};
            if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
                return fail(here, ": a component needs a \"type\"");
            if (auto e = c.find("enabled"); e != c.end() && !e->is_boolean())
                return fail(here, ".enabled: must be true or false");
            if (!checkId(c, here)) return false;
        }
    }
    if (auto it = node.find("children"); it != node.end()) {
        if (!it->is_array()) return fail(at, ".children: must be a list");
        for (size_t i = 0; i < it->size(); ++i)
            if (!ValidateNode((*it)[i], NodePath{&at, "children", i}, depth + 1, ids, reason)) return false;
    }
    return true;
}

// Holds parsed templates by path for the life of the process. A null entry means the template was
// found but is broken. Each document sits behind its own pointer, so its address stays the same
// while the map grows.
std::map<std::string, std::unique_ptr<Json>>& TemplateCache() {
    static std::map<std::string, std::unique_ptr<Json>> cache;
    return cache;
}

// Looks for unknown fields without building anything. A template instance has only its overrides
// checked, against the component types in the template's root; the template's own fields belong to
// its own file.
void CollectUnknownFields(const Json& node, const std::string& file, std::vector<UnknownField>& out, int depth) {
    if (!node.is_object() || depth > kMaxChildDepth) return;
    if (auto t = node.find("template"); t != node.end() && t->is_string()) {
        auto ov = node.find("overrides");
        if (ov == node.end() || !ov->is_object()) return;
        const Json* doc = SceneLoader::LoadTemplate(t->get<std::string>());
        if (!doc) return;
        const Json& root = (*doc)["objects"][0];
        std::string name = StringOr(node, "name", StringOr(root, "name", "GameObject"));
        auto comps = root.find("components");
        if (comps == root.end() || !comps->is_array()) return;
        for (auto& [key, fields] : ov->items()) {
            for (const Json& comp : *comps) {
                // Repeats the matching rule of CreateTemplateInstance, so a key is checked against
                // the same component it would change. The types are tested here because this
                // document need not have passed Validate.
                bool match = (comp.contains("id") && comp["id"].is_number_integer() &&
                              std::to_string(comp["id"].get<long long>()) == key) ||
                             StringOr(comp, "type", "") == key;
                if (!match) continue;
                std::string type = StringOr(comp, "type", "");
                for (auto& f : FieldCheck::UnknownKeys(type, fields, {"type", "id", "enabled"}))
                    out.push_back({file, name, type, f, false});
                break;
            }
        }
        return;
    }
    std::string name = StringOr(node, "name", "GameObject");
    if (auto comps = node.find("components"); comps != node.end() && comps->is_array())
        for (const Json& c : *comps) {
            auto found = FieldCheck::InComponent(c, file, name);
            out.insert(out.end(), found.begin(), found.end());
        }
    if (auto children = node.find("children"); children != node.end() && children->is_array())
        for (const Json& child : *children) CollectUnknownFields(child, file, out, depth + 1);
}

// ---- Clone -------------------------------------------------------------------------------------

void AssignIds(GameObject& go, CloneResolver& r, long long& next) {
    // Numbers are given parent first: an object gets 1, its two components 2 and 3, and its first
    // child 4. The whole tree must be numbered before WriteNode starts, or a reference to a later
    // part would be encoded as an outside object.
    r.ids[&go] = next++;
    r.ids[&go.transform()] = r.ids[&go]; // a transform reference is a reference to its object
    for (auto& c : go.Components())
        if (!c->State().destroying) r.ids[c.get()] = next++;
    for (auto* child : go.transform().Children()) AssignIds(child->gameObject(), r, next);
}

// Writes an object and its subtree in the format that CreateNode reads, with references encoded by
// the resolver. Components being destroyed and children waiting for destruction are left out.
Json WriteNode(GameObject& go, CloneResolver& r) {
    Json n = Json::object();
    n["id"] = r.ids[&go];
    n["name"] = go.Name();
    n["tag"] = go.Tag();
    n["layer"] = go.Layer();
    n["active"] = go.ActiveSelf();
    Archive ar(Archive::Mode::Write, &n, &r, go.Name());
    Vec3 p = go.transform().LocalPosition(), s = go.transform().LocalScale();
    Quaternion q = go.transform().LocalRotation();
    ar("position", p);
    ar("rotation", q);
    ar("scale", s);
    Json comps = Json::array();
    for (auto& c : go.Components()) {
        if (c->State().destroying) continue;
        std::string type = c->TypeName();
        // Build makes components through the registry, so a type it cannot create is skipped with
        // a warning.
        if (!TypeRegistry::Find(type) || !TypeRegistry::Find(type)->createComponent) {
            Log::Warning("Clone: " + go.Name() + " has a component of unregistered type " + type + ", not copied");
            continue;
        }
        Json cj = Json::object();
        Archive car(Archive::Mode::Write, &cj, &r, go.Name());
        c->Reflect(car);
        // Written after Reflect, so these three loader keys replace any reflected field with the
        // same name.
        cj["type"] = type;
        cj["id"] = r.ids[c.get()];
        cj["enabled"] = c->Enabled();
        comps.push_back(std::move(cj));
    }
    n["components"] = std::move(comps);
    Json children = Json::array();
    for (auto* child : go.transform().Children()) {
        if (child->gameObject().PendingDestroy()) continue;
        children.push_back(WriteNode(child->gameObject(), r));
    }
    n["children"] = std::move(children);
    return n;
}

} // namespace

bool SceneLoader::Validate(const Json& doc, std::string& reason) {
    if (!doc.is_object()) {
        reason = "the file must hold a JSON object";
        return false;
    }
    auto it = doc.find("objects");
    if (it == doc.end() || !it->is_array()) {
        reason = "\"objects\" must be a list";
        return false;
    }
    // One set for all roots, so an id must be unique across the whole document and not just within
    // one object tree.
    std::set<long long> ids;
    for (size_t i = 0; i < it->size(); ++i)
        if (!ValidateNode((*it)[i], NodePath{nullptr, "objects", i}, 0, ids, reason)) return false;
    return true;
}

// Makes nothing if validation fails. Otherwise it appends the new roots to those already in the
// vector and returns true, even when some nodes gave no object, so a caller that needs one must
// also check that roots is not empty.
bool SceneLoader::Build(const Json& doc, const std::string& file, World& world, Transform* parent,
                        std::vector<GameObject*>& roots, ReferenceResolver* external) {
    std::string reason;
    if (!Validate(doc, reason)) {
        Log::Error(file + ": " + reason);
        return false;
    }
    BuildContext ctx{world, file, external};
    ctx.scopes.emplace_back(external);
    // Stays valid while templates add scopes behind it, because the deque grows at its end.
    LocalResolver& top = ctx.scopes.front();
    std::vector<GameObject*> built;
    // A node counts as a root only when the document is built without a parent, so persistent is
    // ignored under one.
    for (const Json& node : doc["objects"])
        if (GameObject* go = CreateNode(node, parent, ctx, top, parent == nullptr)) built.push_back(go);

    // Fields are read once every object exists, so references may point forwards.
    for (auto& r : ctx.reads) {
        Archive ar(Archive::Mode::Read, const_cast<Json*>(r.node), r.scope, r.where);
        Component* c = r.component;
        World::SafeCall(c, "read", [&] { c->Reflect(ar); });
    }
    // Cleared for all objects before any is activated, so activation meets a fully read hierarchy
    // in which references are already set.
    for (GameObject* go : ctx.created) go->SetConstructing(false);
    // Persistent roots are marked before activation.
    for (auto& [go, persistent] : ctx.persistentRoots) world.DontDestroyOnLoad(go);
    world.ActivateNew(built);
    roots.insert(roots.end(), built.begin(), built.end());
    return true;
}

bool SceneLoader::LoadSceneFile(const std::string& name, World& world, std::vector<GameObject*>& roots) {
    std::string file = "scenes/" + name + ".json";
    auto doc = AssetDatabase::Get().ReadJson(file);
    if (!doc) return false;
    return Build(*doc, file, world, nullptr, roots);
}

// Returns the cached document, or null if it is missing or broken. The pointer belongs to the
// cache and is good until ClearTemplateCache.
const Json* SceneLoader::LoadTemplate(const std::string& path) {
    auto& cache = TemplateCache();
    auto it = cache.find(path);
    if (it != cache.end()) return it->second.get();
    std::string file = path + ".json";
    // A missing file is not remembered, so a template added later is found at the next call.
    if (AssetDatabase::Get().FindFile(file).empty()) return nullptr;
    auto doc = AssetDatabase::Get().ReadJson(file);
    std::unique_ptr<Json> stored;
    if (doc) {
        std::string reason;
        if (!Validate(*doc, reason)) {
            Log::Error(file + ": " + reason);
        } else if ((*doc)["objects"].size() != 1) {
            Log::Error(file + ": a template must hold exactly one root object");
        } else {
            stored = std::make_unique<Json>(std::move(*doc));
        }
    }
    // A broken template is remembered as broken so it is reported once, not on every instance.
    Json* raw = stored.get();
    cache[path] = std::move(stored);
    return raw;
}

std::vector<UnknownField> SceneLoader::UnknownFields(const Json& doc, const std::string& file) {
    std::vector<UnknownField> out;
    if (auto objects = doc.find("objects"); doc.is_object() && objects != doc.end() && objects->is_array())
        for (const Json& node : *objects) CollectUnknownFields(node, file, out, 0);
    return out;
}

// Invalidates the pointers LoadTemplate has returned, so it must not run during a Build, whose
// queued reads may point into these documents.
void SceneLoader::ClearTemplateCache() { TemplateCache().clear(); }

GameObject* SceneLoader::Instantiate(const std::string& templatePath, Transform* parent) {
    World* world = World::CurrentOrNull();
    if (!world) return nullptr;
    // Wraps the path in a document with one template node, so a run-time instance takes the same
    // route as one placed in a scene.
    Json doc = {{"objects", Json::array({Json{{"template", templatePath}}})}};
    // Looked up here first to give a message of its own; Build then finds the template in the
    // cache.
    const Json* t = LoadTemplate(templatePath);
    if (!t) {
        Log::Error("Instantiate: no template '" + templatePath + "'");
        return nullptr;
    }
    std::vector<GameObject*> roots;
    // The template can load and its instance still fail, in which case Build returns true with no
    // root.
    if (!Build(doc, templatePath + ".json", *world, parent, roots) || roots.empty()) return nullptr;
    return roots.front();
}

// Copies by writing the hierarchy to JSON and building it again. References within the hierarchy
// lead to the copies, and references out of it lead to the same live objects as before. Returns
// null if nothing could be built.
GameObject* SceneLoader::Clone(GameObject& original, Transform* parent) {
    CloneResolver writer;
    long long next = 1;
    AssignIds(original, writer, next);
    Json root = WriteNode(original, writer);
    root["name"] = original.Name() + "(Clone)";
    if (!parent) {
        // A clone without a parent keeps the original's place in the world.
        Archive ar(Archive::Mode::Write, &root, nullptr);
        // Without a parent, local and world space are the same, so world values replace the local
        // ones from WriteNode. An original at local x 1 under an unrotated, unscaled parent at x
        // 10 gives a clone at x 11. The scale stays the local one.
        Vec3 p = original.transform().Position();
        Quaternion q = original.transform().Rotation();
        ar("position", p);
        ar("rotation", q);
    }
    Json doc = {{"objects", Json::array({std::move(root)})}};
    std::vector<GameObject*> roots;
    // The writer is passed as the external resolver, because only it knows which object each
    // outside index stands for.
    if (!Build(doc, "clone of " + original.Name(), original.world(), parent, roots, &writer) || roots.empty())
        return nullptr;
    return roots.front();
}

} // namespace Engine
