/*
 * Prints one aligned table per picture to standard output: a header, then a row per element with
 * its target and reached boxes written as column and row ranges, such as "20-81 x 40-52", followed
 * by aspect, glue scale and pixels per em.
 */
#include "placement_report.h"

#include <cstdio>

namespace genassets {

void printReport(const QString& picture, const PlacementReport& report) {
    std::printf("%s\n", qPrintable(picture));
    std::printf("  %-28s %-22s %-22s %7s %6s %6s\n", "element", "target (cols x rows)",
                "dark box", "aspect", "glue", "em");
    for (const PlacementLine& line : report) {
        const auto text = [](const PixelBox& b) {
            return QString("%1-%2 x %3-%4").arg(b.left).arg(b.right).arg(b.top).arg(b.bottom);
        };
        std::printf("  %-28s %-22s %-22s %7.3f %6.2f %6.1f\n", qPrintable(line.name),
                    qPrintable(text(line.target)), qPrintable(text(line.reached)), line.aspect,
                    line.glueScale, line.em);
    }
}

} // namespace genassets
