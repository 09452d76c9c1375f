/*
 * Keeps the chosen skin number in the user defaults and answers what each skin looks like. Numbers
 * 0 to 7 are colour skins, described by the tables here; 8 to 13 are themes, for which this code
 * supplies only thumbnails. Each colour function holds one table with a column for each colour
 * skin and a last column for other numbers, and `colorOf` picks the column and builds the colour.
 * Borders and rounded corners are decided by a range test instead, and sizes are scaled from the
 * screen width.
 */
#include "calculator/themes/QVSkinUtil.h"

#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Colors.h"
#include "platform/ui/Font.h"
#include "platform/ui/Window.h"
#include "shell/NSUserDefaults+Additions.h"
#include "shell/UIColor+Additions.h"

#include <array>

namespace {

// Returned while no choice has been stored; it is also the first skin in the picker.
constexpr qint64 kDefaultSkin = 2;
// Sets the length of each table and the index of its last column, so a new colour skin needs a new
// column in all of them.
constexpr int kColourSkins = 8;
// Skins 4 to 7, both ends included, have rounded, bordered buttons.
constexpr qint64 kFirstBorderedSkin = 4;
constexpr qint64 kLastBorderedSkin = 7;

// Indexed by skin number, not by place in the picker: 0 to 7 are the colour skins, 8 to 13 the
// themes. Inserting a name in the middle would shift all the later ones.
constexpr std::array<const char*, 14> kThumbnails = {
    "oxlo_skintype_oldclassic", "oxlo_skintype_newclassic", "oxlo_skintype_mintgreen",
    "oxlo_skintype_applegreen", "oxlo_skintype_lightblack", "oxlo_skintype_darkblue",
    "oxlo_skintype_lightgreen", "oxlo_skintype_graygreen",  "oxlo_thumbnail_classic",
    "oxlo_thumbnail_pink",      "oxlo_thumbnail_black",     "oxlo_thumbnail_blackgreen",
    "oxlo_thumbnail_silver",    "oxlo_thumbnail_kitty",
};

// A colour as the tables give it: hex text at an opacity, or one of the system colours.
struct Swatch {
    enum Kind { Hex, White, Black };
    Kind kind = Hex;
    // Stays null for white and black, which `colorOf` returns before it would read the text.
    const char* hex = nullptr;
    double alpha = 1.0;
};

// Keeps the table entries short; leaving out the opacity means fully opaque.
constexpr Swatch hex(const char* text, double alpha = 1.0) {
    return {Swatch::Hex, text, alpha};
}
constexpr Swatch kWhite{Swatch::White};
constexpr Swatch kBlack{Swatch::Black};

// Columns for skins 0 to 7, then the one for every other number.
using Row = std::array<Swatch, kColourSkins + 1>;

// Safe column access for the tables: no number can index outside the row.
QColor colorOf(const Row& row, qint64 type) {
    // Type 5 reads column 5, while 11 and -1 both read column 8. In each table that last column
    // repeats skin 0, so theme skins get the colours of skin 0 here.
    const Swatch& swatch = row[type >= 0 && type < kColourSkins ? type : kColourSkins];
    switch (swatch.kind) {
    case Swatch::White:
        return QColor(Qt::white);
    case Swatch::Black:
        return QColor(Qt::black);
    // Leaves the switch, so that hex text is parsed below with its opacity.
    case Swatch::Hex:
        break;
    }
    return UIColor::colorWithHexRGB(QString::fromLatin1(swatch.hex), swatch.alpha);
}

// The one test behind border colour, border width and corner radius, which keeps the three in
// step.
bool isBordered(qint64 type) {
    return type >= kFirstBorderedSkin && type <= kLastBorderedSkin;
}

} // namespace

qint64 QVSkinUtil::selectedSkinType() {
    return NSUserDefaults::integerForKey(platform::UserDefaults::standard(), kSelectSkinTypeKey,
                                         kDefaultSkin);
}

// Writes under the same key that `selectedSkinType` reads. The number is not checked; the picker
// passes only numbers from `allSkinTypes`.
void QVSkinUtil::selectSkinType(qint64 type) {
    NSUserDefaults::saveInteger(platform::UserDefaults::standard(), type, kSelectSkinTypeKey);
}

// The picker's order, with colour skins and themes mixed. Each number from 0 to 13 appears once;
// one left out could not be picked, and one repeated would be marked as chosen twice.
QList<qint64> QVSkinUtil::allSkinTypes() {
    return {2, 8, 5, 9, 0, 10, 1, 11, 3, 12, 4, 13, 6, 7};
}

QString QVSkinUtil::imageNameForSkinType(qint64 type) {
    // Numbers outside the table fall back to the thumbnail of skin 0, so 14 and -1 give the same
    // picture as 0.
    const bool known = type >= 1 && type < qint64(kThumbnails.size());
    return QString::fromLatin1(kThumbnails[known ? type : 0]);
}

// The shorter side of the screen, so the result is the same in portrait and landscape and sizes
// based on it do not jump on rotation.
double QVSkinUtil::screenWidth() {
    const QRect bounds = platform::Window::mainScreenBounds();
    return qMin(bounds.width(), bounds.height());
}

// The longer side, the counterpart of `screenWidth`, whichever way the screen is turned.
double QVSkinUtil::screenHeight() {
    const QRect bounds = platform::Window::mainScreenBounds();
    return qMax(bounds.width(), bounds.height());
}

QColor QVSkinUtil::numberButtonsTitleColorForType(qint64 type) {
    static constexpr Row row = {hex("#20212b"), kWhite, hex("#202020"), hex("#202020"), kWhite,
                                kWhite,         kWhite, kWhite,         hex("#20212b")};
    return colorOf(row, type);
}

// Skins 4 to 7 are 70% opaque, so what lies behind the buttons shows through; the others are
// opaque.
QColor QVSkinUtil::numberButtonsBackgroundColorForType(qint64 type) {
    static constexpr Row row = {hex("#EFEFEF"),      hex("#333333"),      hex("#d5d5d5"),
                                hex("#d5d5d5"),      hex("#5c5c5c", 0.7), hex("#053959", 0.7),
                                hex("#218d5f", 0.7), hex("#14340b", 0.7), hex("#EFEFEF")};
    return colorOf(row, type);
}

// Has the same opacities as the normal background, so a press changes the shade but not how much
// shows through.
QColor QVSkinUtil::numberButtonsHighlightBackgroundColorForType(qint64 type) {
    static constexpr Row row = {hex("#C2C2C2"),      hex("#0C0C0C"),      hex("#9D9D9D"),
                                hex("#9D9D9D"),      hex("#303030", 0.7), hex("#052539", 0.7),
                                hex("#125136", 0.7), hex("#061103", 0.7), hex("#C2C2C2")};
    return colorOf(row, type);
}

QColor QVSkinUtil::operateButtonsTitleColorForType(qint64 type) {
    static constexpr Row row = {hex("#f6f6f8"), kWhite, hex("#202020"),
                                hex("#202020"), kWhite, hex("#BBE6F9"),
                                hex("#30834D"), kWhite, hex("#f6f6f8")};
    return colorOf(row, type);
}

// Again 70% opaque for skins 4 to 7 only; the highlight table below follows the same split.
QColor QVSkinUtil::operateButtonsBackgroundColorForType(qint64 type) {
    static constexpr Row row = {hex("#FD8D3B"),      hex("#FF9501"),      hex("#4DDCA3"),
                                hex("#99da6f"),      hex("#3c3c3c", 0.7), hex("#07354f", 0.7),
                                hex("#F7FEF3", 0.7), hex("#46ba48", 0.7), hex("#FD8D3B")};
    return colorOf(row, type);
}

QColor QVSkinUtil::operateButtonsHighlightBackgroundColorForType(qint64 type) {
    static constexpr Row row = {hex("#AE622A"),      hex("#C37201"),      hex("#38A67A"),
                                hex("#73AB4E"),      hex("#0E0E0E", 0.7), hex("#031D2C", 0.7),
                                hex("#D0DACA", 0.7), hex("#348C36", 0.7), hex("#AE622A")};
    return colorOf(row, type);
}

// Also serves as the border colour of skins 4 to 7, so a change here changes their button outlines
// too.
QColor QVSkinUtil::keyboardBackgroundColorForType(qint64 type) {
    static constexpr Row row = {hex("#c7cacb"), kBlack,         hex("#3a3a3a"),
                                hex("#3a3a3a"), hex("#979797"), hex("#01537b"),
                                hex("#78e56d"), hex("#f69f33"), hex("#c7cacb")};
    return colorOf(row, type);
}

// Bordered skins use the keyboard's own background, so the border looks like a gap between
// buttons. Other skins get a clear colour along with a width of 0.
QColor QVSkinUtil::buttonBorderColorForType(qint64 type) {
    return isBordered(type) ? keyboardBackgroundColorForType(type) : platform::Colors::clear();
}

// Skins 0 to 4 share one shade; only 5, 6 and 7 have their own. `topViewColorForType` and
// `inputTextColorForType` are split in the same way.
QColor QVSkinUtil::topInputFormulaViewColorForType(qint64 type) {
    static constexpr Row row = {hex("#3d3e41"), hex("#3d3e41"), hex("#3d3e41"),
                                hex("#3d3e41"), hex("#3d3e41"), hex("1b3644"),
                                hex("49B055"),  hex("1d4c22"),  hex("#3d3e41")};
    return colorOf(row, type);
}

QColor QVSkinUtil::topViewColorForType(qint64 type) {
    static constexpr Row row = {hex("#2d3035"), hex("#2d3035"), hex("#2d3035"),
                                hex("#2d3035"), hex("#2d3035"), hex("0c232e"),
                                hex("45B77A"),  hex("143715"),  hex("#2d3035")};
    return colorOf(row, type);
}

QColor QVSkinUtil::inputTextColorForType(qint64 type) {
    static constexpr Row row = {hex("#a0a1a5"), hex("#a0a1a5"), hex("#a0a1a5"),
                                hex("#a0a1a5"), hex("#a0a1a5"), hex("9acee4"),
                                hex("F4FDF7"),  hex("52b66f"),  hex("#a0a1a5")};
    return colorOf(row, type);
}

// White except for skins 5 and 7, which tint the result.
QColor QVSkinUtil::resultTextColorForType(qint64 type) {
    static constexpr Row row = {kWhite,        kWhite, kWhite,        kWhite, kWhite,
                                hex("a1d5ec"), kWhite, hex("74ffa5"), kWhite};
    return colorOf(row, type);
}

// Clear for all skins; the number is ignored.
QColor QVSkinUtil::buttonsSegmentLineColorForType(qint64) {
    return platform::Colors::clear();
}

// Read together with `focusHaloColorForType`: blue and dark red rings have a white halo, yellow
// and white rings a black one. Changing a column here means checking the same column there.
QColor QVSkinUtil::focusRingColorForType(qint64 type) {
    static constexpr Row row = {hex("#1E5BD8"), hex("#FFD60A"), hex("#B0124F"),
                                hex("#B0124F"), hex("#FFD60A"), hex("#FFD60A"),
                                hex("#B0124F"), kWhite,         hex("#1E5BD8")};
    return colorOf(row, type);
}

// Contrasts with the ring of the same skin: skin 1 has a black halo around yellow, skin 2 a white
// one around dark red.
QColor QVSkinUtil::focusHaloColorForType(qint64 type) {
    static constexpr Row row = {kWhite, kBlack, kWhite, kWhite, kBlack,
                                kBlack, kWhite, kBlack, kWhite};
    return colorOf(row, type);
}

QFont QVSkinUtil::buttonContentTitleFontForType(qint64) {
    // The size grows by 0.8 * 0.0875 = 0.07 for each unit of width beyond 320: 28 at 320 and 31.85
    // at 375. Below 320 it shrinks at the same rate.
    return platform::Font::system(28 + (screenWidth() - 320) * 0.8 * 0.0875, QFont::Light);
}

// A fortieth of the screen width for bordered skins, so 10 at a width of 400; other skins have
// square corners.
double QVSkinUtil::buttonCornerRadiusForType(qint64 type) {
    return isBordered(type) ? screenWidth() * 0.025 : 0;
}

// Half the corner radius, so 5 at a width of 400, and 0 for skins without a border.
double QVSkinUtil::buttonBorderWidthForType(qint64 type) {
    return isBordered(type) ? screenWidth() * 0.0125 : 0;
}
