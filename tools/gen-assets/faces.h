#pragma once
// The font files the pictures are set in, from Debian's fonts-lmodern and
// fonts-liberation packages (read from their files, not through font matching).

#include "typesetter.h"

namespace genassets {

struct Faces {
    Face math;       // Latin Modern Math: formulas
    Face serif;      // Liberation Serif: table headings
    Face serifBold;  // Liberation Serif Bold: "y =" and the integral's limits

    static Faces load();
};

} // namespace genassets
