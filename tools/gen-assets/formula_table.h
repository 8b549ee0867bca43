#pragma once
// The table of the three exponential functions and their indefinite integrals.

#include "faces.h"
#include "placement_report.h"

#include <QImage>

namespace genassets {

inline constexpr QSize kFormulaTableSize{947, 475};

// Grey print on white, as an RGB32 image with red = green = blue.
QImage formulaTable(const Faces& faces, PlacementReport* report);

} // namespace genassets
