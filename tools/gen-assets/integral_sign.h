#pragma once
// The left-hand side of the definite integral shown before the result.

#include "faces.h"
#include "placement_report.h"

#include <QImage>

namespace genassets {

inline constexpr QSize kIntegralSignSize{131, 139};

QImage integralSign(const Faces& faces, PlacementReport* report);

} // namespace genassets
