/*
 * Stores the view's pixel size, turning negative sides into zero.
 */
#include "Engine/Render/Screen.h"

namespace Engine {

void Screen::SetSize(int width, int height) {
    width_ = width < 0 ? 0 : width;
    height_ = height < 0 ? 0 : height;
}

} // namespace Engine
