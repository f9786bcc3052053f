/*
 * Takes over an SDL surface and turns it into a tightly packed RGBA byte vector, converting the
 * format first when it differs and freeing the surface at the end.
 */
#include "Engine/Render/SdlPixels.h"
#include <SDL.h>
#include <cstring>

namespace Engine {

std::vector<uint8_t> SdlPixels::TakeRgba(SDL_Surface* surface, int& width, int& height) {
    width = height = 0;
    if (!surface) return {};
    SDL_Surface* s = surface;
    if (s->format->format != SDL_PIXELFORMAT_RGBA32) {
        s = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(surface);
        if (!s) return {};
    }
    std::vector<uint8_t> out;
    if (s->w > 0 && s->h > 0) {
        size_t row = static_cast<size_t>(s->w) * 4;
        out.resize(row * static_cast<size_t>(s->h));
        bool locked = SDL_MUSTLOCK(s) && SDL_LockSurface(s) == 0;
        const auto* src = static_cast<const uint8_t*>(s->pixels);
        // Rows are copied one by one because pitch may exceed the row's own bytes: 3 pixels take
        // 12 bytes whatever the pitch.
        for (int y = 0; y < s->h; ++y) std::memcpy(out.data() + row * static_cast<size_t>(y), src + y * s->pitch, row);
        if (locked) SDL_UnlockSurface(s);
        width = s->w;
        height = s->h;
    }
    SDL_FreeSurface(s);
    return out;
}

} // namespace Engine
