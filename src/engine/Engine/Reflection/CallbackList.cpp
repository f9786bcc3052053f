/*
 * Runs named operations on target objects from stored entries, then plain code listeners, and
 * converts the entries to and from JSON. Invoke resolves each handle and passes the entry to Call,
 * which finds the operation through TypeRegistry and runs it inside World::SafeCall. Listeners are
 * wrapped by Guarded on the way in and are not part of the JSON.
 */
#include "Engine/Reflection/CallbackList.h"
#include "Engine/Core/Component.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/World.h"
#include "Engine/Reflection/Json.h"
#include "Engine/Reflection/TypeRegistry.h"

namespace Engine {

// True means an operation was found and handed to SafeCall, not that it succeeded. For a
// GameObject without the operation itself, the first component that has it gets the call and later
// ones are not asked.
bool CallbackList::Call(Object& target, const std::string& operation, const Json& arg) {
    const OperationFn* op = TypeRegistry::FindOperation(target, operation);
    if (!op) {
        // An object reference may name the object while the operation lives on one of its components.
        if (auto* go = dynamic_cast<GameObject*>(&target)) {
            for (auto& c : go->Components()) {
                if (c->State().destroying) continue;
                if (const OperationFn* cop = TypeRegistry::FindOperation(*c, operation)) {
                    World::SafeCall(c.get(), operation.c_str(), [&] { (*cop)(*c, arg); });
                    return true;
                }
            }
        }
        Log::Warning("Callback: " + target.TextForm() + " has no operation '" + operation + "'");
        return false;
    }
    World::SafeCall(dynamic_cast<Component*>(&target), operation.c_str(), [&] { (*op)(target, arg); });
    return true;
}

void CallbackList::AddEntry(Object* target, std::string operation) {
    entries_.push_back({Handle<Object>(target), std::move(operation), nullptr});
}

// A null argument is stored as no argument, the same as the overload without one.
void CallbackList::AddEntry(Object* target, std::string operation, const Json& arg) {
    entries_.push_back(
        {Handle<Object>(target), std::move(operation), arg.is_null() ? nullptr : std::make_shared<const Json>(arg)});
}

std::function<void()> CallbackList::Guarded(std::function<void()> fn) {
    // An empty function is returned unwrapped, since a wrapper around it would look callable.
    if (!fn) return fn;
    return [fn = std::move(fn)] { World::SafeCall(nullptr, "callback listener", fn); };
}

void CallbackList::Invoke() const {
    // Copy first: an entry may change this list (a button that rebinds itself).
    auto entries = entries_;
    // The copies share the argument through its shared_ptr, so it stays alive even if the original
    // entry is erased during the call.
    for (auto& e : entries) {
        Object* t = e.target.Get();
        if (!t || e.operation.empty()) continue;
        static const Json none;
        Call(*t, e.operation, e.arg ? *e.arg : none);
    }
    listeners_.Invoke();
}

void Serializer<CallbackList>::Read(const Json& j, CallbackList& v, Archive& ar) {
    v.Entries().clear();
    if (j.is_null()) return;
    if (!j.is_array()) throw std::runtime_error("expected a list of callbacks");
    for (size_t i = 0; i < j.size(); ++i) {
        const Json& e = j[i];
        ar.WithNode(ar.Node(), detail::IndexPath(i), [&] {
            if (!e.is_object()) {
                ar.Warn("a callback must be an object");
                return;
            }
            CallbackEntry entry;
            entry.operation = e.value("operation", std::string());
            // The contains check comes first because indexing a const JSON object with a missing
            // key is not allowed.
            if (e.contains("arg") && !e["arg"].is_null()) entry.arg = std::make_shared<const Json>(e["arg"]);
            if (e.contains("target")) Serializer<Handle<Object>>::Read(e["target"], entry.target, ar);
            if (entry.operation.empty()) ar.Warn("callback without an operation");
            // An entry without an operation is kept, so writing the list back does not lose it;
            // Invoke skips it.
            v.Entries().push_back(std::move(entry));
        });
    }
}

void Serializer<CallbackList>::Write(Json& j, const CallbackList& v, Archive& ar) {
    j = Json::array();
    for (auto& e : v.Entries()) {
        Json o = Json::object();
        Json t;
        Serializer<Handle<Object>>::Write(t, e.target, ar);
        o["target"] = t;
        o["operation"] = e.operation;
        if (e.arg) o["arg"] = *e.arg;
        j.push_back(std::move(o));
    }
}

} // namespace Engine
