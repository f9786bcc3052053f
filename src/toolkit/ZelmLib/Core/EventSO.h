#pragma once
#include "Engine/Assets/DataAsset.h"
#include "Engine/Core/Handle.h"
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ZelmLib::Core {

class EventSOListener;

/// An event channel: raised by one component, heard by many. Listener components are served
/// before code callbacks; within each list the latest registration is served first.
class EventSO : public Engine::DataAsset {
public:
    void Reflect(Engine::Archive& ar) override {
        ar("logWhenRaised", logWhenRaised);
        ar("userComment", userComment);
    }

    void Raise();
    /// Duplicates are not refused: a listener registered twice runs twice.
    void RegisterListener(EventSOListener* listener);
    void UnregisterListener(EventSOListener* listener);
    /// A code callback is identified by its owner and key; the same pair removes it again.
    void RegisterAction(const void* owner, std::string key, std::function<void()> action);
    void UnregisterAction(const void* owner, const std::string& key);

    size_t ListenerCount() const { return listeners_.size(); }
    size_t ActionCount() const { return actions_.size(); }

    bool logWhenRaised = false;
    std::string userComment;

private:
    // Entries are shared with a raise in progress, which skips the ones removed meanwhile.
    struct ListenerEntry {
        Engine::Handle<EventSOListener> listener;
        EventSOListener* raw;
        bool live = true;
    };
    struct ActionEntry {
        const void* owner;
        std::string key;
        std::function<void()> fn;
        bool live = true;
    };
    std::vector<std::shared_ptr<ListenerEntry>> listeners_;
    std::vector<std::shared_ptr<ActionEntry>> actions_;
};

} // namespace ZelmLib::Core
