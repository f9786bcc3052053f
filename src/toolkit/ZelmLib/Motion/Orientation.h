#pragma once

namespace ZelmLib::Motion {

/// Facing along x, stored as its sign.
enum class Orientation { Left = -1, Right = 1 };

} // namespace ZelmLib::Motion
