#include "platform/Fonts.h"

#include <QStringList>

namespace velmora::platform {

namespace {

const QString kDesignFace = QStringLiteral("MS Sans Serif");

void RegisterSubstitutes() {
    static const bool registered = [] {
        // Narrow, plain faces first: they keep the captions close to the
        // widths the layout was made for. DejaVu Sans is the one that the
        // install script guarantees.
        QFont::insertSubstitutions(kDesignFace,
                                   {QStringLiteral("Microsoft Sans Serif"),
                                    QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"),
                                    QStringLiteral("Nimbus Sans"), QStringLiteral("DejaVu Sans")});
        return true;
    }();
    (void)registered;
}

} // namespace

QFont DesignFont(int pixelHeight) {
    RegisterSubstitutes();
    QFont font(kDesignFace);
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelHeight);
    return font;
}

} // namespace velmora::platform
