/*
 * Loads the three faces from fixed file paths; each Face constructor throws when its file cannot
 * be loaded, so a missing font stops the generator.
 */
#include "faces.h"

namespace genassets {

Faces Faces::load() {
    const QString lmodern = "/usr/share/texmf/fonts/opentype/public/lm-math/latinmodern-math.otf";
    const QString liberation = "/usr/share/fonts/truetype/liberation/";
    return Faces{Face(lmodern), Face(liberation + "LiberationSerif-Regular.ttf"),
                 Face(liberation + "LiberationSerif-Bold.ttf")};
}

} // namespace genassets
