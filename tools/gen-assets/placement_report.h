#pragma once

#include "fitting.h"

#include <QString>

#include <vector>

namespace genassets {

// What the generator prints for each placed element, to compare with its box.
struct PlacementLine {
    QString name;
    PixelBox target;
    PixelBox reached;
    double aspect;
    double glueScale;
    double em;  // pixels per em, vertically
};

using PlacementReport = std::vector<PlacementLine>;

void printReport(const QString& picture, const PlacementReport& report);

} // namespace genassets
