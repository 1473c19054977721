#include "platform/Fonts.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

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

namespace {

constexpr int kPixelsPerInch = 96;
constexpr int kPointsPerInch = 72;

} // namespace

int PointsToPixels(int points) {
    return static_cast<int>(
        std::lround(static_cast<double>(points) * kPixelsPerInch / kPointsPerInch));
}

int PixelsToPoints(int pixels) {
    return static_cast<int>(
        std::lround(static_cast<double>(pixels) * kPointsPerInch / kPixelsPerInch));
}

QFont InPixels(QFont font) {
    if (font.pixelSize() <= 0 && font.pointSizeF() > 0)
        font.setPixelSize(std::max(
            1, static_cast<int>(std::lround(font.pointSizeF() * kPixelsPerInch / kPointsPerInch))));
    return font;
}

QFont InPoints(QFont font) {
    if (font.pixelSize() > 0)
        font.setPointSize(std::max(1, PixelsToPoints(font.pixelSize())));
    return font;
}

} // namespace velmora::platform
