#pragma once
#include "Engine/Core/Object.h"
#include <string>

namespace Engine {

/// A TrueType font loaded from "fonts/<Name>" (fonts/<Name>.ttf in the build's assets). Its faces
/// at each pixel size are opened and kept by the TextRasterizer, which draws all text.
class Font final : public Object {
public:
    explicit Font(std::string file) : file_(std::move(file)) {}
    /// Its faces and rasterised texts leave the shared rasteriser with it.
    ~Font() override;
    /// The .ttf file; empty when it was not found.
    const std::string& File() const { return file_; }
    /// The game's default font ("fonts/Comfortaa-Bold").
    static Font* Default();

private:
    std::string file_;
};

} // namespace Engine
