// Writes the program's pictures and icon into the folder given as the only
// argument. Run through tools/gen-assets/run; the output is committed.

#include "app_icon.h"
#include "bitmap_files.h"
#include "faces.h"
#include "formula_table.h"
#include "integral_sign.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>

#include <cstdio>
#include <exception>

namespace {

// Throws on a failed open or a short write; the file is closed when the QFile goes out of scope.
void writeFile(const QDir& dir, const QString& name, const QByteArray& bytes) {
    QFile file(dir.filePath(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        throw std::runtime_error("cannot write " + file.fileName().toStdString());
    }
}

// Encodes in memory, so all disk output goes through writeFile and its error check.
QByteArray png(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

int main(int argc, char** argv) {
    // Glyph outlines need the GUI side of Qt, never a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Created before the argument check because glyph outlines need a GUI application object; the
    // offscreen platform set above keeps it from needing a display.
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT-DIRECTORY\n", argv[0]);
        return 2;
    }
    // Any exception from loading fonts, setting formulas, marking the sign or writing files ends
    // the run with status 1; a wrong argument count gives 2.
    try {
        const QDir out(QString::fromLocal8Bit(argv[1]));
        const auto faces = genassets::Faces::load();

        genassets::PlacementReport tableReport;
        writeFile(out, "formula-table.bmp",
                  genassets::bmp24(genassets::formulaTable(faces, &tableReport)));
        genassets::printReport("formula-table.bmp", tableReport);

        genassets::PlacementReport signReport;
        writeFile(out, "integral-sign.bmp",
                  genassets::bmp24(genassets::integralSign(faces, &signReport)));
        genassets::printReport("integral-sign.bmp", signReport);

        const auto icon = genassets::applicationIcon();
        writeFile(out, "vorniscale.ico", genassets::ico(icon));
        // By applicationIcon's order, entries 1 and 2 are the 32 x 32 and 16 x 16 images in 16
        // colours; the 2-colour image goes only into the .ico.
        writeFile(out, "vorniscale-32.png", png(icon[1].toImage()));
        writeFile(out, "vorniscale-16.png", png(icon[2].toImage()));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "gen-assets: %s\n", error.what());
        return 1;
    }
    return 0;
}
