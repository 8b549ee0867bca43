/*
 * Draws the formula table: each element is a Layout that is fitted to its pixel box with fitInto
 * and painted in black onto a white canvas, in list order. The layouts capture the faces and the
 * setter by reference, so they are valid only while formulaTable runs. When a report is given, it
 * records for each element its target beside the dark box the element reached when rendered alone.
 */
#include "formula_table.h"

namespace genassets {

namespace {

// Size of the crisp bold "y =" set in the text face in front of the
// mathematics, relative to the formula's letters.
constexpr double kLabelSize = 1.0;

struct Element {
    const char* name;
    PixelBox box;
    Layout layout;
};

// Ignores the glue scale, so this text gets wider or narrower only through the horizontal scale
// that fitInto chooses.
Layout crispText(const Face& face, const QString& text) {
    return [&face, text](double) { return face.text(text, 1.0, true, true); };
}

Layout mathematics(const MathSetter& setter, const QString& formula) {
    return [&setter, formula](double glue) { return setter.set(formula, glue); };
}

// "y =" in bold text type, then the function in print.
Layout function(const Faces& faces, const MathSetter& setter, const QString& formula) {
    // The spaces around "=" take the same glue scale as the formula's own spaces, so one stretch
    // serves the whole line.
    return [&faces, &setter, formula](double glue) {
        Box box = faces.serifBold.text("y", kLabelSize, true);
        box.append(stretchableSpace(0.3 * glue));
        box.append(faces.serifBold.text("=", kLabelSize, true));
        box.append(stretchableSpace(0.25 * glue));
        box.append(setter.set(formula, glue));
        return box;
    };
}

} // namespace

QImage formulaTable(const Faces& faces, PlacementReport* report) {
    const MathSetter setter(faces.math);
    const std::vector<Element> elements = {
        {"left heading", {20, 40, 81, 52}, crispText(faces.serif, "funzione")},
        {"right heading", {222, 36, 355, 52}, crispText(faces.serif, "integrale indefinito")},
        {"row 1 function", {10, 106, 99, 139}, function(faces, setter, "e^{az}")},
        {"row 1 integral", {189, 83, 399, 158},
         mathematics(setter, "\\int e^{az}\\,dz = e^{az}/a")},
        {"row 2 function", {8, 211, 125, 243}, function(faces, setter, "z^n e^{az}")},
        {"row 2 integral, line 1", {171, 196, 939, 271},
         mathematics(setter, "\\int z^n e^{az}\\,dz = \\frac{e^{az}}{a^{n+1}}"
                             "\\big[(az)^n \\;-\\; n(az)^{n-1} \\;+\\; n(n-1)(az)^{n-2}")},
        {"row 2 integral, line 2", {310, 286, 800, 333},
         mathematics(setter, "{}+ \\dots \\;+\\; (-1)^{n-1} n!(az) \\;+\\; (-1)^n n!\\big]")},
        {"row 2 condition", {852, 310, 946, 341}, mathematics(setter, "(n \\geq 0)")},
        {"row 3 function", {5, 370, 91, 434}, function(faces, setter, "\\frac{e^{az}}{z^n}")},
        {"row 3 integral", {152, 374, 777, 455},
         mathematics(setter, "\\int\\frac{e^{az}}{z^n}\\,dz = -\\frac{e^{az}}{(n-1)z^{n-1}}"
                             "+ \\frac{a}{n-1}\\int\\frac{e^{az}}{z^{n-1}}\\,dz")},
        {"row 3 condition", {809, 404, 902, 437}, mathematics(setter, "(n > 1)")},
    };

    QImage table(kFormulaTableSize, QImage::Format_RGB32);
    table.fill(Qt::white);
    for (const Element& element : elements) {
        // Each element is measured on its own blank scratch canvas of the table's size, so
        // elements painted earlier do not affect its fit.
        const Placed placed = fitInto(element.layout, element.box, table.size(), Qt::black);
        paintBox(table, placed.box, placed.transform, Qt::black);
        if (report) {
            report->push_back(
                {element.name, element.box, placed.reached, placed.aspect, placed.glueScale,
                 placed.transform.m22()});
        }
    }
    return table;
}

} // namespace genassets
