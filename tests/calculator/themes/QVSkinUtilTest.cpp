/*
 * Checks the stored skin number and what is derived from it: theme index, thumbnail, colours and
 * key shape. The number is written by selectSkinType and read in two ways, unchanged as a skin and
 * partly shifted as a theme index. The colour and shape functions take a skin number as an
 * argument and do not depend on the stored one. Numbers outside a table fall back to fixed values.
 */
#include "calculator/themes/QVSkinUtil.h"
#include "calculator/themes/OXLOCalcThemeTypesCreator.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/Window.h"
#include "shell/ShellFixture.h"

#include <QSet>

namespace {

class QVSkinUtilTest : public ShellTest {};

// QColor(QRgb) ignores the top byte and makes an opaque colour, so translucency has to be set
// separately.
QColor rgba(QRgb rgb, double alpha = 1.0) {
    QColor colour(rgb);
    colour.setAlphaF(alpha);
    return colour;
}

} // namespace

TEST_F(QVSkinUtilTest, NothingStoredGivesSkinTwoAndThemeZero) {
    EXPECT_EQ(QVSkinUtil::selectedSkinType(), 2);
    EXPECT_EQ(OXLOCalcThemeTypesCreator::selectedParluneThemeType(), 0);
}

// Numbers from 8 to 13 lose 8 on the way to a theme index: 8 gives 0, 10 gives 2 and 13 gives 5.
// The neighbours 7 and 14 pass unchanged, as do -1 and 99, so the index is not limited to existing
// themes.
TEST_F(QVSkinUtilTest, StoredNumberReadsThroughBothDoors) {
    const struct {
        qint64 stored;
        qint64 themeIndex;
    } cases[] = {{0, 0}, {3, 3}, {7, 7}, {8, 0}, {10, 2}, {13, 5}, {14, 14}, {99, 99}, {-1, -1}};
    for (const auto& c : cases) {
        QVSkinUtil::selectSkinType(c.stored);
        EXPECT_EQ(QVSkinUtil::selectedSkinType(), c.stored);
        EXPECT_EQ(OXLOCalcThemeTypesCreator::selectedParluneThemeType(), c.themeIndex) << c.stored;
        // Reads the file after each write, so a value kept only in memory would fail.
        EXPECT_EQ(storedOnDisk(QVSkinUtil::kSelectSkinTypeKey).toLongLong(), c.stored);
    }
    // A value that is no number is still a stored value: it reads as 0, not as the default.
    defaults().setString(QVSkinUtil::kSelectSkinTypeKey, "classic");
    EXPECT_EQ(QVSkinUtil::selectedSkinType(), 0);
}

TEST_F(QVSkinUtilTest, PickerOrderAndThumbnails) {
    const QList<qint64> order = QVSkinUtil::allSkinTypes();
    // The order is that of the grid rows, not of the numbers, so code that turns a row into a skin
    // must go through this list.
    EXPECT_EQ(order, (QList<qint64>{2, 8, 5, 9, 0, 10, 1, 11, 3, 12, 4, 13, 6, 7}));
    // A set drops repeats, so 14 entries left means no skin is listed twice.
    EXPECT_EQ(QSet<qint64>(order.begin(), order.end()).size(), 14);

    EXPECT_EQ(QVSkinUtil::imageNameForSkinType(2), "oxlo_skintype_mintgreen");
    EXPECT_EQ(QVSkinUtil::imageNameForSkinType(11), "oxlo_thumbnail_blackgreen");
    // 14 is the first number past the last skin. All three share one fallback name, so the result
    // is never empty for them.
    for (qint64 outside : {-1, 14, 99})
        EXPECT_EQ(QVSkinUtil::imageNameForSkinType(outside), "oxlo_skintype_oldclassic");
    QSet<QString> names;
    for (qint64 skin : order) {
        const QString name = QVSkinUtil::imageNameForSkinType(skin);
        names.insert(name);
        EXPECT_FALSE(platform::Image::named(name).isNull()) << name.toStdString();
    }
    // Fourteen different names show that no two skins share a thumbnail.
    EXPECT_EQ(names.size(), 14);
}

TEST_F(QVSkinUtilTest, ColourTables) {
    // Plain, system and translucent entries, and the column of numbers outside 0 to 7.
    EXPECT_EQ(QVSkinUtil::numberButtonsTitleColorForType(0), rgba(0x20212b));
    EXPECT_EQ(QVSkinUtil::numberButtonsTitleColorForType(1), QColor(Qt::white));
    EXPECT_EQ(QVSkinUtil::numberButtonsBackgroundColorForType(4), rgba(0x5c5c5c, 0.7));
    EXPECT_EQ(QVSkinUtil::numberButtonsHighlightBackgroundColorForType(7), rgba(0x061103, 0.7));
    EXPECT_EQ(QVSkinUtil::operateButtonsTitleColorForType(5), rgba(0xBBE6F9));
    EXPECT_EQ(QVSkinUtil::operateButtonsBackgroundColorForType(6), rgba(0xF7FEF3, 0.7));
    EXPECT_EQ(QVSkinUtil::operateButtonsHighlightBackgroundColorForType(2), rgba(0x38A67A));
    EXPECT_EQ(QVSkinUtil::keyboardBackgroundColorForType(1), QColor(Qt::black));
    EXPECT_EQ(QVSkinUtil::topInputFormulaViewColorForType(5), rgba(0x1b3644));
    EXPECT_EQ(QVSkinUtil::topViewColorForType(6), rgba(0x45B77A));
    EXPECT_EQ(QVSkinUtil::inputTextColorForType(7), rgba(0x52b66f));
    EXPECT_EQ(QVSkinUtil::resultTextColorForType(7), rgba(0x74ffa5));
    // 8 and 13 are real skins, yet they take the same colours as -1 and 99. These tables hold
    // entries of their own for 0 to 7.
    for (qint64 other : {-1, 8, 13, 99}) {
        EXPECT_EQ(QVSkinUtil::numberButtonsBackgroundColorForType(other), rgba(0xEFEFEF));
        EXPECT_EQ(QVSkinUtil::operateButtonsHighlightBackgroundColorForType(other), rgba(0xAE622A));
        EXPECT_EQ(QVSkinUtil::keyboardBackgroundColorForType(other), rgba(0xc7cacb));
        EXPECT_EQ(QVSkinUtil::resultTextColorForType(other), QColor(Qt::white));
    }
    // The loop passes both edges of the bordered range 4 to 7. Inside it the border has the colour
    // of the keyboard behind the keys, and outside it is fully transparent.
    for (qint64 skin = -1; skin <= 9; ++skin) {
        const bool bordered = skin >= 4 && skin <= 7;
        EXPECT_EQ(QVSkinUtil::buttonBorderColorForType(skin),
                  bordered ? QVSkinUtil::keyboardBackgroundColorForType(skin) : QColor(0, 0, 0, 0))
            << skin;
        EXPECT_EQ(QVSkinUtil::buttonsSegmentLineColorForType(skin).alpha(), 0);
    }
}

TEST_F(QVSkinUtilTest, KeyShapeFollowsTheScreenWidthInAnyOrientation) {
    platform::Window window;
    // The window is wider than it is high, yet screenWidth must give the short side, 375.
    window.resize(667, 375);
    window.makeKeyAndVisible();
    EXPECT_EQ(QVSkinUtil::screenWidth(), 375);
    EXPECT_EQ(QVSkinUtil::screenHeight(), 667);
    EXPECT_NEAR(platform::Font::size(QVSkinUtil::buttonContentTitleFontForType(0)), 31.85, 0.01);
    EXPECT_EQ(QVSkinUtil::buttonContentTitleFontForType(0).weight(), QFont::Light);
    // 9.375 equals 375 / 40, and the border width of 4.6875 is half of that. Skins 3 and 8, on
    // either side of the range 4 to 7, get 0 for the radius and the border.
    EXPECT_DOUBLE_EQ(QVSkinUtil::buttonCornerRadiusForType(4), 9.375);
    EXPECT_DOUBLE_EQ(QVSkinUtil::buttonBorderWidthForType(7), 4.6875);
    EXPECT_EQ(QVSkinUtil::buttonCornerRadiusForType(3), 0);
    EXPECT_EQ(QVSkinUtil::buttonBorderWidthForType(8), 0);
}
