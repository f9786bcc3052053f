#pragma once
#include "Engine/Reflection/Archive.h"
#include <cstdint>
#include <string>
#include <vector>

namespace Engine {

/// A set of the 32 physics layers as bits (bit n = layer n), with helpers over the project's layer names.
/// In files a mask is either its number or a list of layer names: 1792 or ["Ground", "Player"].
struct LayerMask {
    uint32_t value = 0;

    constexpr LayerMask() = default;
    constexpr LayerMask(uint32_t bits) : value(bits) {}
    constexpr operator uint32_t() const { return value; }
    constexpr bool Contains(int layer) const { return layer >= 0 && layer < 32 && (value & (1u << layer)) != 0; }

    static constexpr uint32_t Everything = 0xFFFFFFFFu;
    static uint32_t GetMask(const std::vector<std::string>& layerNames);
    static int NameToLayer(const std::string& name);
    static std::string LayerToName(int layer);
    /// Index of the lowest layer in the mask, or -1 for an empty mask.
    static int MaskToLayer(uint32_t mask);
    /// Names of the named layers in the mask, lowest first.
    static std::vector<std::string> MaskToNames(uint32_t mask);
};

template <> struct Serializer<LayerMask> {
    static void Read(const Json& j, LayerMask& v, Archive& ar);
    static void Write(Json& j, const LayerMask& v, Archive&);
};

} // namespace Engine
