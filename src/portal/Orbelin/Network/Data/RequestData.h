#pragma once
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace Orbelin::Network::Data {

/// One operation's arguments, written in the order they are added. Absent text is written as "",
/// an absent list as [].
class RequestData {
public:
    RequestData& Add(const std::string& key, const std::optional<std::string>& text);
    RequestData& Add(const std::string& key, const std::string& text) { return Add(key, std::optional(text)); }
    RequestData& Add(const std::string& key, const char* text) { return Add(key, std::optional<std::string>(text)); }
    RequestData& Add(const std::string& key, int value);
    RequestData& Add(const std::string& key, bool value);
    RequestData& Add(const std::string& key, const std::optional<std::vector<std::string>>& list);
    RequestData& AddJson(const std::string& key, nlohmann::ordered_json value);
    const nlohmann::ordered_json& Json() const { return json_; }

    /// The whole envelope, compact, with every string escaped by the JSON writer.
    static std::string Envelope(const std::string& targetURI, const RequestData& data);

private:
    nlohmann::ordered_json json_ = nlohmann::ordered_json::object();
};

} // namespace Orbelin::Network::Data
