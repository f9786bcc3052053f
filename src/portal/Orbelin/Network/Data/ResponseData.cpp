/*
 * Turns JSON text into a record and reads typed values from it. Item and Record check the outer
 * shape first, then the readers look up their key through Find, which treats absence alike for all
 * of them, and check the type before converting. Each nested record is copied into its own
 * ResponseData, so it stays valid after its parent is gone.
 */
#include "Orbelin/Network/Data/ResponseData.h"
#include <limits>

namespace Orbelin::Network::Data {
namespace {

// Parse errors are turned into FormatError, so callers handle broken JSON and a wrong shape
// through one exception type.
nlohmann::json Parse(const std::string& text) {
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        // The library's own message quotes the text; ours gives the place only.
        throw ResponseData::FormatError("not JSON (at byte " + std::to_string(e.byte) + ")");
    }
}

} // namespace

ResponseData ResponseData::Item(const std::string& body) {
    nlohmann::json j = Parse(body);
    if (!j.is_object()) throw FormatError("the answer is not a record");
    auto b = j.find("bodies");
    // Each level is checked for its type and for being empty before it is indexed: [0] on an empty
    // list would be undefined behaviour. Entries after the first are ignored.
    if (b == j.end() || !b->is_array() || b->empty()) throw FormatError("the answer has no bodies");
    const auto& first = (*b)[0];
    if (!first.is_object()) throw FormatError("bodies[0] is not a record");
    auto d = first.find("data");
    if (d == first.end() || !d->is_array() || d->empty()) throw FormatError("the answer has no data");
    if (!(*d)[0].is_object()) throw FormatError("data[0] is not a record");
    return ResponseData((*d)[0]);
}

ResponseData ResponseData::Record(const std::string& text) {
    nlohmann::json j = Parse(text);
    if (!j.is_object()) throw FormatError("the text is not a record");
    return ResponseData(std::move(j));
}

// A key holding JSON null counts as missing, so {"a":null} and {} read the same. The pointer
// refers into json_ and is valid only while this object lives unchanged.
const nlohmann::json* ResponseData::Find(const std::string& key) const {
    auto it = json_.find(key);
    if (it == json_.end() || it->is_null()) return nullptr;
    return &*it;
}

std::optional<std::string> ResponseData::Text(const std::string& key) const {
    const auto* v = Find(key);
    if (!v) return std::nullopt;
    // The type is checked first because get would throw the library's own exception instead of
    // FormatError.
    if (!v->is_string()) throw FormatError("'" + key + "' is not text");
    return v->get<std::string>();
}

int64_t ResponseData::Int64(const std::string& key) const {
    const auto* v = Find(key);
    if (!v) return 0;
    // The parser stores non-negative whole numbers as unsigned, so they are tested against the
    // signed limit before the cast: 9223372036854775807 passes, and one more throws instead of
    // turning negative.
    if (v->is_number_unsigned()) {
        if (v->get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
            throw FormatError("'" + key + "' is out of range");
        return static_cast<int64_t>(v->get<uint64_t>());
    }
    // Negative whole numbers arrive here. A number written with a fraction or exponent, even 1.0,
    // is stored as floating point and is refused below.
    if (v->is_number_integer()) return v->get<int64_t>();
    throw FormatError("'" + key + "' is not a whole number");
}

int32_t ResponseData::Int(const std::string& key) const {
    // Reads in 64 bits first so that the narrowing can be checked: 2147483647 passes, 2147483648
    // throws. A missing key gives 0 and passes.
    int64_t n = Int64(key);
    if (n < std::numeric_limits<int32_t>::min() || n > std::numeric_limits<int32_t>::max())
        throw FormatError("'" + key + "' is out of range");
    return static_cast<int32_t>(n);
}

bool ResponseData::Bool(const std::string& key) const {
    const auto* v = Find(key);
    if (!v) return false;
    if (!v->is_boolean()) throw FormatError("'" + key + "' is not true or false");
    return v->get<bool>();
}

std::optional<ResponseData> ResponseData::Child(const std::string& key) const {
    const auto* v = Find(key);
    if (!v) return std::nullopt;
    if (!v->is_object()) throw FormatError("'" + key + "' is not a record");
    return ResponseData(*v);
}

std::optional<std::vector<std::string>> ResponseData::TextList(const std::string& key) const {
    const auto* v = Find(key);
    if (!v) return std::nullopt;
    if (!v->is_array()) throw FormatError("'" + key + "' is not a list");
    // An empty list in the answer gives an empty vector, while a missing key has already returned
    // nullopt, so callers can tell the two apart.
    std::vector<std::string> out;
    for (const auto& e : *v) {
        if (!e.is_string()) throw FormatError("'" + key + "' holds something that is not text");
        out.push_back(e.get<std::string>());
    }
    return out;
}

std::optional<std::vector<ResponseData>> ResponseData::RecordList(const std::string& key) const {
    const auto* v = Find(key);
    if (!v) return std::nullopt;
    if (!v->is_array()) throw FormatError("'" + key + "' is not a list");
    std::vector<ResponseData> out;
    for (const auto& e : *v) {
        // One wrong element, a null included, rejects the whole list; no partial result is
        // returned.
        if (!e.is_object()) throw FormatError("'" + key + "' holds something that is not a record");
        out.emplace_back(e);
    }
    return out;
}

} // namespace Orbelin::Network::Data
