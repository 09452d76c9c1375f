/*
 * Expands a theme's short description into the complete set of colours and pictures of its record.
 * A table ties each key to its group, its glyph word and the two fields it fills. `fill` builds
 * picture names from the description, loads one background for each group, then walks the table
 * and assigns both pictures of each key. The sound-off glyph and the LED screen belong to no table
 * row and are set after the loop.
 */
#include "calculator/themes/OXLOCalcTheme.h"

#include "shell/UIColor+Additions.h"

#include <QMargins>

namespace {

// Used only by the base look; it equals the background of the Classic theme.
constexpr char kBaseBackgroundColor[] = "#D6D5D3";
// Glyph folder for the keys outside the digit group and for the sound-off glyph, whatever the
// theme.
constexpr char kLightGlyphs[] = "WhiteNumbers";
// Starts the names of both backgrounds and glyphs; only backgrounds also end in `_bg`.
constexpr char kButtonPrefix[] = "oxlo_button_";
constexpr char kBackgroundSuffix[] = "_bg";
// A complete file name: it takes the theme's folder but neither the button prefix nor the suffix.
constexpr char kLedScreen[] = "oxlo_LED_screen";
constexpr char kSoundOffKey[] = "sound_off";

using Picture = platform::Image OXLOCalcTheme::*;

// The values serve as indexes into `backgrounds` in `fill`, so the order here and the order there
// must change together.
enum class Group { Function, Pair, Operator, Digit, Enter };

// A key: its group, the word that names its glyph, and its two fields.
struct Key {
    // Decides which shared background the key gets and, for digits, which glyph folder.
    Group group;
    // Goes into the glyph's file name as it stands, so it must match the picture's name exactly.
    const char* word;
    Picture background;
    Picture glyph;
};

} // namespace

// Leaves the focus colours and all pictures empty. The themes that override this do not call it,
// since `fill` sets the background colour itself.
void OXLOCalcTheme::setupConfigs() {
    backgroundColor_ = UIColor::colorWithHexRGB(kBaseBackgroundColor);
}

// Overwrites each colour and picture field of the record, so nothing from an earlier fill remains.
// The table sits inside this member function because it names private fields.
void OXLOCalcTheme::fill(const Look& look) {
    // In the order of the fields.
    static const Key keys[] = {
        {Group::Function, "settings", &OXLOCalcTheme::settingsButtonBgImage_,
         &OXLOCalcTheme::settingsButtonImage_},
        {Group::Function, "history", &OXLOCalcTheme::historyButtonBgImage_,
         &OXLOCalcTheme::historyButtonImage_},
        {Group::Function, "sound", &OXLOCalcTheme::soundButtonBgImage_,
         &OXLOCalcTheme::soundButtonImage_},
        {Group::Function, "backspace", &OXLOCalcTheme::backspaceButtonBgImage_,
         &OXLOCalcTheme::backspaceButtonImage_},
        {Group::Pair, "ac", &OXLOCalcTheme::acButtonBgImage_, &OXLOCalcTheme::acButtonImage_},
        {Group::Pair, "leftpair", &OXLOCalcTheme::leftPairButtonBgImage_,
         &OXLOCalcTheme::leftPairButtonImage_},
        {Group::Pair, "rightpair", &OXLOCalcTheme::rightPairButtonBgImage_,
         &OXLOCalcTheme::rightPairButtonImage_},
        {Group::Operator, "divide", &OXLOCalcTheme::divideButtonBgImage_,
         &OXLOCalcTheme::divideButtonImage_},
        {Group::Operator, "multiply", &OXLOCalcTheme::multiplyButtonBgImage_,
         &OXLOCalcTheme::multiplyButtonImage_},
        {Group::Operator, "subtract", &OXLOCalcTheme::subtractButtonBgImage_,
         &OXLOCalcTheme::subtractButtonImage_},
        {Group::Operator, "plus", &OXLOCalcTheme::plusButtonBgImage_,
         &OXLOCalcTheme::plusButtonImage_},
        {Group::Digit, "seven", &OXLOCalcTheme::sevenButtonBgImage_,
         &OXLOCalcTheme::sevenButtonImage_},
        {Group::Digit, "eight", &OXLOCalcTheme::eightButtonBgImage_,
         &OXLOCalcTheme::eightButtonImage_},
        {Group::Digit, "nine", &OXLOCalcTheme::nineButtonBgImage_,
         &OXLOCalcTheme::nineButtonImage_},
        {Group::Digit, "four", &OXLOCalcTheme::fourButtonBgImage_,
         &OXLOCalcTheme::fourButtonImage_},
        {Group::Digit, "five", &OXLOCalcTheme::fiveButtonBgImage_,
         &OXLOCalcTheme::fiveButtonImage_},
        {Group::Digit, "six", &OXLOCalcTheme::sixButtonBgImage_, &OXLOCalcTheme::sixButtonImage_},
        {Group::Digit, "one", &OXLOCalcTheme::oneButtonBgImage_, &OXLOCalcTheme::oneButtonImage_},
        {Group::Digit, "two", &OXLOCalcTheme::twoButtonBgImage_, &OXLOCalcTheme::twoButtonImage_},
        {Group::Digit, "three", &OXLOCalcTheme::threeButtonBgImage_,
         &OXLOCalcTheme::threeButtonImage_},
        {Group::Digit, "zero", &OXLOCalcTheme::zeroButtonBgImage_,
         &OXLOCalcTheme::zeroButtonImage_},
        {Group::Digit, "point", &OXLOCalcTheme::pointButtonBgImage_,
         &OXLOCalcTheme::pointButtonImage_},
        {Group::Digit, "percent", &OXLOCalcTheme::percentbuttonBgImage_,
         &OXLOCalcTheme::percentbuttonImage_},
        {Group::Enter, "enter", &OXLOCalcTheme::enterButtonBgImage_,
         &OXLOCalcTheme::enterButtonImage_},
    };

    // Backgrounds and the LED screen come from this folder; glyphs come from folders that several
    // themes share.
    const QString folder = QString::fromLatin1(look.folder);
    // The same inset on all four sides, so 20 gives caps of 20, 20, 20 and 20.
    const QMargins caps(look.capInset, look.capInset, look.capInset, look.capInset);
    const auto stretchable = [&](const QString& name) {
        return Image::named(folder + '/' + name).resizable(caps);
    };
    // Glyphs are not made resizable, unlike the backgrounds. The word `seven` in `BlackNumbers`
    // gives `BlackNumbers/oxlo_button_seven`.
    const auto glyph = [](const char* glyphFolder, const char* word) {
        return Image::named(QStringLiteral("%1/%2%3").arg(
            QLatin1String(glyphFolder), QLatin1String(kButtonPrefix), QLatin1String(word)));
    };
    // Each group's picture is looked up once and shared by all its keys.
    const auto groupBackground = [&](const char* colorWord) {
        return stretchable(QLatin1String(kButtonPrefix) + QLatin1String(colorWord) +
                           QLatin1String(kBackgroundSuffix));
    };
    // In the order of `Group`: function, pair, operator, digit, enter. A swapped entry would still
    // compile but would colour the wrong keys.
    const Image backgrounds[] = {groupBackground(look.functionKeys), groupBackground(look.pairKeys),
                                 groupBackground(look.operatorKeys),
                                 groupBackground(look.digitKeys), groupBackground(look.enterKey)};

    backgroundColor_ = UIColor::colorWithHexRGB(look.backgroundColor);
    focusRingColor_ = UIColor::colorWithHexRGB(look.focusRing);
    focusHaloColor_ = UIColor::colorWithHexRGB(look.focusHalo);
    // For Classic, the `seven` row gets `Classic/oxlo_button_white_bg` and
    // `BlackNumbers/oxlo_button_seven`, while `divide` gets `Classic/oxlo_button_gray_bg` and
    // `WhiteNumbers/oxlo_button_divide`.
    for (const auto& slot : keys) {
        this->*slot.background = backgrounds[static_cast<int>(slot.group)];
        this->*slot.glyph =
            glyph(slot.group == Group::Digit ? look.digitGlyphs : kLightGlyphs, slot.word);
    }
    // Only the glyph changes when sound is off; there is no second background for that state.
    soundButtonOffImage_ = glyph(kLightGlyphs, kSoundOffKey);
    ledScreenImage_ = stretchable(QLatin1String(kLedScreen));
}
