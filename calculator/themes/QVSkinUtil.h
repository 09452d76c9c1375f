#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QString>

// The stored skin number and the look of the colour skins. Numbers 0 to 7 are colour skins,
// 8 to 13 the themes of the themed screen. Every colour table has one column per colour skin
// and a last one for any other number.
class QVSkinUtil {
public:
    static constexpr char kSelectSkinTypeKey[] = "keySelectSkinType";
    static constexpr qint64 kFirstThemeSkin = 8;
    static constexpr qint64 kLastThemeSkin = 13;

    // The stored number, 2 when none is stored.
    static qint64 selectedSkinType();
    // Stores the number and writes it to disk at once.
    static void selectSkinType(qint64 type);
    // The order of the skin picker.
    static QList<qint64> allSkinTypes();
    // The picker's thumbnail; numbers outside 1 to 13 get that of skin 0.
    static QString imageNameForSkinType(qint64 type);

    // The smaller and the larger side of the main screen, whatever its orientation.
    static double screenWidth();
    static double screenHeight();

    static QColor numberButtonsTitleColorForType(qint64 type);
    static QColor numberButtonsBackgroundColorForType(qint64 type);
    static QColor numberButtonsHighlightBackgroundColorForType(qint64 type);
    static QColor operateButtonsTitleColorForType(qint64 type);
    static QColor operateButtonsBackgroundColorForType(qint64 type);
    static QColor operateButtonsHighlightBackgroundColorForType(qint64 type);
    static QColor keyboardBackgroundColorForType(qint64 type);
    // The keyboard colour for skins 4 to 7, clear for the others.
    static QColor buttonBorderColorForType(qint64 type);
    static QColor topInputFormulaViewColorForType(qint64 type);
    static QColor topViewColorForType(qint64 type);
    static QColor inputTextColorForType(qint64 type);
    static QColor resultTextColorForType(qint64 type);
    static QColor buttonsSegmentLineColorForType(qint64 type);
    // The keyboard focus ring and the halo around it, chosen to stand out on the keys.
    static QColor focusRingColorForType(qint64 type);
    static QColor focusHaloColorForType(qint64 type);

    // The system font, light, growing with the screen width: 28 points at 320.
    static QFont buttonContentTitleFontForType(qint64 type);
    // Rounded, bordered keys for skins 4 to 7; square and borderless for the others.
    static double buttonCornerRadiusForType(qint64 type);
    static double buttonBorderWidthForType(qint64 type);
};
