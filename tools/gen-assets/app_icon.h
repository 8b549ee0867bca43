#pragma once
// The application icon: a blank window seen slanting, turned to the right.

#include "bitmap_files.h"

#include <vector>

namespace genassets {

// In the icon's order: 32 x 32 in 2 colours, 32 x 32 and 16 x 16 in 16 colours.
std::vector<IconImage> applicationIcon();

} // namespace genassets
