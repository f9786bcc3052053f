#pragma once
#include "Orbelin/Core/Pimlo.h"
#include "Orbelin/Events/EventHub.h"

namespace Orbelin::Network::Events {

/// The common Status of the operation hubs.
enum class ServiceStatus { Ok = 0, Error = 1, NetworkError = 2, HttpError = 3 };

/// An operation's hub, on the framework object like every hub of the portal client.
template <class Derived, class TypeEnum, class Response>
class ServiceEventHub : public Orbelin::Events::EventHub<Derived, TypeEnum, Response> {
public:
    static Engine::GameObject* FrameworkObject() {
        auto* p = Orbelin::Core::Pimlo::Instance();
        return p ? &p->gameObject() : nullptr;
    }
};

} // namespace Orbelin::Network::Events
