/*
 * Holds the colours and pictures of one calculator theme and the steps that produce them. A static
 * factory creates the record and calls the virtual `setupConfigs` on it; each concrete theme
 * answers by describing itself in a `Look` and passing that to `fill`, which expands it into the
 * private fields. Callers then read the result through the getters, normally by way of a shared
 * pointer to this base class. The factory must run before anything is read, because a record that
 * is merely constructed has only empty fields.
 */
#pragma once

#include "platform/ui/Image.h"

#include <QColor>
#include <memory>

// The look of the themed calculator screen: a background colour, a background picture and a
// glyph for each of its 24 keys, the sound key's glyph while sound is off, and the LED screen.
// A record is filled once by `setupConfigs` and not changed afterwards. A field never set is
// empty (an invalid colour, a null picture).
class OXLOCalcTheme {
public:
    // Constructs an empty record. Filling is left to `filled`, because a virtual call made in this
    // constructor would reach the base `setupConfigs` and not the theme's override.
    OXLOCalcTheme() = default;
    // Virtual because concrete themes are handled as `OXLOCalcTheme`; deleting one through a base
    // pointer must run its own destructor.
    virtual ~OXLOCalcTheme() = default;

    // A new record of this class, filled.
    static std::shared_ptr<OXLOCalcTheme> initThemeConfigs() { return filled<OXLOCalcTheme>(); }
    // The base look sets only the background colour.
    virtual void setupConfigs();

    // Colours are returned by value, so the result stays usable after the record is gone. This is
    // the one colour that the base look also sets.
    QColor backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(const QColor& color) { backgroundColor_ = color; }
    // The keyboard focus ring and the halo around it, chosen to stand out on the keys.
    QColor focusRingColor() const { return focusRingColor_; }
    // Drawn together with the ring, so the two are chosen as a pair: Black, for example, has a
    // bright ring with a black halo, Classic a blue ring with a white one.
    QColor focusHaloColor() const { return focusHaloColor_; }

    using Image = platform::Image;

    // The picture getters return references into the record. A caller must keep the record alive
    // while it uses one, or take its own `Image`.
    const Image& settingsButtonBgImage() const { return settingsButtonBgImage_; }
    // Each setter replaces one field only. Keys of a group start with the same background, but
    // setting it here leaves the other keys of the group as they are.
    void setSettingsButtonBgImage(const Image& image) { settingsButtonBgImage_ = image; }
    const Image& settingsButtonImage() const { return settingsButtonImage_; }
    void setSettingsButtonImage(const Image& image) { settingsButtonImage_ = image; }
    const Image& historyButtonBgImage() const { return historyButtonBgImage_; }
    void setHistoryButtonBgImage(const Image& image) { historyButtonBgImage_ = image; }
    const Image& historyButtonImage() const { return historyButtonImage_; }
    void setHistoryButtonImage(const Image& image) { historyButtonImage_ = image; }
    // One background serves the sound key in both states; the state is shown by choosing between
    // the two glyphs that follow.
    const Image& soundButtonBgImage() const { return soundButtonBgImage_; }
    void setSoundButtonBgImage(const Image& image) { soundButtonBgImage_ = image; }
    const Image& soundButtonImage() const { return soundButtonImage_; }
    void setSoundButtonImage(const Image& image) { soundButtonImage_ = image; }
    // Comes from the `WhiteNumbers` folder in each filled theme and stays null in the base look.
    const Image& soundButtonOffImage() const { return soundButtonOffImage_; }
    void setSoundButtonOffImage(const Image& image) { soundButtonOffImage_ = image; }
    const Image& backspaceButtonBgImage() const { return backspaceButtonBgImage_; }
    void setBackspaceButtonBgImage(const Image& image) { backspaceButtonBgImage_ = image; }
    const Image& backspaceButtonImage() const { return backspaceButtonImage_; }
    void setBackspaceButtonImage(const Image& image) { backspaceButtonImage_ = image; }

    // The pair group starts here. Its background colour is chosen apart from that of the
    // operators, though Classic and Pink use gray for both.
    const Image& acButtonBgImage() const { return acButtonBgImage_; }
    void setAcButtonBgImage(const Image& image) { acButtonBgImage_ = image; }
    const Image& acButtonImage() const { return acButtonImage_; }
    void setAcButtonImage(const Image& image) { acButtonImage_ = image; }
    const Image& leftPairButtonBgImage() const { return leftPairButtonBgImage_; }
    void setLeftPairButtonBgImage(const Image& image) { leftPairButtonBgImage_ = image; }
    const Image& leftPairButtonImage() const { return leftPairButtonImage_; }
    void setLeftPairButtonImage(const Image& image) { leftPairButtonImage_ = image; }
    const Image& rightPairButtonBgImage() const { return rightPairButtonBgImage_; }
    void setRightPairButtonBgImage(const Image& image) { rightPairButtonBgImage_ = image; }
    const Image& rightPairButtonImage() const { return rightPairButtonImage_; }
    void setRightPairButtonImage(const Image& image) { rightPairButtonImage_ = image; }

    // The operator group: these four keys share the picture named by `operatorKeys`. Enter is not
    // one of them and has its own colour word.
    const Image& divideButtonBgImage() const { return divideButtonBgImage_; }
    void setDivideButtonBgImage(const Image& image) { divideButtonBgImage_ = image; }
    const Image& divideButtonImage() const { return divideButtonImage_; }
    void setDivideButtonImage(const Image& image) { divideButtonImage_ = image; }
    const Image& multiplyButtonBgImage() const { return multiplyButtonBgImage_; }
    void setMultiplyButtonBgImage(const Image& image) { multiplyButtonBgImage_ = image; }
    const Image& multiplyButtonImage() const { return multiplyButtonImage_; }
    void setMultiplyButtonImage(const Image& image) { multiplyButtonImage_ = image; }
    const Image& subtractButtonBgImage() const { return subtractButtonBgImage_; }
    void setSubtractButtonBgImage(const Image& image) { subtractButtonBgImage_ = image; }
    const Image& subtractButtonImage() const { return subtractButtonImage_; }
    void setSubtractButtonImage(const Image& image) { subtractButtonImage_ = image; }
    const Image& plusButtonBgImage() const { return plusButtonBgImage_; }
    void setPlusButtonBgImage(const Image& image) { plusButtonBgImage_ = image; }
    const Image& plusButtonImage() const { return plusButtonImage_; }
    void setPlusButtonImage(const Image& image) { plusButtonImage_ = image; }

    // The digit group starts here, in the row order of a keypad: 7 8 9, 4 5 6, 1 2 3, then zero,
    // point and percent. These are the only keys whose glyph folder depends on the theme.
    const Image& sevenButtonBgImage() const { return sevenButtonBgImage_; }
    void setSevenButtonBgImage(const Image& image) { sevenButtonBgImage_ = image; }
    const Image& sevenButtonImage() const { return sevenButtonImage_; }
    void setSevenButtonImage(const Image& image) { sevenButtonImage_ = image; }
    const Image& eightButtonBgImage() const { return eightButtonBgImage_; }
    void setEightButtonBgImage(const Image& image) { eightButtonBgImage_ = image; }
    const Image& eightButtonImage() const { return eightButtonImage_; }
    void setEightButtonImage(const Image& image) { eightButtonImage_ = image; }
    const Image& nineButtonBgImage() const { return nineButtonBgImage_; }
    void setNineButtonBgImage(const Image& image) { nineButtonBgImage_ = image; }
    const Image& nineButtonImage() const { return nineButtonImage_; }
    void setNineButtonImage(const Image& image) { nineButtonImage_ = image; }
    const Image& fourButtonBgImage() const { return fourButtonBgImage_; }
    void setFourButtonBgImage(const Image& image) { fourButtonBgImage_ = image; }
    const Image& fourButtonImage() const { return fourButtonImage_; }
    void setFourButtonImage(const Image& image) { fourButtonImage_ = image; }
    const Image& fiveButtonBgImage() const { return fiveButtonBgImage_; }
    void setFiveButtonBgImage(const Image& image) { fiveButtonBgImage_ = image; }
    const Image& fiveButtonImage() const { return fiveButtonImage_; }
    void setFiveButtonImage(const Image& image) { fiveButtonImage_ = image; }
    const Image& sixButtonBgImage() const { return sixButtonBgImage_; }
    void setSixButtonBgImage(const Image& image) { sixButtonBgImage_ = image; }
    const Image& sixButtonImage() const { return sixButtonImage_; }
    void setSixButtonImage(const Image& image) { sixButtonImage_ = image; }
    const Image& oneButtonBgImage() const { return oneButtonBgImage_; }
    void setOneButtonBgImage(const Image& image) { oneButtonBgImage_ = image; }
    const Image& oneButtonImage() const { return oneButtonImage_; }
    void setOneButtonImage(const Image& image) { oneButtonImage_ = image; }
    const Image& twoButtonBgImage() const { return twoButtonBgImage_; }
    void setTwoButtonBgImage(const Image& image) { twoButtonBgImage_ = image; }
    const Image& twoButtonImage() const { return twoButtonImage_; }
    void setTwoButtonImage(const Image& image) { twoButtonImage_ = image; }
    const Image& threeButtonBgImage() const { return threeButtonBgImage_; }
    void setThreeButtonBgImage(const Image& image) { threeButtonBgImage_ = image; }
    const Image& threeButtonImage() const { return threeButtonImage_; }
    void setThreeButtonImage(const Image& image) { threeButtonImage_ = image; }
    const Image& zeroButtonBgImage() const { return zeroButtonBgImage_; }
    void setZeroButtonBgImage(const Image& image) { zeroButtonBgImage_ = image; }
    const Image& zeroButtonImage() const { return zeroButtonImage_; }
    void setZeroButtonImage(const Image& image) { zeroButtonImage_ = image; }
    // Point and percent follow the digits in both background and glyph folder, so dark digit
    // glyphs make these two dark as well.
    const Image& pointButtonBgImage() const { return pointButtonBgImage_; }
    void setPointButtonBgImage(const Image& image) { pointButtonBgImage_ = image; }
    const Image& pointButtonImage() const { return pointButtonImage_; }
    void setPointButtonImage(const Image& image) { pointButtonImage_ = image; }
    const Image& percentbuttonBgImage() const { return percentbuttonBgImage_; }
    void setPercentbuttonBgImage(const Image& image) { percentbuttonBgImage_ = image; }
    const Image& percentbuttonImage() const { return percentbuttonImage_; }
    void setPercentbuttonImage(const Image& image) { percentbuttonImage_ = image; }

    // A group of one key, so `enterKey` affects this picture alone.
    const Image& enterButtonBgImage() const { return enterButtonBgImage_; }
    void setEnterButtonBgImage(const Image& image) { enterButtonBgImage_ = image; }
    const Image& enterButtonImage() const { return enterButtonImage_; }
    void setEnterButtonImage(const Image& image) { enterButtonImage_ = image; }

    // Belongs to no key. It is loaded from the theme's own folder and made resizable with the same
    // cap inset as the key backgrounds.
    const Image& ledScreenImage() const { return ledScreenImage_; }
    void setLedScreenImage(const Image& image) { ledScreenImage_ = image; }

protected:
    // Creates a `Theme` and fills it before anyone else can see it. `Theme` needs a public default
    // constructor, which `std::make_shared` calls. Each theme passes its own class, so the caller
    // gets a pointer of that exact type.
    template <typename Theme> static std::shared_ptr<Theme> filled() {
        auto theme = std::make_shared<Theme>();
        // The object is fully constructed by now, so this virtual call reaches the override of
        // `Theme`.
        theme->setupConfigs();
        return theme;
    }

    // One theme's choices. Keys come in groups that share one background picture, named by a
    // colour word in the theme's folder: function keys (settings, history, sound, backspace),
    // pair keys (AC and the brackets), operators, digits (with point and percent) and enter.
    struct Look {
        // Themes fill this with designated initializers, which C++ requires in the order of
        // declaration; moving a member means reordering the initializers in each theme. The colour
        // is hex text such as `#2C2C2C`.
        const char* backgroundColor;
        // Applied to all four sides of the key backgrounds and the LED screen, so one value has to
        // suit the pictures in the folder. The themes use 20 or 30.
        int capInset;
        // Prefix of the background and LED picture names, given without a trailing slash because
        // `fill` adds it.
        const char* folder;
        // The five colour words are parts of file names, not colours to parse: `gray` in the
        // folder `Black` becomes `Black/oxlo_button_gray_bg`. Two groups may use the same word.
        const char* functionKeys;
        const char* pairKeys;
        const char* operatorKeys;
        const char* digitKeys;
        const char* enterKey;
        // The glyph folder of the digit group; the other groups use the light glyphs.
        const char* digitGlyphs;
        // Ring and halo are hex text like the background and are parsed in the same way.
        const char* focusRing;
        const char* focusHalo;
    };
    // Reads the strings during the call and keeps no reference to `look`, so passing a temporary
    // is fine.
    void fill(const Look& look);

private:
    // The three colours start out invalid, as a default `QColor` is. The base look changes only
    // this first one.
    QColor backgroundColor_;
    QColor focusRingColor_;
    QColor focusHaloColor_;
    // Pictures are stored in pairs, background then glyph. A new key needs both fields here and a
    // row in the table of `fill`; without the row its pictures would stay null.
    Image settingsButtonBgImage_;
    Image settingsButtonImage_;
    Image historyButtonBgImage_;
    Image historyButtonImage_;
    Image soundButtonBgImage_;
    Image soundButtonImage_;
    // Stands outside the pairs, so `fill` assigns it separately.
    Image soundButtonOffImage_;
    Image backspaceButtonBgImage_;
    Image backspaceButtonImage_;
    Image acButtonBgImage_;
    Image acButtonImage_;
    Image leftPairButtonBgImage_;
    Image leftPairButtonImage_;
    Image rightPairButtonBgImage_;
    Image rightPairButtonImage_;
    Image divideButtonBgImage_;
    Image divideButtonImage_;
    Image multiplyButtonBgImage_;
    Image multiplyButtonImage_;
    Image subtractButtonBgImage_;
    Image subtractButtonImage_;
    Image plusButtonBgImage_;
    Image plusButtonImage_;
    Image sevenButtonBgImage_;
    Image sevenButtonImage_;
    Image eightButtonBgImage_;
    Image eightButtonImage_;
    Image nineButtonBgImage_;
    Image nineButtonImage_;
    Image fourButtonBgImage_;
    Image fourButtonImage_;
    Image fiveButtonBgImage_;
    Image fiveButtonImage_;
    Image sixButtonBgImage_;
    Image sixButtonImage_;
    Image oneButtonBgImage_;
    Image oneButtonImage_;
    Image twoButtonBgImage_;
    Image twoButtonImage_;
    Image threeButtonBgImage_;
    Image threeButtonImage_;
    Image zeroButtonBgImage_;
    Image zeroButtonImage_;
    Image pointButtonBgImage_;
    Image pointButtonImage_;
    Image percentbuttonBgImage_;
    Image percentbuttonImage_;
    Image enterButtonBgImage_;
    Image enterButtonImage_;
    // Also assigned separately by `fill`, after the keys.
    Image ledScreenImage_;
};
