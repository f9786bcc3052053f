/*
 * Gates the services on the application's configuration and posts their envelopes to the gateway
 * address taken from RestAPI.
 */
#include "Orbelin/Network/ServiceBase.h"
#include "Engine/Net/Http.h"
#include "Orbelin/Core/Pimlo.h"
#include "Orbelin/Network/RestAPI.h"
#include "Orbelin/Tools/Trace.h"

namespace Orbelin::Network {

bool ServiceBase::NetworkServicesEnabled() {
    auto* config = Core::Pimlo::Config();
    if (config && config->networkServises == Core::ApplicationConfig::NetworkServices::Enabled) return true;
    Tools::Trace::LogWarning("Network services are disabled!");
    return false;
}

void ServiceBase::Request(const std::string& targetURI, const Data::RequestData& data,
                          std::function<void(const Engine::HttpResult&)> handler) const {
    std::string url = RestAPI::URL();
    auto slot = url.find("{0}");
    // Fills the service name into the address; 3 is the length of "{0}". A Service() of "Foo"
    // turns /rest/{0}/amfJson into /rest/Foo/amfJson.
    if (slot != std::string::npos) url.replace(slot, 3, Service());
    Engine::Http::Post(url, Data::RequestData::Envelope(targetURI, data), std::move(handler));
}

} // namespace Orbelin::Network
