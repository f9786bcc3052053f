#pragma once
#include <cstdint>

namespace ZelmLib {

class LayerMaskExtensions {
public:
    /// The highest layer in the mask (a one-layer mask gives its layer); -1 for an empty mask or one
    /// that holds layer 31.
    static constexpr int ToLayer(uint32_t layerMask) {
        if (layerMask == 0 || (layerMask & 0x80000000u) != 0) return -1;
        int layer = -1;
        while (layerMask) {
            layerMask >>= 1;
            ++layer;
        }
        return layer;
    }
};

} // namespace ZelmLib
