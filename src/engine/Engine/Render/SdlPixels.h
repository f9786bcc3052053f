#pragma once
#include <cstdint>
#include <vector>

struct SDL_Surface;

namespace Engine {

/// Moves SDL's pixels into the engine's own RGBA buffers; for the SDL-backed .cpp files only
/// (images, text), so no engine header needs SDL's types.
class SdlPixels {
public:
    /// The surface's pixels as RGBA bytes, rows top first with no padding; frees the surface.
    /// Empty (and width, height 0) when there is no surface or it cannot be converted.
    static std::vector<uint8_t> TakeRgba(SDL_Surface* surface, int& width, int& height);
};

} // namespace Engine
