#include "Orbelin/Network/Services/ServerStatus.h"
#include "Engine/Reflection/TypeRegistry.h"
#include "Orbelin/Network/Events/ServerStatus_GetServerStatusEvent.h"

KELO_REGISTER_TYPE_AS(Orbelin::Network::Services::ServerStatus, "ServerStatus");

namespace Orbelin::Network::Services {

using Data::ResponseData;
using Events::ServerStatus_GetServerStatusEvent;

void ServerStatus::GetServerStatus(const std::optional<std::string>& token) {
    if (!NetworkServicesEnabled()) return;
    Data::RequestData d;
    d.Add("token", token);
    Call<ServerStatus_GetServerStatusEvent>(
        "getServerStatus", d, "Network error",
        [](const ResponseData& item, ServerStatus_GetServerStatusEvent::Response& res) {
            int64_t now = item.Int64("now");
            if (!StatusVerdict(item, res)) return;
            // A clock reading beyond what a time point holds cannot be a date.
            constexpr int64_t kLimit = 253402300799999; // the last millisecond of year 9999
            if (now < -kLimit || now > kLimit) throw ResponseData::FormatError("'now' is out of range");
            res.milliseconds = now;
            // A time point is zone-free; shown in the device's zone by whoever prints it.
            res.dateTime = std::chrono::system_clock::time_point(std::chrono::milliseconds(now));
        });
}

} // namespace Orbelin::Network::Services
