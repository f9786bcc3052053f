/*
 * Converts between layer bits, layer indices and the names in the project settings, and reads
 * masks from JSON in either form. Writing always gives the number.
 */
#include "Engine/Physics2D/LayerMask.h"
#include "Engine/Core/ProjectSettings.h"
#include "Engine/Reflection/Json.h"

namespace Engine {

uint32_t LayerMask::GetMask(const std::vector<std::string>& layerNames) {
    return ProjectSettings::Get().GetMask(layerNames);
}

int LayerMask::NameToLayer(const std::string& name) { return ProjectSettings::Get().NameToLayer(name); }

std::string LayerMask::LayerToName(int layer) { return ProjectSettings::Get().LayerToName(layer); }

int LayerMask::MaskToLayer(uint32_t mask) {
    // 1792 is 256 + 512 + 1024, so bits 8, 9 and 10 are set and the answer is 8.
    for (int i = 0; i < 32; ++i)
        if (mask & (1u << i)) return i;
    return -1;
}

std::vector<std::string> LayerMask::MaskToNames(uint32_t mask) {
    std::vector<std::string> out;
    for (int i = 0; i < 32; ++i)
        if ((mask & (1u << i)) && !LayerToName(i).empty()) out.push_back(LayerToName(i));
    return out;
}

void Serializer<LayerMask>::Write(Json& j, const LayerMask& v, Archive&) { j = v.value; }

void Serializer<LayerMask>::Read(const Json& j, LayerMask& v, Archive& ar) {
    if (j.is_number()) {
        // Going through a signed 64-bit value lets -1 in a file mean all 32 bits.
        v.value = static_cast<uint32_t>(j.get<long long>());
        return;
    }
    if (!j.is_array()) throw std::runtime_error("expected a layer mask (number or list of layer names)");
    // A list replaces the previous mask. An unknown name costs a warning and its own bit only; the
    // names after it still count.
    v.value = 0;
    for (auto& n : j) {
        int layer = LayerMask::NameToLayer(n.get<std::string>());
        if (layer < 0)
            ar.Warn("unknown layer '" + n.get<std::string>() + "'");
        else
            v.value |= 1u << layer;
    }
}

} // namespace Engine
