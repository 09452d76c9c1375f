/*
 * Builds fonts from the application's default font or from bundled files, and converts between
 * geometry units and Qt's point sizes. Both builders set their size through setSize(), whose
 * conversion size() undoes. A named font first gets its family and style from registeredFace(),
 * which keeps the outcome for later calls.
 */
#include "platform/ui/Font.h"

#include "platform/foundation/Bundle.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QHash>
#include <QRawFont>
#include <QScreen>

namespace platform {

namespace {

// Qt sizes fonts in typographic points of the screen's logical resolution; the screens' sizes
// are in geometry units.
double unitsPerQtPoint() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    // At 96 dpi the factor is 96 / 72 = 1.333, so 16 units are 12 Qt points.
    return (screen ? screen->logicalDotsPerInchY() : 96.0) / 72.0;
}

struct Face {
    QString family;
    QString style;
};

std::optional<Face> registeredFace(const QString& name) {
    // Misses are stored as well: a name that failed once stays unavailable until the process ends.
    static QHash<QString, std::optional<Face>> faces;
    if (auto found = faces.constFind(name); found != faces.constEnd())
        return *found;
    std::optional<Face> face;
    for (const char* type : {"ttf", "otf"}) {
        const QString path = Bundle::main().pathForResource(name, QString::fromLatin1(type),
                                                            QStringLiteral("fonts"));
        if (path.isEmpty())
            continue;
        const int id = QFontDatabase::addApplicationFont(path);
        // A file that fails to load gives id -1 and no families, and the next type is tried.
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        if (families.isEmpty())
            continue;
        // A family may hold several faces; the file's own style picks the one asked for.
        face = Face{families.first(), QRawFont(path, 12).styleName()};
        break;
    }
    faces.insert(name, face);
    return face;
}

} // namespace

double Font::size(const QFont& font) {
    return font.pointSizeF() * unitsPerQtPoint();
}

void Font::setSize(QFont& font, double size) {
    font.setPointSizeF(size / unitsPerQtPoint());
}

QFont Font::system(double size, QFont::Weight weight) {
    QFont font = QGuiApplication::font();
    font.setWeight(weight);
    setSize(font, size);
    return font;
}

std::optional<QFont> Font::named(const QString& name, double size) {
    const std::optional<Face> face = registeredFace(name);
    if (!face)
        return std::nullopt;
    QFont font(face->family);
    font.setStyleName(face->style);
    setSize(font, size);
    return font;
}

} // namespace platform
