/*
 * Reads and raises counters that the portal keeps by key. GetCounter returns the key and count
 * found in the answer, while IncrementCounter sends a signed increment and reports only the
 * verdict. A caller that needs the new total has to follow an increment with GetCounter.
 */
#include "Orbelin/Network/Services/Metric.h"
#include "Engine/Reflection/TypeRegistry.h"
#include "Orbelin/Network/Events/Metric_GetCounterEvent.h"
#include "Orbelin/Network/Events/Metric_IncrementCounterEvent.h"
#include "Orbelin/Network/RestAPI.h"

KELO_REGISTER_TYPE_AS(Orbelin::Network::Services::Metric, "Metric");

namespace Orbelin::Network::Services {

using Data::ResponseData;
using namespace Orbelin::Network::Events;

void Metric::GetCounter(const std::string& key, const std::optional<std::string>& token) {
    if (!NetworkServicesEnabled()) return;
    Data::RequestData d;
    d.Add("token", token).Add("key", key);
    Call<Metric_GetCounterEvent>("getCounter", d, "Network error",
                                 [](const ResponseData& item, Metric_GetCounterEvent::Response& res) {
                                     // This key is the one in the answer, not the method's
                                     // parameter, which the lambda does not capture. Both values
                                     // are read before the verdict but copied only after a good
                                     // one, so a refused request leaves key and count in the
                                     // response unchanged.
                                     auto key = item.Text("key");
                                     int32_t count = item.Int("count");
                                     if (!StatusVerdict(item, res)) return;
                                     res.key = key;
                                     res.count = count;
                                 });
}

void Metric::IncrementCounter(const std::string& key, int increment, const std::optional<std::string>& token) {
    int32_t signature = RestAPI::Signature(increment); // before the switch, as the portal expects
    if (!NetworkServicesEnabled()) return;
    Data::RequestData d;
    // The signature was computed from this same increment, so the two must change together if the
    // value is ever adjusted before sending.
    d.Add("key", key).Add("increment", increment).Add("signature", static_cast<int>(signature)).Add("token", token);
    Call<Metric_IncrementCounterEvent>("incrementCounter", d, "Network error",
                                       [](const ResponseData& item, Metric_IncrementCounterEvent::Response& res) {
                                           item.Text("code"); // the portal's own word, checked but not passed on
                                           StatusVerdict(item, res);
                                       });
}

} // namespace Orbelin::Network::Services
