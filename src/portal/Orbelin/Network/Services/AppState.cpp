/*
 * Lists, saves, loads and removes the application's saved states, which the portal keeps under
 * slot numbers. Each operation builds a RequestData, hands it to Call with the event type that
 * carries the answer, and lets StatusVerdict decide whether the payload reaches the response. With
 * network services off an operation returns before Call, so no request goes out. The class keeps
 * no state of its own between calls.
 */
#include "Orbelin/Network/Services/AppState.h"
#include "Engine/Reflection/TypeRegistry.h"
#include "Orbelin/Network/Events/AppState_GetAppStatesEvent.h"
#include "Orbelin/Network/Events/AppState_LoadAppStateEvent.h"
#include "Orbelin/Network/Events/AppState_RemoveAppStateEvent.h"
#include "Orbelin/Network/Events/AppState_SaveAppStateEvent.h"
#include "Orbelin/Tools/Coder.h"

KELO_REGISTER_TYPE_AS(Orbelin::Network::Services::AppState, "AppState");

namespace Orbelin::Network::Services {

using Data::ResponseData;
using namespace Orbelin::Network::Events;

void AppState::GetAppStates(const std::optional<std::string>& token) {
    if (!NetworkServicesEnabled()) return;
    Data::RequestData d;
    d.Add("token", token);
    Call<AppState_GetAppStatesEvent>("getAppStates", d, "Network error",
                                     [](const ResponseData& item, AppState_GetAppStatesEvent::Response& res) {
                                         // The list is read ahead of the verdict, and both must be
                                         // there before the response changes. An answer without
                                         // "slots" leaves res.slots as it was, even after a good
                                         // verdict, whereas an empty list replaces it with an
                                         // empty vector.
                                         auto slots = item.RecordList("slots");
                                         if (!StatusVerdict(item, res) || !slots) return;
                                         std::vector<AppState_GetAppStatesEvent::Slot> out;
                                         for (const auto& s : *slots)
                                             out.push_back({s.Int("slotNumber"), s.Text("metadata")});
                                         res.slots = std::move(out);
                                     });
}

void AppState::SaveAppState(int slotNumber, const std::string& metaData, const StateData& stateData,
                            const std::optional<std::string>& token) {
    // Wraps the one state in a vector and forwards it, so the portal receives an array in both
    // cases and the request is built in one place.
    SaveAppState(slotNumber, metaData, std::vector<StateData>{stateData}, token);
}

void AppState::SaveAppState(int slotNumber, const std::string& metaData, const std::vector<StateData>& stateData,
                            const std::optional<std::string>& token) {
    if (!NetworkServicesEnabled()) return;
    // An ordered_json keeps keys in insertion order, so each entry is written with "name" before
    // "state". Starting from array() makes an empty stateData go out as [] and not as null.
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const auto& s : stateData) {
        nlohmann::ordered_json e = nlohmann::ordered_json::object();
        e["name"] = s.name;
        e["state"] = s.state;
        list.push_back(std::move(e));
    }
    Data::RequestData d;
    // The list is moved into the request and must not be used after this line.
    d.Add("token", token).Add("slotNumber", slotNumber).Add("metaData", metaData).AddJson("data", std::move(list));
    Call<AppState_SaveAppStateEvent>(
        "saveAppState", d, "Network error",
        [](const ResponseData& item, AppState_SaveAppStateEvent::Response& res) { StatusVerdict(item, res); });
}

void AppState::LoadAppState(int slotNumber, const std::string& resourceName, const std::optional<std::string>& token) {
    if (!NetworkServicesEnabled()) return;
    Data::RequestData d;
    d.Add("token", token).Add("slotNumber", slotNumber).Add("resourceName", resourceName);
    Call<AppState_LoadAppStateEvent>("loadAppState", d, "Network error",
                                     [](const ResponseData& item, AppState_LoadAppStateEvent::Response& res) {
                                         // Decoding comes before the verdict, but its result is
                                         // passed on only after a good one; otherwise res.state
                                         // stays untouched.
                                         auto state = Tools::Coder::DecodeBase64(item.Text("state"));
                                         if (StatusVerdict(item, res)) res.state = state;
                                     });
}

void AppState::RemoveAppState(int slotNumber, const std::optional<std::string>& token) {
    if (!NetworkServicesEnabled()) return;
    Data::RequestData d;
    d.Add("token", token).Add("slotNumber", slotNumber);
    // Nothing but the verdict comes back, so a caller that shows the slots has to ask for them
    // again with GetAppStates.
    Call<AppState_RemoveAppStateEvent>(
        "removeAppState", d, "Network error",
        [](const ResponseData& item, AppState_RemoveAppStateEvent::Response& res) { StatusVerdict(item, res); });
}

} // namespace Orbelin::Network::Services
