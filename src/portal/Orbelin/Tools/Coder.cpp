/*
 * Converts between bytes and Base64 by packing three bytes into a 24-bit number and cutting it
 * into four 6-bit values, or the reverse. A missing text stays missing and an empty one stays
 * empty; malformed input to the decoder throws instead of giving nullopt.
 */
#include "Orbelin/Tools/Coder.h"
#include <array>
#include <cstdint>

namespace Orbelin::Tools {
namespace {
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int Value(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}
} // namespace

std::optional<std::string> Coder::EncodeBase64(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    const std::string& in = *text;
    std::string out;
    // Rounds up to whole groups: 4 bytes need (4 + 2) / 3 * 4 = 8 characters.
    out.reserve((in.size() + 2) / 3 * 4);
    for (size_t i = 0; i < in.size(); i += 3) {
        uint32_t n = static_cast<uint8_t>(in[i]) << 16;
        if (i + 1 < in.size()) n |= static_cast<uint8_t>(in[i + 1]) << 8;
        if (i + 2 < in.size()) n |= static_cast<uint8_t>(in[i + 2]);
        // "Hi" packs to 0x486900, which splits into 18, 6, 36 and an unused group: "SGk=".
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        out += i + 1 < in.size() ? kAlphabet[(n >> 6) & 63] : '=';
        out += i + 2 < in.size() ? kAlphabet[n & 63] : '=';
    }
    return out;
}

std::optional<std::string> Coder::DecodeBase64(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    const std::string& in = *text;
    if (in.size() % 4 != 0) throw FormatError("Base64 length is not a multiple of four");
    std::string out;
    out.reserve(in.size() / 4 * 3);
    for (size_t i = 0; i < in.size(); i += 4) {
        bool last = i + 4 == in.size();
        std::array<int, 4> v{};
        int pad = 0;
        for (int k = 0; k < 4; ++k) {
            char c = in[i + k];
            // Padding counts only in the last two places of the final group; elsewhere '=' reaches
            // Value, gets -1 and throws.
            if (c == '=' && last && k >= 2) {
                ++pad;
                v[k] = 0;
                continue;
            }
            // Once padding has begun, no other character may follow, so "SG=k" is refused.
            if (pad > 0 || (v[k] = Value(c)) < 0) throw FormatError("invalid Base64 character");
        }
        uint32_t n = (v[0] << 18) | (v[1] << 12) | (v[2] << 6) | v[3];
        // Bits under the padding must be zero, so every text has one encoding only.
        if ((pad == 1 && (n & 0xFF)) || (pad == 2 && (n & 0xFFFF))) throw FormatError("invalid Base64 padding");
        // Each padding mark drops one byte from the end, so "SGk=" yields two bytes.
        out += static_cast<char>((n >> 16) & 0xFF);
        if (pad < 2) out += static_cast<char>((n >> 8) & 0xFF);
        if (pad < 1) out += static_cast<char>(n & 0xFF);
    }
    return out;
}

} // namespace Orbelin::Tools
