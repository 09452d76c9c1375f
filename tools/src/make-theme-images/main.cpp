// Draws the pictures of the six calculator themes (key backgrounds, LED screens), the shared
// key glyphs, and the skin picker's thumbnails of the themes and selection mark, as PNG files at
// 2x and 3x.
//
//   make-theme-images pictures   [--resources DIR] [--inter DIR]
//   make-theme-images thumbnails [--resources DIR] [--sheets DIR]
//
// Thumbnails are drawn from the pictures through the app's own theme records, so run
// `pictures` first, in its own process (tools/make-theme-images runs both). --sheets also
// writes contact sheets of every theme and of the thumbnails, for checking by eye. The glyphs'
// digits and letters come from the Inter faces of Debian's fonts-inter.

#include "calculator/themes/OXLOCalcThemeTypesCreator.h"
#include "calculator/themes/QVSkinUtil.h"
#include "platform/foundation/Bundle.h"
#include "tools/src/make-theme-images/Art.h"
#include "tools/src/make-theme-images/Mockups.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <cstdio>

namespace {

// One key background of a theme. The word becomes part of the picture's name, so "black" in the
// Classic folder is written as Classic/oxlo_button_black_bg, and changing the word changes the
// file that is produced.
struct KeyColour {
    const char* word;
    art::Key key;
};

// Everything needed to draw one theme. The index picks the theme record from
// OXLOCalcThemeTypesCreator, while the folder prefixes the picture names and also ends the names
// of the contact sheets, so the two must describe the same theme.
struct ThemeArt {
    int index;
    const char* folder;
    art::KeyShape shape;
    QList<KeyColour> keys;
    art::Screen screen;
};

// Takes a colour as 0xRRGGBB. The top byte is filled in to make an opaque QRgb, so 0x4a4b50
// becomes 0xff4a4b50, and the real opacity is then set from alpha alone.
QColor rgb(unsigned value, int alpha = 255) {
    QColor colour(QRgb(value | 0xff000000u));
    colour.setAlpha(alpha);
    return colour;
}

// The rim defaults to black at about a third opacity (90 of 255). Entries pass their own rim where
// that would be too strong or too weak against the face.
art::Key key(unsigned top, unsigned bottom, unsigned side, QColor rim = QColor(0, 0, 0, 90)) {
    return {rgb(top), rgb(bottom), rgb(side), rim};
}

// A faint white edge, about 12% opaque, for the near-black keys of the Black and BlackGreen
// themes, where a dark rim would not show.
const QColor kLightRim(255, 255, 255, 30);

// Each theme's own colours for the colour words its keys are named by.
const QList<ThemeArt>& themes() {
    // Built on the first call and shared by reference afterwards. Fields of the key shape that an
    // entry does not name keep the defaults of art::KeyShape, and the named ones must stay in that
    // struct's declaration order to compile.
    static const QList<ThemeArt> list = {
        {0,
         "Classic",
         {.radius = 9},
         {{"black", key(0x4a4b50, 0x2c2d31, 0x141417, QColor(0, 0, 0, 130))},
          {"gray", key(0xa7a9af, 0x8a8c92, 0x5e6066)},
          {"white", key(0xffffff, 0xedece7, 0xbdbbb4, QColor(0, 0, 0, 70))},
          {"orange", key(0xffa94d, 0xf08424, 0xb35a12)}},
         {rgb(0x4a4b4f), rgb(0x2b2c30), rgb(0xc3cdb0), rgb(0xaebb98), 10}},
        {1,
         "Pink",
         {.radius = 14, .gloss = true},
         {{"red", key(0xf0728e, 0xdc4a6a, 0xa32f4a)},
          {"gray", key(0xcbbbc1, 0xb2a1a8, 0x85737b)},
          {"white", key(0xffffff, 0xf8edf1, 0xd8b9c5, QColor(0, 0, 0, 60))},
          {"orange", key(0xffad7a, 0xff8a55, 0xc55f33)}},
         {rgb(0xe27e9c), rgb(0xc45677), rgb(0xf6e9ee), rgb(0xebd6de), 14}},
        {2,
         "Black",
         {.radius = 8, .shadowOpacity = 0.5},
         {{"gray", key(0x6e7076, 0x53555a, 0x2c2d30, QColor(0, 0, 0, 160))},
          {"red", key(0xe4574f, 0xc63b36, 0x7f2220, QColor(0, 0, 0, 160))},
          {"black", key(0x35363a, 0x1e1f22, 0x0b0b0c, kLightRim)},
          {"orange", key(0xffae3d, 0xf08e12, 0xa35f06, QColor(0, 0, 0, 160))}},
         {rgb(0x2a2b2e), rgb(0x131415), rgb(0xaebdb2), rgb(0x98a99d), 10}},
        {3,
         "BlackGreen",
         {.radius = 6, .shadowOpacity = 0.5},
         {{"gray", key(0x66696c, 0x4c4f52, 0x27292b, QColor(0, 0, 0, 160))},
          {"green", key(0x4cc97a, 0x2fa85c, 0x1b6b39, QColor(0, 0, 0, 160))},
          {"black", key(0x303030, 0x1a1a1a, 0x090909, kLightRim)},
          {"red", key(0xf0625a, 0xd7423b, 0x8e2621, QColor(0, 0, 0, 160))}},
         {rgb(0x222222), rgb(0x0e0e0e), rgb(0xb9d77a), rgb(0x9dc15c), 8}},
        {4,
         "Silver",
         {.radius = 20, .sideDepth = 4, .sheen = true},
         {{"brown", key(0xa98574, 0x7e5e50, 0x553e34)},
          {"cyan", key(0x5fcbdd, 0x2a9fb5, 0x1b6e7e)},
          {"orange", key(0xffa767, 0xf27f2e, 0xb0561a)}},
         {rgb(0xdadde0), rgb(0x8f959b), rgb(0xd3dcdf), rgb(0xbcc8cc), 18}},
        {5,
         "Kitty",
         {.radius = 24, .sideDepth = 3.5, .gloss = true, .heart = true},
         {{"brown", key(0xb58670, 0x94664f, 0x684535)},
          {"orange", key(0xffb878, 0xff9747, 0xcc6e28)},
          {"red", key(0xf2647d, 0xe03d5b, 0xa5253e)}},
         {rgb(0xf4c9df), rgb(0xd88ab5), rgb(0xfff2f8), rgb(0xf9ddeb), 22}},
    };
    return list;
}

// Each word is both the argument to art::glyphPath and the end of a file name. A word added here
// needs a drawing there, or writeGlyphs stops with an error.
const char* const kAllGlyphs[] = {"settings", "history",  "sound",     "sound_off", "backspace",
                                  "ac",       "leftpair", "rightpair", "divide",    "multiply",
                                  "subtract", "plus",     "seven",     "eight",     "nine",
                                  "four",     "five",     "six",       "one",       "two",
                                  "three",    "zero",     "point",     "percent",   "enter"};
// Dark glyphs are drawn only where a theme uses them: on its digit keys.
const char* const kDigitGlyphs[] = {"seven", "eight", "nine",  "four", "five",  "six",
                                    "one",   "two",   "three", "zero", "point", "percent"};

constexpr QSizeF kThumbnail(172, 306);
constexpr double kMarkSide = 30;
// The name has no folder part: writeThumbnails writes the mark under it and writeSheets loads it
// again by the same name.
const char kSelectionMark[] = "oxlo_skintype_selected";

// Always returns false, so a caller can report a problem and give up in a single return statement.
bool fail(const QString& message) {
    std::fprintf(stderr, "make-theme-images: %s\n", qPrintable(message));
    return false;
}

// Writes the white set with all 25 glyphs and the dark set with 12 of them. It stops at the first
// failure and leaves the files already written in place.
bool writeGlyphs(const QString& root, const QString& interFolder) {
    const struct {
        const char* folder;
        QColor colour;
        bool light;
    } sets[] = {{"WhiteNumbers", QColor(255, 255, 255), true},
                {"BlackNumbers", QColor(0x2a, 0x2a, 0x2e), false}};
    for (const auto& set : sets) {
        const bool light = set.light;
        for (const char* word : kAllGlyphs) {
            // The words are C strings, so they are compared by content with qstrcmp; comparing the
            // pointers would only tell whether they share an address.
            const bool digit = std::find_if(std::begin(kDigitGlyphs), std::end(kDigitGlyphs),
                                            [&](const char* d) { return qstrcmp(d, word) == 0; }) !=
                               std::end(kDigitGlyphs);
            if (!light && !digit)
                continue;
            const QPainterPath path = art::glyphPath(QString::fromLatin1(word), interFolder);
            // An empty path means the word has no outline. Stopping here keeps a blank picture
            // from being written as if it were a glyph.
            if (path.isEmpty())
                return fail(QStringLiteral("no drawing for the glyph %1").arg(word));
            const QString name = QStringLiteral("%1/oxlo_button_%2").arg(set.folder, word);
            if (!art::writePicture(
                    root, name, QSizeF(art::kGlyphSide, art::kGlyphSide),
                    [&](QPainter& p, double) { art::paintGlyph(p, path, set.colour, light); }))
                return fail("cannot write " + name);
        }
    }
    return true;
}

bool writePictures(const QString& root, const QString& interFolder) {
    // Checked before the loop, so a missing font folder is reported before any picture is written
    // instead of after all the themes, since the glyphs come last.
    if (!QFileInfo::exists(interFolder + "/Inter-Medium.otf"))
        return fail("no Inter faces in " + interFolder + " (apt-get install fonts-inter)");
    for (const ThemeArt& theme : themes()) {
        // The record says how far the corners reach, so the pictures are made to fit it.
        const auto record = OXLOCalcThemeTypesCreator::createThemeForType(theme.index);
        // The top inset of the LED screen sizes both the keys and the screen of the theme, so
        // changing it in the record changes every background in the folder.
        const int cap = record->ledScreenImage().capInsets().top();
        const QString folder = QString::fromLatin1(theme.folder);
        for (const KeyColour& colour : theme.keys) {
            const QString name = QStringLiteral("%1/oxlo_button_%2_bg").arg(folder, colour.word);
            const QSizeF size = art::keySize(cap);
            if (!art::writePicture(root, name, size, [&](QPainter& p, double scale) {
                    art::paintKey(p, scale, size, colour.key, theme.shape);
                }))
                return fail("cannot write " + name);
        }
        const QSizeF size = art::screenSize(cap);
        if (!art::writePicture(
                root, folder + "/oxlo_LED_screen", size,
                [&](QPainter& p, double scale) { art::paintScreen(p, scale, size, theme.screen); }))
            return fail("cannot write the LED screen of " + folder);
    }
    return writeGlyphs(root, interFolder);
}

void paintThumbnail(QPainter& painter, qint64 skin) {
    painter.save();
    // Lets the phone-sized screen be painted in its own coordinates: the factors are 172/375 and
    // 306/667, both about 0.459, so the shapes are not visibly distorted.
    painter.scale(kThumbnail.width() / mockups::kPhone.width(),
                  kThumbnail.height() / mockups::kPhone.height());
    // Subtracting the first theme skin turns a skin number into a record index from 0. The
    // temporary record returned here lives until the whole call ends, so the reference stays valid
    // while painting.
    mockups::paintThemedScreen(
        painter, mockups::kPhone,
        *OXLOCalcThemeTypesCreator::createThemeForType(skin - QVSkinUtil::kFirstThemeSkin));
    painter.restore();
}

bool writeSheets(const QString& folder) {
    // The result is not tested here; a folder that cannot be created shows up as a failed save
    // below.
    QDir().mkpath(folder);
    // Each theme on a phone and, stretched wider, on a tablet; then the top of the phone's
    // keypad magnified, with the sound key switched off.
    for (const ThemeArt& art : themes()) {
        const auto theme = OXLOCalcThemeTypesCreator::createThemeForType(art.index);
        const QSizeF tablet(768, 1024);
        // Brings the tablet down to the phone's height: 667/1024 is about 0.651, which makes it
        // about 500 points wide. The 30 and 20 added to the sheet are 10-point margins around and
        // between the two screens.
        const double shrink = mockups::kPhone.height() / tablet.height();
        const QSizeF sheet(mockups::kPhone.width() + tablet.width() * shrink + 30,
                           mockups::kPhone.height() + 20);
        const QImage image = art::render(sheet, 2, [&](QPainter& p, double) {
            p.fillRect(QRectF(QPointF(0, 0), sheet), QColor(0x80, 0x80, 0x80));
            p.translate(10, 10);
            mockups::paintThemedScreen(p, mockups::kPhone, *theme);
            // Moves before scaling, so the 10-point gap is measured in sheet points and is not
            // shrunk with the tablet.
            p.translate(mockups::kPhone.width() + 10, 0);
            p.scale(shrink, shrink);
            mockups::paintThemedScreen(p, tablet, *theme);
        });
        const QRectF detail(0, 170, mockups::kPhone.width(), 240);
        // A copy, so that swapping the sound picture leaves the record drawn above unchanged.
        auto silent = std::make_shared<OXLOCalcTheme>(*theme);
        silent->setSoundButtonImage(theme->soundButtonOffImage());
        const QImage closeUp = art::render(detail.size(), 4, [&](QPainter& p, double) {
            // Shifts the strip from 170 to 410 points down the screen to the top of the image; the
            // rest of the screen falls outside and is cut off.
            p.translate(-detail.topLeft());
            mockups::paintThemedScreen(p, mockups::kPhone, *silent);
        });
        if (!image.save(QStringLiteral("%1/theme-%2.png").arg(folder, art.folder)) ||
            !closeUp.save(QStringLiteral("%1/closeup-%2.png").arg(folder, art.folder)))
            return fail("cannot write the sheets of " + QString::fromLatin1(art.folder));
    }
    // The picker's grid as a phone shows it, skin 8 marked.
    const QList<qint64> order = QVSkinUtil::allSkinTypes();
    const double gap = 10;
    // Two columns and seven rows with a gap on every side, 374 by 2222 points. That holds 14
    // skins, and a longer list would run off the bottom.
    const QSizeF sheet(2 * kThumbnail.width() + 3 * gap, 7 * kThumbnail.height() + 8 * gap);
    const platform::Image mark = platform::Image::named(kSelectionMark);
    const QImage grid = art::render(sheet, 2, [&](QPainter& p, double) {
        p.fillRect(QRectF(QPointF(0, 0), sheet), QColor(0xdd, 0xe1, 0xe3));
        for (int i = 0; i < order.size(); ++i) {
            // Fills row by row: i = 3 is the second column of the second row, at (192, 326).
            const QPointF at(gap + (i % 2) * (kThumbnail.width() + gap),
                             gap + (i / 2) * (kThumbnail.height() + gap));
            platform::Image::named(QVSkinUtil::imageNameForSkinType(order[i]))
                .draw(p, QRectF(at, kThumbnail));
            // The left edge at 172 - 30 - 6 = 136 leaves 6 points to the right of a 30-point mark,
            // matching the 6 points above it.
            if (order[i] == 8)
                mark.draw(p,
                          QRectF(at + QPointF(kThumbnail.width() - kMarkSide - 6, 6), mark.size()));
        }
    });
    return grid.save(folder + "/thumbnails.png") || fail("cannot write the thumbnail sheet");
}

// The colour skins' thumbnails are screenshots of the real screen, by tools/make-skin-images.
bool writeThumbnails(const QString& root, const QString& sheets) {
    // Both ends are included.
    for (qint64 skin = QVSkinUtil::kFirstThemeSkin; skin <= QVSkinUtil::kLastThemeSkin; ++skin) {
        const QString name = QVSkinUtil::imageNameForSkinType(skin);
        if (!art::writePicture(root, name, kThumbnail,
                               [&](QPainter& p, double) { paintThumbnail(p, skin); }))
            return fail("cannot write " + name);
    }
    if (!art::writePicture(root, kSelectionMark, QSizeF(kMarkSide, kMarkSide),
                           [](QPainter& p, double) { mockups::paintSelectionMark(p, kMarkSide); }))
        return fail("cannot write the selection mark");
    // Sheets come last because they load the thumbnails and the mark written above. Without a
    // sheets folder the step has already succeeded.
    return sheets.isEmpty() || writeSheets(sheets);
}

} // namespace

int main(int argc, char** argv) {
    // Must precede the QGuiApplication, whose constructor chooses the platform plugin. It lets the
    // tool paint and use fonts without a display, and replaces any value already in the
    // environment.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addPositionalArgument("step", "pictures or thumbnails");
    parser.addOption({"resources", "The resources folder to write into.", "DIR",
                      platform::Bundle::resourcesRoot()});
    parser.addOption(
        {"inter", "The folder of the Inter faces.", "DIR", "/usr/share/fonts/opentype/inter"});
    parser.addOption({"sheets", "Also write contact sheets into DIR.", "DIR"});
    // Ends the program itself on --help or an unknown option, so the code below sees only accepted
    // options.
    parser.process(app);

    const QString root = parser.value("resources");
    // Reading and writing must use the same folder, so this is set before either step runs; the
    // thumbnails step draws from what the pictures step wrote there.
    platform::Bundle::setResourcesRoot(root);
    const QStringList steps = parser.positionalArguments();
    // A missing argument gives an empty step, which matches neither name and ends in the usage
    // text with exit code 2.
    const QString step = steps.value(0);
    bool done = false;
    if (step == "pictures")
        done = writePictures(root, parser.value("inter"));
    else if (step == "thumbnails")
        done = writeThumbnails(root, parser.value("sheets"));
    else
        parser.showHelp(2);
    // Exit code 1 means a step failed after printing its reason, which sets it apart from the 2 of
    // a wrong command line.
    return done ? 0 : 1;
}
