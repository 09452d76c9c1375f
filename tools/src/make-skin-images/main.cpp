// Makes the colour-skin screen's pictures under resources/ as PNG files at 2x and 3x:
//   make-skin-images icons [--resources DIR]
//       the settings and backspace keys (one-colour shapes the screen tints), the note
//       editor's confirm, close, current-time and copy-result keys, and the program's icon in
//       the desktop's sizes (hicolor/NxN/apps/parlune.png);
//   make-skin-images thumbnails [--resources DIR] [--sheets DIR]
//       the skin picker's thumbnails of the eight colour skins: the real calculator screen,
//       drawn offscreen in each skin with a few calculations, scaled down. With --sheets it
//       also writes full-size screenshots (every colour skin on a phone, one skin turned and on
//       a tablet, the row actions, the note editor and the skin picker) for checking by eye.

#include "calculator/QVCaculatorViewController.h"
#include "calculator/QVCalculatorInputModel.h"
#include "calculator/history/AddCalcNoteViewController.h"
#include "calculator/sound/QVSounds.h"
#include "calculator/themes/QVSkinTypesViewController.h"
#include "calculator/themes/QVSkinUtil.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/DataFolder.h"
#include "platform/foundation/Environment.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TextView.h"
#include "platform/ui/Window.h"
#include "shell/KelvorQVSettingsAppConfig.h"
#include "shell/NSUserDefaults+Additions.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QPainter>
#include <QPainterPath>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include <QtMath>

#include <array>
#include <cmath>
#include <functional>

namespace {

using Painting = std::function<void(QPainter&)>;

// The picker's cell on a phone, and the phone screen it shows.
constexpr QSizeF kThumbnail(172, 306);
constexpr QSize kThumbnailScreen(375, 667);
// Calculations in the history of every screen drawn; on the thumbnails the last one stays on
// the display.
const QStringList kSampleLines{"12+30=", "42x3=", "126÷4=", "7x6="};
// Typed on the screenshots' screens, left open.
const QString kOpenLine = QStringLiteral("8+5x2");

const QColor kTint(0x00, 0x7A, 0xFF);
const QColor kToolbarInk(0x3C, 0x3C, 0x43);

bool fail(const QString& message) {
    QTextStream(stderr) << "make-skin-images: " << message << '\n';
    return false;
}

// Writes NAME@2x.png and NAME@3x.png, painted in points on a transparent picture.
bool writePicture(const QString& root, const QString& name, QSizeF points, const Painting& paint) {
    for (const int scale : {2, 3}) {
        QImage image((points * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(scale, scale);
        paint(painter);
        painter.end();
        const QString path = QStringLiteral("%1/%2@%3x.png").arg(root, name).arg(scale);
        QDir().mkpath(QFileInfo(path).path());
        if (!image.save(path, "PNG"))
            return fail("cannot write " + path);
    }
    return true;
}

QPen roundPen(const QColor& color, double width) {
    return QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// A gear of eight teeth with a hole, in a square of 24 points.
void paintGear(QPainter& p) {
    QPainterPath gear;
    const QPointF centre(12, 12);
    constexpr int kTeeth = 8;
    for (int i = 0; i < kTeeth; ++i) {
        QPainterPath tooth;
        tooth.addRoundedRect(QRectF(-2.6, -11, 5.2, 6), 1.2, 1.2);
        QTransform turn;
        turn.translate(centre.x(), centre.y());
        turn.rotate(i * 360.0 / kTeeth);
        gear = gear.united(turn.map(tooth));
    }
    QPainterPath body;
    body.addEllipse(centre, 8, 8);
    QPainterPath hole;
    hole.addEllipse(centre, 3.4, 3.4);
    p.fillPath(gear.united(body).subtracted(hole), Qt::white);
}

// The backspace key: a tag pointing left with a cross in it, in a square of 24 points.
void paintBackspace(QPainter& p) {
    QPainterPath tag;
    tag.moveTo(1.5, 12);
    tag.lineTo(8, 4.5);
    tag.lineTo(22.5, 4.5);
    tag.lineTo(22.5, 19.5);
    tag.lineTo(8, 19.5);
    tag.closeSubpath();
    p.setPen(roundPen(Qt::white, 1.8));
    p.drawPath(tag);
    p.drawLine(QPointF(11.5, 8.5), QPointF(18.5, 15.5));
    p.drawLine(QPointF(18.5, 8.5), QPointF(11.5, 15.5));
}

void paintConfirm(QPainter& p) {
    p.setPen(roundPen(kTint, 2.4));
    p.drawPolyline(QPolygonF{QPointF(4, 12.5), QPointF(9.5, 18), QPointF(20, 6.5)});
}

void paintClose(QPainter& p) {
    p.setPen(roundPen(kTint, 2.4));
    p.drawLine(QPointF(5.5, 5.5), QPointF(18.5, 18.5));
    p.drawLine(QPointF(18.5, 5.5), QPointF(5.5, 18.5));
}

// A clock face at ten past ten, in a square of 26 points.
void paintClock(QPainter& p) {
    p.setPen(roundPen(kToolbarInk, 1.8));
    p.drawEllipse(QPointF(13, 13), 10, 10);
    p.drawLine(QPointF(13, 13), QPointF(13, 6.5));
    p.drawLine(QPointF(13, 13), QPointF(17.5, 15.5));
}

// A result on a card: an equals sign in a rounded square, in a square of 26 points.
void paintResultCard(QPainter& p) {
    p.setPen(roundPen(kToolbarInk, 1.8));
    p.drawRoundedRect(QRectF(3, 3, 20, 20), 4, 4);
    p.drawLine(QPointF(8.5, 10.5), QPointF(17.5, 10.5));
    p.drawLine(QPointF(8.5, 15.5), QPointF(17.5, 15.5));
}

// Settings row icons: a white sign on a rounded square of its own colour, 29 points.
void paintRowTile(QPainter& p, const QColor& colour) {
    QPainterPath tile;
    tile.addRoundedRect(QRectF(0, 0, 29, 29), 6.5, 6.5);
    p.fillPath(tile, colour);
    p.setPen(roundPen(Qt::white, 1.9));
    p.setBrush(Qt::NoBrush);
}

// A speaker sending out two waves.
void paintVoiceRow(QPainter& p) {
    paintRowTile(p, QColor(0xFF, 0x95, 0x00));
    QPainterPath speaker;
    speaker.moveTo(6, 11.5);
    speaker.lineTo(9.5, 11.5);
    speaker.lineTo(14, 7.5);
    speaker.lineTo(14, 21.5);
    speaker.lineTo(9.5, 17.5);
    speaker.lineTo(6, 17.5);
    speaker.closeSubpath();
    p.fillPath(speaker, Qt::white);
    p.drawArc(QRectF(12.5, 10, 6, 9), -50 * 16, 100 * 16);
    p.drawArc(QRectF(12, 6.5, 11, 16), -50 * 16, 100 * 16);
}

// A clock face with an arrow turning back round it.
void paintHistoryRow(QPainter& p) {
    paintRowTile(p, QColor(0x34, 0xC7, 0x59));
    p.drawArc(QRectF(6, 6, 17, 17), 150 * 16, -300 * 16);
    p.drawPolyline(QPolygonF{QPointF(5, 9.5), QPointF(7.2, 12.6), QPointF(10.4, 10.6)});
    p.drawLine(QPointF(14.5, 14.5), QPointF(14.5, 10));
    p.drawLine(QPointF(14.5, 14.5), QPointF(17.5, 16.5));
}

// A painter's palette with four dabs of paint.
void paintThemesRow(QPainter& p) {
    paintRowTile(p, QColor(0xAF, 0x52, 0xDE));
    QPainterPath palette;
    palette.addEllipse(QRectF(5, 6, 19, 17));
    QPainterPath thumb;
    thumb.addEllipse(QRectF(14.5, 15, 4.5, 4.5));
    p.fillPath(palette.subtracted(thumb), Qt::white);
    const QColor dabs[] = {QColor(0xFF, 0x3B, 0x30), QColor(0x00, 0x7A, 0xFF),
                           QColor(0x34, 0xC7, 0x59), QColor(0xFF, 0xCC, 0x00)};
    const QPointF places[] = {{10, 11}, {14.5, 9.5}, {19, 11.5}, {9.5, 16}};
    for (int i = 0; i < 4; ++i) {
        QPainterPath dab;
        dab.addEllipse(places[i], 1.7, 1.7);
        p.fillPath(dab, dabs[i]);
    }
}

// A five-pointed star.
void paintRateRow(QPainter& p) {
    paintRowTile(p, QColor(0xFF, 0xCC, 0x00));
    QPolygonF star;
    for (int i = 0; i < 10; ++i) {
        const double radius = i % 2 == 0 ? 9.5 : 4;
        const double angle = qDegreesToRadians(-90 + i * 36.0);
        star << QPointF(14.5 + radius * std::cos(angle), 15.5 + radius * std::sin(angle));
    }
    QPainterPath path;
    path.addPolygon(star);
    path.closeSubpath();
    p.fillPath(path, Qt::white);
}

// A closed envelope.
void paintEmailRow(QPainter& p) {
    paintRowTile(p, QColor(0x00, 0x7A, 0xFF));
    p.drawRoundedRect(QRectF(6, 8.5, 17, 12), 1.5, 1.5);
    p.drawPolyline(QPolygonF{QPointF(6.5, 9.5), QPointF(14.5, 15.5), QPointF(22.5, 9.5)});
}

// A box with an arrow leaving it upwards.
void paintTellFriendRow(QPainter& p) {
    paintRowTile(p, QColor(0x5A, 0xC8, 0xFA));
    p.drawPolyline(QPolygonF{QPointF(11, 12), QPointF(8, 12), QPointF(8, 23), QPointF(21, 23),
                             QPointF(21, 12), QPointF(18, 12)});
    p.drawLine(QPointF(14.5, 17), QPointF(14.5, 5.5));
    p.drawPolyline(QPolygonF{QPointF(11, 9), QPointF(14.5, 5.5), QPointF(18, 9)});
}

bool writeIcons(const QString& root) {
    const struct {
        const char* name;
        QSizeF points;
        void (*paint)(QPainter&);
    } icons[] = {
        {"oxlo_calc_setting", {24, 24}, paintGear},
        {"oxlo_calc_backspace", {24, 24}, paintBackspace},
        {AddCalcNoteViewController::kConfirmImage, {24, 24}, paintConfirm},
        {AddCalcNoteViewController::kCloseImage, {24, 24}, paintClose},
        {AddCalcNoteViewController::kCurrentTimeImage, {26, 26}, paintClock},
        {AddCalcNoteViewController::kCopyResultImage, {26, 26}, paintResultCard},
        {"oxlo_setting_voice", {29, 29}, paintVoiceRow},
        {"oxlo_setting_history", {29, 29}, paintHistoryRow},
        {"oxlo_setting_themes", {29, 29}, paintThemesRow},
        {"oxlo_setting_rate", {29, 29}, paintRateRow},
        {"oxlo_setting_email", {29, 29}, paintEmailRow},
        {"oxlo_setting_tellfriend", {29, 29}, paintTellFriendRow},
        // The generic settings table's own feedback icons.
        {"rate", {29, 29}, paintRateRow},
        {"fadeback", {29, 29}, paintEmailRow},
    };
    for (const auto& icon : icons)
        if (!writePicture(root, QString::fromLatin1(icon.name), icon.points, icon.paint))
            return false;
    return true;
}

// The program's icon, in a square of 64 units: a dark calculator body with a lit display and
// orange keys, and sound waves from the display's corner for the talking.
void paintAppIcon(QPainter& p) {
    QPainterPath body;
    body.addRoundedRect(QRectF(4, 2, 56, 60), 10, 10);
    p.fillPath(body, QColor(0x1c, 0x1c, 0x1e));
    QPainterPath display;
    display.addRoundedRect(QRectF(10, 8, 44, 16), 3, 3);
    p.fillPath(display, QColor(0xb8, 0xc5, 0xa4));
    // Three segment-style bars on the display, as a number.
    p.setPen(QPen(QColor(0x1f, 0x2a, 0x22), 2.4, Qt::SolidLine, Qt::FlatCap));
    for (const double x : {24.0, 34.0, 44.0})
        p.drawLine(QPointF(x, 12), QPointF(x, 20));
    p.setPen(roundPen(QColor(0x1f, 0x2a, 0x22), 1.6));
    p.drawArc(QRectF(11, 11, 8, 10), -50 * 16, 100 * 16);
    p.drawArc(QRectF(8, 9, 12, 14), -50 * 16, 100 * 16);
    p.setPen(Qt::NoPen);
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column) {
            const QColor key = column == 2 ? QColor(0xff, 0x9f, 0x0a) : QColor(0x63, 0x63, 0x66);
            p.setBrush(key);
            p.drawEllipse(QPointF(17 + column * 15, 34 + row * 11), 5, 5);
        }
}

// The icon in the desktop's sizes, as hicolor/NxN/apps/parlune.png.
bool writeAppIcons(const QString& root) {
    constexpr std::array kSides{16, 24, 32, 48, 64, 128, 256, 512};
    for (const int side : kSides) {
        QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(side / 64.0, side / 64.0);
        paintAppIcon(painter);
        painter.end();
        const QString path =
            QStringLiteral("%1/hicolor/%2x%2/apps/parlune.png").arg(root).arg(side);
        QDir().mkpath(QFileInfo(path).path());
        if (!image.save(path, "PNG"))
            return fail("cannot write " + path);
    }
    return true;
}

// Screens ------------------------------------------------------------------------------------

// Lets deferred work and animations (a list scrolling to its newest row) finish.
void settle() {
    QEventLoop loop;
    QTimer::singleShot(500, &loop, &QEventLoop::quit);
    loop.exec();
}

// A window of `size` points showing `root`.
struct Stage {
    explicit Stage(QSize size, std::shared_ptr<platform::ViewController> root) {
        // Key first: the screen sizes its key font by the device's screen when it loads.
        window.resize(size);
        window.makeKeyAndVisible();
        window.setRootViewController(std::move(root));
        settle();
    }
    QImage shot(double scale) {
        settle();
        QImage image((QSizeF(window.size()) * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(scale);
        window.render(&image);
        return image;
    }
    platform::Window window;
};

std::shared_ptr<QVCaculatorViewController> calculator(qint64 skin) {
    QVSkinUtil::selectSkinType(skin);
    return std::make_shared<QVCaculatorViewController>();
}

void press(QVCaculatorViewController& screen, const QString& line) {
    const QHash<QChar, QString> names{{u'+', "plus"},   {u'-', "minus"}, {u'x', "multiply"},
                                      {u'÷', "divide"}, {u'=', "equal"}, {u'.', "point"},
                                      {u'(', "open"},   {u')', "close"}, {u'%', "percent"}};
    for (const QChar key : line) {
        const QString name = QStringLiteral("key_") + names.value(key, QString(key));
        if (auto* button = screen.view()->findChild<QAbstractButton*>(name))
            button->click();
    }
}

bool save(const QImage& image, const QString& folder, const QString& name) {
    return image.save(QStringLiteral("%1/%2.png").arg(folder, name), "PNG") ||
           fail("cannot write the sheet " + name);
}

bool writeSheets(const QString& folder) {
    QDir().mkpath(folder);
    for (qint64 skin = 0; skin < QVSkinUtil::kFirstThemeSkin; ++skin) {
        const auto screen = calculator(skin);
        Stage phone(platform::Window::kPhoneSize, screen);
        press(*screen, kOpenLine);
        if (!save(phone.shot(2), folder, QStringLiteral("phone-skin%1").arg(skin)))
            return false;
    }
    for (const qint64 skin : {2, 5}) {
        const QSize phone = platform::Window::kPhoneSize;
        const QSize tablet = platform::Window::kTabletSize;
        Stage turned(phone.transposed(), calculator(skin));
        if (!save(turned.shot(2), folder, QStringLiteral("phone-landscape-skin%1").arg(skin)))
            return false;
        platform::Environment::setDeviceIdiom(platform::Environment::DeviceIdiom::Tablet);
        Stage upright(tablet, calculator(skin));
        Stage wide(tablet.transposed(), calculator(skin));
        const bool saved =
            save(upright.shot(1), folder, QStringLiteral("tablet-skin%1").arg(skin)) &&
            save(wide.shot(1), folder, QStringLiteral("tablet-landscape-skin%1").arg(skin));
        platform::Environment::setDeviceIdiom(platform::Environment::DeviceIdiom::Phone);
        if (!saved)
            return false;
    }

    // A row's actions, then the note editor over the screen.
    const auto screen = calculator(4);
    Stage stage(platform::Window::kPhoneSize, screen);
    platform::TableView* list = screen->historyTableView();
    screen->didSelectRowAtIndexPath(list, {0, 1});
    if (!save(stage.shot(2), folder, "row-actions"))
        return false;
    screen->presentedViewController()->dismiss(false);
    settle();
    auto editor = std::make_shared<AddCalcNoteViewController>();
    editor->setResultStr(screen->input().resultStr());
    screen->present(std::make_shared<platform::NavigationController>(editor), false);
    settle();
    editor->mTextView()->setText("Groceries");
    editor->copyResultForTextView();
    if (!save(stage.shot(2), folder, "note-editor"))
        return false;

    QVSkinUtil::selectSkinType(2);
    auto picker = std::make_shared<QVSkinTypesViewController>();
    Stage pickerStage(platform::Window::kPhoneSize,
                      std::make_shared<platform::NavigationController>(picker));
    return save(pickerStage.shot(2), folder, "skin-picker");
}

// One screen with the sample calculations, shown again after each change of skin, as coming
// back from the skin picker would.
bool writeThumbnails(const QString& root, const QString& sheets) {
    const auto screen = calculator(0);
    Stage stage(kThumbnailScreen, screen);
    for (const QString& line : kSampleLines)
        press(*screen, line);
    for (qint64 skin = 0; skin < QVSkinUtil::kFirstThemeSkin; ++skin) {
        QVSkinUtil::selectSkinType(skin);
        for (const bool appearing : {false, true}) {
            screen->beginAppearanceTransition(appearing, false);
            screen->endAppearanceTransition();
        }
        const QImage shot = stage.shot(3);
        const QString name = QVSkinUtil::imageNameForSkinType(skin);
        if (!writePicture(root, name, kThumbnail, [&shot](QPainter& p) {
                p.setRenderHint(QPainter::SmoothPixmapTransform);
                p.drawImage(QRectF(QPointF(), kThumbnail), shot);
            }))
            return false;
    }
    return sheets.isEmpty() || writeSheets(sheets);
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addPositionalArgument("step", "icons or thumbnails");
    parser.addOption({"resources", "The resources folder to write into.", "DIR",
                      platform::Bundle::resourcesRoot()});
    parser.addOption({"sheets", "Also write screenshots into DIR.", "DIR"});
    parser.process(app);
    QLoggingCategory::setFilterRules(QStringLiteral("parlune.*.debug=false"));

    const QString root = parser.value("resources");
    platform::Bundle::setResourcesRoot(root);
    // A data folder of its own, English texts, a phone online (no offline tip), no ads and no
    // key sounds.
    QTemporaryDir home;
    platform::DataFolder::setRoot(home.path());
    platform::UserDefaults::resetStandard();
    platform::Environment::setPreferredLanguages({"en"});
    platform::Environment::setDeviceIdiom(platform::Environment::DeviceIdiom::Phone);
    KelvorQVSettingsAppConfig& config = KelvorQVSettingsAppConfig::shareInstance();
    config.setInternetConnected(true);
    config.setShouldShowAdvertiseParluneCheckBlock([] { return false; });
    NSUserDefaults::saveInteger(platform::UserDefaults::standard(), 0, kKeySelectButtonSound);

    const QString step = parser.positionalArguments().value(0);
    bool done = false;
    if (step == "icons")
        done = writeIcons(root) && writeAppIcons(root);
    else if (step == "thumbnails")
        done = writeThumbnails(root, parser.value("sheets"));
    else
        parser.showHelp(2);
    return done ? 0 : 1;
}
