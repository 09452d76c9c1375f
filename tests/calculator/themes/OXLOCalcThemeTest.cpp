/*
 * Compares the themes built by the factory with two tables of expectations. One table ties each
 * key to its picture getters and colour group, the other gives each theme's class, folder, colours
 * and insets. The main test crosses the two, builds picture names from both and loads those
 * pictures for comparison. The smaller tests cover picture sizes, shared pictures, the base record
 * and indexes that have no theme.
 */
#include "calculator/themes/OXLOCalcBlackGreenTheme.h"
#include "calculator/themes/OXLOCalcBlackTheme.h"
#include "calculator/themes/OXLOCalcClassicTheme.h"
#include "calculator/themes/OXLOCalcKittyTheme.h"
#include "calculator/themes/OXLOCalcPinkTheme.h"
#include "calculator/themes/OXLOCalcSilverTheme.h"
#include "calculator/themes/OXLOCalcThemeTypesCreator.h"

#include <QMargins>
#include <gtest/gtest.h>
#include <typeinfo>

using platform::Image;

namespace {

using Picture = const Image& (OXLOCalcTheme::*)() const;

// The values index ThemeRow::groupColours, so F is 0 and E is 4. Changing the order here means
// reordering the colours in all rows of kThemes.
enum Group { F, P, O, D, E };

// Pairs the word used in a glyph's file name with pointers to two getters, so one loop can test
// all the keys on whichever theme object it is given.
struct Key {
    const char* word;
    // Picks the background colour from the theme row. For D it also decides which folder the glyph
    // comes from.
    Group group;
    Picture background;
    Picture glyph;
};

// The percent key belongs to D, so it takes the background and glyph folder of the digits, unlike
// the four arithmetic operators in O.
const Key kKeys[] = {
    {"settings", F, &OXLOCalcTheme::settingsButtonBgImage, &OXLOCalcTheme::settingsButtonImage},
    {"history", F, &OXLOCalcTheme::historyButtonBgImage, &OXLOCalcTheme::historyButtonImage},
    {"sound", F, &OXLOCalcTheme::soundButtonBgImage, &OXLOCalcTheme::soundButtonImage},
    {"backspace", F, &OXLOCalcTheme::backspaceButtonBgImage, &OXLOCalcTheme::backspaceButtonImage},
    {"ac", P, &OXLOCalcTheme::acButtonBgImage, &OXLOCalcTheme::acButtonImage},
    {"leftpair", P, &OXLOCalcTheme::leftPairButtonBgImage, &OXLOCalcTheme::leftPairButtonImage},
    {"rightpair", P, &OXLOCalcTheme::rightPairButtonBgImage, &OXLOCalcTheme::rightPairButtonImage},
    {"divide", O, &OXLOCalcTheme::divideButtonBgImage, &OXLOCalcTheme::divideButtonImage},
    {"multiply", O, &OXLOCalcTheme::multiplyButtonBgImage, &OXLOCalcTheme::multiplyButtonImage},
    {"subtract", O, &OXLOCalcTheme::subtractButtonBgImage, &OXLOCalcTheme::subtractButtonImage},
    {"plus", O, &OXLOCalcTheme::plusButtonBgImage, &OXLOCalcTheme::plusButtonImage},
    {"seven", D, &OXLOCalcTheme::sevenButtonBgImage, &OXLOCalcTheme::sevenButtonImage},
    {"eight", D, &OXLOCalcTheme::eightButtonBgImage, &OXLOCalcTheme::eightButtonImage},
    {"nine", D, &OXLOCalcTheme::nineButtonBgImage, &OXLOCalcTheme::nineButtonImage},
    {"four", D, &OXLOCalcTheme::fourButtonBgImage, &OXLOCalcTheme::fourButtonImage},
    {"five", D, &OXLOCalcTheme::fiveButtonBgImage, &OXLOCalcTheme::fiveButtonImage},
    {"six", D, &OXLOCalcTheme::sixButtonBgImage, &OXLOCalcTheme::sixButtonImage},
    {"one", D, &OXLOCalcTheme::oneButtonBgImage, &OXLOCalcTheme::oneButtonImage},
    {"two", D, &OXLOCalcTheme::twoButtonBgImage, &OXLOCalcTheme::twoButtonImage},
    {"three", D, &OXLOCalcTheme::threeButtonBgImage, &OXLOCalcTheme::threeButtonImage},
    {"zero", D, &OXLOCalcTheme::zeroButtonBgImage, &OXLOCalcTheme::zeroButtonImage},
    {"point", D, &OXLOCalcTheme::pointButtonBgImage, &OXLOCalcTheme::pointButtonImage},
    {"percent", D, &OXLOCalcTheme::percentbuttonBgImage, &OXLOCalcTheme::percentbuttonImage},
    {"enter", E, &OXLOCalcTheme::enterButtonBgImage, &OXLOCalcTheme::enterButtonImage},
};

// What one factory index must produce.
struct ThemeRow {
    qint64 index;
    // A type_info cannot be copied, and the object typeid refers to lasts until the program ends,
    // so a reference is both needed and enough.
    const std::type_info& type;
    const char* folder;
    // Written without an alpha byte. The QColor constructor used in the test ignores alpha and
    // makes the colour opaque.
    QRgb background;
    int inset;
    const char* groupColours[5]; // F, P, O, D, E
    // Folder of the glyphs in group D. Glyphs of the other groups come from WhiteNumbers whatever
    // the theme.
    const char* digitGlyphs;
};

// Silver repeats cyan for P and D and orange for O and E. The test of shared pictures depends on
// those repeats.
const ThemeRow kThemes[] = {
    {0,
     typeid(OXLOCalcClassicTheme),
     "Classic",
     0xD6D5D3,
     20,
     {"black", "gray", "gray", "white", "orange"},
     "BlackNumbers"},
    {1,
     typeid(OXLOCalcPinkTheme),
     "Pink",
     0xFDE0E9,
     20,
     {"red", "gray", "gray", "white", "orange"},
     "BlackNumbers"},
    {2,
     typeid(OXLOCalcBlackTheme),
     "Black",
     0x313234,
     20,
     {"gray", "gray", "red", "black", "orange"},
     "WhiteNumbers"},
    {3,
     typeid(OXLOCalcBlackGreenTheme),
     "BlackGreen",
     0x2C2C2C,
     20,
     {"gray", "gray", "green", "black", "red"},
     "WhiteNumbers"},
    {4,
     typeid(OXLOCalcSilverTheme),
     "Silver",
     0xE2E2E2,
     30,
     {"brown", "cyan", "orange", "cyan", "orange"},
     "WhiteNumbers"},
    {5,
     typeid(OXLOCalcKittyTheme),
     "Kitty",
     0xE7A9CF,
     30,
     {"brown", "brown", "orange", "red", "orange"},
     "WhiteNumbers"},
};

// A missing picture is reported but still returned, so the remaining keys are checked too. Without
// the report, a null picture here could match an equally null one in the theme.
Image named(const QString& name) {
    const Image image = Image::named(name);
    EXPECT_FALSE(image.isNull()) << "no picture " << name.toStdString();
    return image;
}

} // namespace

TEST(OXLOCalcThemeTest, EachThemeHasItsColourPicturesAndInsets) {
    for (const ThemeRow& row : kThemes) {
        SCOPED_TRACE(row.folder);
        const auto theme = OXLOCalcThemeTypesCreator::createThemeForType(row.index);
        ASSERT_TRUE(theme);
        // typeid applied to a reference of a polymorphic base gives the class of the object
        // itself, which is what the row names.
        const OXLOCalcTheme& record = *theme;
        EXPECT_EQ(typeid(record), row.type);
        EXPECT_EQ(theme->backgroundColor(), QColor(row.background));

        const QMargins insets(row.inset, row.inset, row.inset, row.inset);
        // Backgrounds and the LED screen lie in the theme's own folder and carry the insets. For
        // Classic, the divide key is in O, so its name becomes "Classic/oxlo_button_gray_bg" with
        // 20 on each side.
        const auto stretched = [&](const QString& name) {
            return named(QStringLiteral("%1/%2").arg(row.folder, name)).resizable(insets);
        };
        for (const Key& key : kKeys) {
            SCOPED_TRACE(key.word);
            const QString background =
                QStringLiteral("oxlo_button_%1_bg").arg(row.groupColours[key.group]);
            // The outer parentheses are needed because a call binds more tightly than the .*
            // operator.
            EXPECT_EQ((*theme.*key.background)(), stretched(background));
            // In Classic the seven key expects "BlackNumbers/oxlo_button_seven", while plus
            // expects "WhiteNumbers/oxlo_button_plus".
            const char* glyphs = key.group == D ? row.digitGlyphs : "WhiteNumbers";
            EXPECT_EQ((*theme.*key.glyph)(),
                      named(QStringLiteral("%1/oxlo_button_%2").arg(glyphs, key.word)));
            // Glyphs are not stretched, so they must have no insets at all.
            EXPECT_TRUE((*theme.*key.glyph)().capInsets().isNull());
        }
        EXPECT_EQ(theme->soundButtonOffImage(), named("WhiteNumbers/oxlo_button_sound_off"));
        EXPECT_EQ(theme->ledScreenImage(), stretched("oxlo_LED_screen"));
    }
}

// A picture stretched between its insets needs a middle part left over. With inset 20 both sides
// must exceed 40, and with inset 30 they must exceed 60.
TEST(OXLOCalcThemeTest, StretchedPicturesAreLargerThanTheirCorners) {
    for (const ThemeRow& row : kThemes) {
        const auto theme = OXLOCalcThemeTypesCreator::createThemeForType(row.index);
        // One key stands for each group, in the order F, P, O, D, E, and the LED screen comes
        // last.
        for (const Image& picture : {theme->settingsButtonBgImage(), theme->acButtonBgImage(),
                                     theme->divideButtonBgImage(), theme->sevenButtonBgImage(),
                                     theme->enterButtonBgImage(), theme->ledScreenImage()}) {
            EXPECT_GT(picture.size().width(), 2 * row.inset) << row.folder;
            EXPECT_GT(picture.size().height(), 2 * row.inset) << row.folder;
        }
    }
}

// Equality follows the colour, not the group. In Silver the digits match ac through cyan, while in
// Classic settings is black and ac is gray, so those two differ.
TEST(OXLOCalcThemeTest, KeysOfOneColourShareOnePicture) {
    const auto silver = OXLOCalcThemeTypesCreator::createThemeForType(4);
    EXPECT_EQ(silver->sevenButtonBgImage(), silver->acButtonBgImage());
    EXPECT_EQ(silver->divideButtonBgImage(), silver->enterButtonBgImage());
    const auto classic = OXLOCalcThemeTypesCreator::createThemeForType(0);
    EXPECT_EQ(classic->settingsButtonBgImage(), classic->backspaceButtonBgImage());
    EXPECT_FALSE(classic->settingsButtonBgImage() == classic->acButtonBgImage());
}

// A default-constructed record has no valid colour. initThemeConfigs adds the same colour as
// Classic but leaves all pictures null, so pictures come from the derived themes.
TEST(OXLOCalcThemeTest, BaseRecordHasOnlyItsColour) {
    EXPECT_FALSE(OXLOCalcTheme().backgroundColor().isValid());
    const auto base = OXLOCalcTheme::initThemeConfigs();
    EXPECT_EQ(typeid(*base), typeid(OXLOCalcTheme));
    EXPECT_EQ(base->backgroundColor(), QColor(0xD6D5D3));
    for (const Key& key : kKeys) {
        EXPECT_TRUE(((*base).*key.background)().isNull()) << key.word;
        EXPECT_TRUE(((*base).*key.glyph)().isNull()) << key.word;
    }
    EXPECT_TRUE(base->soundButtonOffImage().isNull());
    EXPECT_TRUE(base->ledScreenImage().isNull());
}

TEST(OXLOCalcThemeTest, FactoryKnowsSixIndexesAndMakesFreshRecords) {
    // -1 and 6 lie just outside the valid range of 0 to 5. An unknown index gives an empty
    // pointer, not a default theme, and 7 is an index that a stored skin number can lead to.
    for (qint64 unknown : {-1, 6, 7, 8})
        EXPECT_FALSE(OXLOCalcThemeTypesCreator::createThemeForType(unknown)) << unknown;
    // Both results are alive during the comparison, so unequal pointers prove two objects and not
    // one address used twice.
    EXPECT_NE(OXLOCalcThemeTypesCreator::createThemeForType(5),
              OXLOCalcThemeTypesCreator::createThemeForType(5));
}
