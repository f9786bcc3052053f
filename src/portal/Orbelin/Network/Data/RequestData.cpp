/*
 * Collects an operation's named arguments in an ordered JSON object and wraps them in a request
 * envelope. The Add methods return the object itself, so calls can be chained. Adding a key again
 * replaces its value but keeps its first position in the output.
 */
#include "Orbelin/Network/Data/RequestData.h"

namespace Orbelin::Network::Data {

RequestData& RequestData::Add(const std::string& key, const std::optional<std::string>& text) {
    json_[key] = text.value_or("");
    return *this;
}
RequestData& RequestData::Add(const std::string& key, int value) {
    json_[key] = value;
    return *this;
}
RequestData& RequestData::Add(const std::string& key, bool value) {
    json_[key] = value;
    return *this;
}
RequestData& RequestData::Add(const std::string& key, const std::optional<std::vector<std::string>>& list) {
    json_[key] = list ? nlohmann::ordered_json(*list) : nlohmann::ordered_json::array();
    return *this;
}
RequestData& RequestData::AddJson(const std::string& key, nlohmann::ordered_json value) {
    json_[key] = std::move(value);
    return *this;
}

// The arguments become the only entry of data, inside the only entry of bodies. For target "X" and
// a = 1 the result is
// {"version":3,"headers":[],"bodies":[{"targetURI":"X","responseURI":"/1","data":[{"a":1}]}]}.
std::string RequestData::Envelope(const std::string& targetURI, const RequestData& data) {
    nlohmann::ordered_json body = nlohmann::ordered_json::object();
    body["targetURI"] = targetURI;
    body["responseURI"] = "/1";
    body["data"] = nlohmann::ordered_json::array({data.json_});
    nlohmann::ordered_json envelope = nlohmann::ordered_json::object();
    envelope["version"] = 3;
    envelope["headers"] = nlohmann::ordered_json::array();
    envelope["bodies"] = nlohmann::ordered_json::array({body});
    // Text that is not UTF-8 is replaced rather than thrown: a typed name cannot stop a request.
    return envelope.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

} // namespace Orbelin::Network::Data
