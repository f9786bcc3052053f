/*
 * Defines the event for a closed contest form and the hub that delivers it through EventHub's
 * shared listener list.
 */
#pragma once
#include "Orbelin/Events/EventHub.h"

namespace Orbelin::Events {

// Kept outside the hub class because EventHub needs Type and Response as template arguments before
// that class is complete. The hub also inherits this struct, so callers can write
// IntegrativeContainerEvent::Type.
struct IntegrativeContainerEventTypes {
    enum class Type { ContestFormClosed = 0 };
    enum class Status { Ok = 0 };
    struct Response {
        Status status = Status::Ok;
        bool shown = false;
    };
};

/// The web container's hub: tells listeners that the contest form was closed.
class IntegrativeContainerEvent : public EventHub<IntegrativeContainerEvent, IntegrativeContainerEventTypes::Type,
                                                  IntegrativeContainerEventTypes::Response>,
                                  public IntegrativeContainerEventTypes {
public:
    static std::string HubName() { return "IntegrativeContainerEvent"; }
    static Engine::GameObject* FrameworkObject();
};

} // namespace Orbelin::Events
