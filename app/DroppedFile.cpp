/*
 * Judges a dropped file by its name alone: the last extension, with A to Z lowered, must be
 * ".txt".
 */
#include "DroppedFile.h"

namespace velmora {

namespace {

bool IsSeparator(QChar c) {
#ifdef Q_OS_WIN
    return c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':');
#else
    return c == QLatin1Char('/');
#endif
}

} // namespace

QString DroppedFileExtension(const QString& name) {
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return {};
    QString extension = name.mid(dot);
    for (QChar& c : extension) {
        // A separator after the last dot means the dot belongs to a folder: "a.b/c" has no
        // extension.
        if (IsSeparator(c))
            return {};
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + ('a' - 'A'));
    }
    return extension;
}

bool IsDroppableTextFile(const QString& name) {
    return DroppedFileExtension(name) == QLatin1String(".txt");
}

} // namespace velmora
