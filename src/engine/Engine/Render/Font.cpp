#include "Engine/Render/Font.h"
#include "Engine/Assets/AssetDatabase.h"
#include "Engine/Core/Log.h"
#include "Engine/Render/TextRasterizer.h"

namespace Engine {

namespace {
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

Font::~Font() { TextRasterizer::Shared().ForgetFont(*this); }

Font* Font::Default() { return AssetDatabase::Get().Load<Font>("fonts/Comfortaa-Bold"); }

} // namespace Engine
