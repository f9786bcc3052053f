#pragma once
#include "Engine/Core/Event.h"
#include "Engine/Core/Handle.h"
#include "Engine/Reflection/Archive.h"
#include "Engine/Reflection/JsonFwd.h"
#include <memory>
#include <string>
#include <vector>

namespace Engine {

/// One authored entry of a callback list: call `operation` on `target` with an optional fixed argument.
struct CallbackEntry {
    Handle<Object> target;
    std::string operation;
    std::shared_ptr<const Json> arg; // none when the entry has no argument
};

/// An editor-style callback list: authored entries (data, from scene files) run first, in file
/// order, then code listeners in the order they were added. Entries whose target is gone are skipped.
class CallbackList {
public:
    void Invoke() const;
    /// Code listeners, identified by owner and key so they can be removed again.
    /// A listener that throws is logged at error level; the ones after it still run.
    void AddListener(const void* owner, std::string key, std::function<void()> fn) {
        listeners_.AddListener(owner, std::move(key), Guarded(std::move(fn)));
    }
    void AddListener(std::function<void()> fn) { listeners_.AddListener(Guarded(std::move(fn))); }
    void RemoveListener(const void* owner, const std::string& key) { listeners_.RemoveListener(owner, key); }
    void RemoveAllListeners() { listeners_.Clear(); }
    size_t ListenerCount() const { return listeners_.Count(); }

    std::vector<CallbackEntry>& Entries() { return entries_; }
    const std::vector<CallbackEntry>& Entries() const { return entries_; }
    void AddEntry(Object* target, std::string operation);
    void AddEntry(Object* target, std::string operation, const Json& arg);
    /// Calls one operation by name on a target, logging when the target has no such operation.
    static bool Call(Object& target, const std::string& operation, const Json& arg);

private:
    static std::function<void()> Guarded(std::function<void()> fn);
    std::vector<CallbackEntry> entries_;
    Event<> listeners_;
};

/// In files a callback list is a list of {"target": {"ref": id}, "operation": "Name", "arg": value}.
template <> struct Serializer<CallbackList> {
    static void Read(const Json& j, CallbackList& v, Archive& ar);
    static void Write(Json& j, const CallbackList& v, Archive& ar);
};

} // namespace Engine
