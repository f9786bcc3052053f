#pragma once
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace Orbelin::Network::Data {

/// A strict reader of one result record. A missing key reads as absent text, 0, false or an absent
/// record or list; a key of the wrong type, or a number out of range, throws FormatError. Messages
/// name only our own keys, never the answer's text.
class ResponseData {
public:
    struct FormatError : std::runtime_error {
        using std::runtime_error::runtime_error;
    };

    explicit ResponseData(nlohmann::json json) : json_(std::move(json)) {}
    /// bodies[0].data[0] of an answer envelope.
    static ResponseData Item(const std::string& body);
    /// A bare record (the web page's configuration).
    static ResponseData Record(const std::string& text);

    std::optional<std::string> Text(const std::string& key) const;
    int32_t Int(const std::string& key) const;
    int64_t Int64(const std::string& key) const;
    bool Bool(const std::string& key) const;
    std::optional<ResponseData> Child(const std::string& key) const;
    std::optional<std::vector<std::string>> TextList(const std::string& key) const;
    std::optional<std::vector<ResponseData>> RecordList(const std::string& key) const;
    const nlohmann::json& Json() const { return json_; }

private:
    const nlohmann::json* Find(const std::string& key) const;
    nlohmann::json json_;
};

} // namespace Orbelin::Network::Data
