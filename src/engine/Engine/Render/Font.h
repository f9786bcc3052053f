#pragma once
#include "Engine/Core/Object.h"
#include <map>
#include <string>

typedef struct _TTF_Font TTF_Font;

namespace Engine {

/// A TrueType font loaded from "fonts/<Name>" (fonts/<Name>.ttf in the build's assets), opened per pixel size.
class Font final : public Object {
public:
    explicit Font(std::string file) : file_(std::move(file)) {}
    ~Font() override;
    const std::string& File() const { return file_; }
    /// The font at a pixel size, opened on first use; null when the file cannot be read.
    TTF_Font* AtSize(int pixels);
    /// The game's default font ("fonts/Comfortaa-Bold").
    static Font* Default();

private:
    std::string file_;
    std::map<int, TTF_Font*> sizes_;
    bool failed_ = false;
};

} // namespace Engine
