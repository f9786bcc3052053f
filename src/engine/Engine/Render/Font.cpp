#include "Engine/Render/Font.h"
#include "Engine/Assets/AssetDatabase.h"
#include "Engine/Core/Log.h"
#include <SDL_ttf.h>

namespace Engine {

namespace {
bool EnsureTtf() {
    if (TTF_WasInit()) return true;
    if (TTF_Init() != 0) {
        Log::Error(std::string("Font: SDL_ttf could not start: ") + TTF_GetError());
        return false;
    }
    return true;
}

std::unique_ptr<Object> LoadFont(const std::string& path, std::string& error) {
    std::string file = AssetDatabase::Get().FindFile(path + ".ttf");
    if (file.empty()) {
        // A missing font is not fatal: text then draws nothing and says so once.
        Log::Warning("Font '" + path + "': " + path + ".ttf not found");
    }
    return std::make_unique<Font>(file);
}

[[maybe_unused]] const bool registered = [] {
    AssetDatabase::Get().RegisterLoader(typeid(Font), LoadFont);
    return true;
}();
} // namespace

Font::~Font() {
    if (!TTF_WasInit()) return;
    for (auto& [size, f] : sizes_)
        if (f) TTF_CloseFont(f);
}

TTF_Font* Font::AtSize(int pixels) {
    if (failed_ || file_.empty()) return nullptr;
    if (pixels < 1) pixels = 1;
    auto it = sizes_.find(pixels);
    if (it != sizes_.end()) return it->second;
    if (!EnsureTtf()) {
        failed_ = true;
        return nullptr;
    }
    TTF_Font* f = TTF_OpenFont(file_.c_str(), pixels);
    if (!f) {
        Log::Warning("Font '" + file_ + "': " + TTF_GetError());
        failed_ = true;
        return nullptr;
    }
    sizes_[pixels] = f;
    return f;
}

Font* Font::Default() { return AssetDatabase::Get().Load<Font>("fonts/Comfortaa-Bold"); }

} // namespace Engine
