#include "calculator/themes/OXLOCalcTheme.h"

#include "shell/UIColor+Additions.h"

#include <QMargins>

namespace {

constexpr char kBaseBackgroundColor[] = "#D6D5D3";
constexpr char kLightGlyphs[] = "WhiteNumbers";
constexpr char kButtonPrefix[] = "oxlo_button_";
constexpr char kBackgroundSuffix[] = "_bg";
constexpr char kLedScreen[] = "oxlo_LED_screen";
constexpr char kSoundOffKey[] = "sound_off";

using Picture = platform::Image OXLOCalcTheme::*;

enum class Group { Function, Pair, Operator, Digit, Enter };

// A key: its group, the word that names its glyph, and its two fields.
struct Key {
    Group group;
    const char* word;
    Picture background;
    Picture glyph;
};

} // namespace

void OXLOCalcTheme::setupConfigs() {
    m_backgroundColor = UIColor::colorWithHexRGB(kBaseBackgroundColor);
}

void OXLOCalcTheme::fill(const Look& look) {
    // In the order of the fields.
    static const Key keys[] = {
        {Group::Function, "settings", &OXLOCalcTheme::m_settingsButtonBgImage,
         &OXLOCalcTheme::m_settingsButtonImage},
        {Group::Function, "history", &OXLOCalcTheme::m_historyButtonBgImage,
         &OXLOCalcTheme::m_historyButtonImage},
        {Group::Function, "sound", &OXLOCalcTheme::m_soundButtonBgImage,
         &OXLOCalcTheme::m_soundButtonImage},
        {Group::Function, "backspace", &OXLOCalcTheme::m_backspaceButtonBgImage,
         &OXLOCalcTheme::m_backspaceButtonImage},
        {Group::Pair, "ac", &OXLOCalcTheme::m_acButtonBgImage, &OXLOCalcTheme::m_acButtonImage},
        {Group::Pair, "leftpair", &OXLOCalcTheme::m_leftPairButtonBgImage,
         &OXLOCalcTheme::m_leftPairButtonImage},
        {Group::Pair, "rightpair", &OXLOCalcTheme::m_rightPairButtonBgImage,
         &OXLOCalcTheme::m_rightPairButtonImage},
        {Group::Operator, "divide", &OXLOCalcTheme::m_divideButtonBgImage,
         &OXLOCalcTheme::m_divideButtonImage},
        {Group::Operator, "multiply", &OXLOCalcTheme::m_multiplyButtonBgImage,
         &OXLOCalcTheme::m_multiplyButtonImage},
        {Group::Operator, "subtract", &OXLOCalcTheme::m_subtractButtonBgImage,
         &OXLOCalcTheme::m_subtractButtonImage},
        {Group::Operator, "plus", &OXLOCalcTheme::m_plusButtonBgImage,
         &OXLOCalcTheme::m_plusButtonImage},
        {Group::Digit, "seven", &OXLOCalcTheme::m_sevenButtonBgImage,
         &OXLOCalcTheme::m_sevenButtonImage},
        {Group::Digit, "eight", &OXLOCalcTheme::m_eightButtonBgImage,
         &OXLOCalcTheme::m_eightButtonImage},
        {Group::Digit, "nine", &OXLOCalcTheme::m_nineButtonBgImage,
         &OXLOCalcTheme::m_nineButtonImage},
        {Group::Digit, "four", &OXLOCalcTheme::m_fourButtonBgImage,
         &OXLOCalcTheme::m_fourButtonImage},
        {Group::Digit, "five", &OXLOCalcTheme::m_fiveButtonBgImage,
         &OXLOCalcTheme::m_fiveButtonImage},
        {Group::Digit, "six", &OXLOCalcTheme::m_sixButtonBgImage, &OXLOCalcTheme::m_sixButtonImage},
        {Group::Digit, "one", &OXLOCalcTheme::m_oneButtonBgImage, &OXLOCalcTheme::m_oneButtonImage},
        {Group::Digit, "two", &OXLOCalcTheme::m_twoButtonBgImage, &OXLOCalcTheme::m_twoButtonImage},
        {Group::Digit, "three", &OXLOCalcTheme::m_threeButtonBgImage,
         &OXLOCalcTheme::m_threeButtonImage},
        {Group::Digit, "zero", &OXLOCalcTheme::m_zeroButtonBgImage,
         &OXLOCalcTheme::m_zeroButtonImage},
        {Group::Digit, "point", &OXLOCalcTheme::m_pointButtonBgImage,
         &OXLOCalcTheme::m_pointButtonImage},
        {Group::Digit, "percent", &OXLOCalcTheme::m_percentbuttonBgImage,
         &OXLOCalcTheme::m_percentbuttonImage},
        {Group::Enter, "enter", &OXLOCalcTheme::m_enterButtonBgImage,
         &OXLOCalcTheme::m_enterButtonImage},
    };

    const QString folder = QString::fromLatin1(look.folder);
    const QMargins caps(look.capInset, look.capInset, look.capInset, look.capInset);
    const auto stretchable = [&](const QString& name) {
        return Image::named(folder + '/' + name).resizable(caps);
    };
    const auto glyph = [](const char* glyphFolder, const char* word) {
        return Image::named(QStringLiteral("%1/%2%3").arg(
            QLatin1String(glyphFolder), QLatin1String(kButtonPrefix), QLatin1String(word)));
    };
    // Each group's picture is looked up once and shared by all its keys.
    const auto groupBackground = [&](const char* colorWord) {
        return stretchable(QLatin1String(kButtonPrefix) + QLatin1String(colorWord) +
                           QLatin1String(kBackgroundSuffix));
    };
    const Image backgrounds[] = {groupBackground(look.functionKeys), groupBackground(look.pairKeys),
                                 groupBackground(look.operatorKeys),
                                 groupBackground(look.digitKeys), groupBackground(look.enterKey)};

    m_backgroundColor = UIColor::colorWithHexRGB(look.backgroundColor);
    for (const auto& slot : keys) {
        this->*slot.background = backgrounds[static_cast<int>(slot.group)];
        this->*slot.glyph =
            glyph(slot.group == Group::Digit ? look.digitGlyphs : kLightGlyphs, slot.word);
    }
    m_soundButtonOffImage = glyph(kLightGlyphs, kSoundOffKey);
    m_ledScreenImage = stretchable(QLatin1String(kLedScreen));
}
