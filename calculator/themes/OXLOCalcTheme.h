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
    OXLOCalcTheme() = default;
    virtual ~OXLOCalcTheme() = default;

    // A new record of this class, filled.
    static std::shared_ptr<OXLOCalcTheme> initThemeConfigs() { return filled<OXLOCalcTheme>(); }
    // The base look sets only the background colour.
    virtual void setupConfigs();

    QColor backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(const QColor& color) { m_backgroundColor = color; }

    using Image = platform::Image;

    const Image& settingsButtonBgImage() const { return m_settingsButtonBgImage; }
    void setSettingsButtonBgImage(const Image& image) { m_settingsButtonBgImage = image; }
    const Image& settingsButtonImage() const { return m_settingsButtonImage; }
    void setSettingsButtonImage(const Image& image) { m_settingsButtonImage = image; }
    const Image& historyButtonBgImage() const { return m_historyButtonBgImage; }
    void setHistoryButtonBgImage(const Image& image) { m_historyButtonBgImage = image; }
    const Image& historyButtonImage() const { return m_historyButtonImage; }
    void setHistoryButtonImage(const Image& image) { m_historyButtonImage = image; }
    const Image& soundButtonBgImage() const { return m_soundButtonBgImage; }
    void setSoundButtonBgImage(const Image& image) { m_soundButtonBgImage = image; }
    const Image& soundButtonImage() const { return m_soundButtonImage; }
    void setSoundButtonImage(const Image& image) { m_soundButtonImage = image; }
    const Image& soundButtonOffImage() const { return m_soundButtonOffImage; }
    void setSoundButtonOffImage(const Image& image) { m_soundButtonOffImage = image; }
    const Image& backspaceButtonBgImage() const { return m_backspaceButtonBgImage; }
    void setBackspaceButtonBgImage(const Image& image) { m_backspaceButtonBgImage = image; }
    const Image& backspaceButtonImage() const { return m_backspaceButtonImage; }
    void setBackspaceButtonImage(const Image& image) { m_backspaceButtonImage = image; }

    const Image& acButtonBgImage() const { return m_acButtonBgImage; }
    void setAcButtonBgImage(const Image& image) { m_acButtonBgImage = image; }
    const Image& acButtonImage() const { return m_acButtonImage; }
    void setAcButtonImage(const Image& image) { m_acButtonImage = image; }
    const Image& leftPairButtonBgImage() const { return m_leftPairButtonBgImage; }
    void setLeftPairButtonBgImage(const Image& image) { m_leftPairButtonBgImage = image; }
    const Image& leftPairButtonImage() const { return m_leftPairButtonImage; }
    void setLeftPairButtonImage(const Image& image) { m_leftPairButtonImage = image; }
    const Image& rightPairButtonBgImage() const { return m_rightPairButtonBgImage; }
    void setRightPairButtonBgImage(const Image& image) { m_rightPairButtonBgImage = image; }
    const Image& rightPairButtonImage() const { return m_rightPairButtonImage; }
    void setRightPairButtonImage(const Image& image) { m_rightPairButtonImage = image; }

    const Image& divideButtonBgImage() const { return m_divideButtonBgImage; }
    void setDivideButtonBgImage(const Image& image) { m_divideButtonBgImage = image; }
    const Image& divideButtonImage() const { return m_divideButtonImage; }
    void setDivideButtonImage(const Image& image) { m_divideButtonImage = image; }
    const Image& multiplyButtonBgImage() const { return m_multiplyButtonBgImage; }
    void setMultiplyButtonBgImage(const Image& image) { m_multiplyButtonBgImage = image; }
    const Image& multiplyButtonImage() const { return m_multiplyButtonImage; }
    void setMultiplyButtonImage(const Image& image) { m_multiplyButtonImage = image; }
    const Image& subtractButtonBgImage() const { return m_subtractButtonBgImage; }
    void setSubtractButtonBgImage(const Image& image) { m_subtractButtonBgImage = image; }
    const Image& subtractButtonImage() const { return m_subtractButtonImage; }
    void setSubtractButtonImage(const Image& image) { m_subtractButtonImage = image; }
    const Image& plusButtonBgImage() const { return m_plusButtonBgImage; }
    void setPlusButtonBgImage(const Image& image) { m_plusButtonBgImage = image; }
    const Image& plusButtonImage() const { return m_plusButtonImage; }
    void setPlusButtonImage(const Image& image) { m_plusButtonImage = image; }

    const Image& sevenButtonBgImage() const { return m_sevenButtonBgImage; }
    void setSevenButtonBgImage(const Image& image) { m_sevenButtonBgImage = image; }
    const Image& sevenButtonImage() const { return m_sevenButtonImage; }
    void setSevenButtonImage(const Image& image) { m_sevenButtonImage = image; }
    const Image& eightButtonBgImage() const { return m_eightButtonBgImage; }
    void setEightButtonBgImage(const Image& image) { m_eightButtonBgImage = image; }
    const Image& eightButtonImage() const { return m_eightButtonImage; }
    void setEightButtonImage(const Image& image) { m_eightButtonImage = image; }
    const Image& nineButtonBgImage() const { return m_nineButtonBgImage; }
    void setNineButtonBgImage(const Image& image) { m_nineButtonBgImage = image; }
    const Image& nineButtonImage() const { return m_nineButtonImage; }
    void setNineButtonImage(const Image& image) { m_nineButtonImage = image; }
    const Image& fourButtonBgImage() const { return m_fourButtonBgImage; }
    void setFourButtonBgImage(const Image& image) { m_fourButtonBgImage = image; }
    const Image& fourButtonImage() const { return m_fourButtonImage; }
    void setFourButtonImage(const Image& image) { m_fourButtonImage = image; }
    const Image& fiveButtonBgImage() const { return m_fiveButtonBgImage; }
    void setFiveButtonBgImage(const Image& image) { m_fiveButtonBgImage = image; }
    const Image& fiveButtonImage() const { return m_fiveButtonImage; }
    void setFiveButtonImage(const Image& image) { m_fiveButtonImage = image; }
    const Image& sixButtonBgImage() const { return m_sixButtonBgImage; }
    void setSixButtonBgImage(const Image& image) { m_sixButtonBgImage = image; }
    const Image& sixButtonImage() const { return m_sixButtonImage; }
    void setSixButtonImage(const Image& image) { m_sixButtonImage = image; }
    const Image& oneButtonBgImage() const { return m_oneButtonBgImage; }
    void setOneButtonBgImage(const Image& image) { m_oneButtonBgImage = image; }
    const Image& oneButtonImage() const { return m_oneButtonImage; }
    void setOneButtonImage(const Image& image) { m_oneButtonImage = image; }
    const Image& twoButtonBgImage() const { return m_twoButtonBgImage; }
    void setTwoButtonBgImage(const Image& image) { m_twoButtonBgImage = image; }
    const Image& twoButtonImage() const { return m_twoButtonImage; }
    void setTwoButtonImage(const Image& image) { m_twoButtonImage = image; }
    const Image& threeButtonBgImage() const { return m_threeButtonBgImage; }
    void setThreeButtonBgImage(const Image& image) { m_threeButtonBgImage = image; }
    const Image& threeButtonImage() const { return m_threeButtonImage; }
    void setThreeButtonImage(const Image& image) { m_threeButtonImage = image; }
    const Image& zeroButtonBgImage() const { return m_zeroButtonBgImage; }
    void setZeroButtonBgImage(const Image& image) { m_zeroButtonBgImage = image; }
    const Image& zeroButtonImage() const { return m_zeroButtonImage; }
    void setZeroButtonImage(const Image& image) { m_zeroButtonImage = image; }
    const Image& pointButtonBgImage() const { return m_pointButtonBgImage; }
    void setPointButtonBgImage(const Image& image) { m_pointButtonBgImage = image; }
    const Image& pointButtonImage() const { return m_pointButtonImage; }
    void setPointButtonImage(const Image& image) { m_pointButtonImage = image; }
    const Image& percentbuttonBgImage() const { return m_percentbuttonBgImage; }
    void setPercentbuttonBgImage(const Image& image) { m_percentbuttonBgImage = image; }
    const Image& percentbuttonImage() const { return m_percentbuttonImage; }
    void setPercentbuttonImage(const Image& image) { m_percentbuttonImage = image; }

    const Image& enterButtonBgImage() const { return m_enterButtonBgImage; }
    void setEnterButtonBgImage(const Image& image) { m_enterButtonBgImage = image; }
    const Image& enterButtonImage() const { return m_enterButtonImage; }
    void setEnterButtonImage(const Image& image) { m_enterButtonImage = image; }

    const Image& ledScreenImage() const { return m_ledScreenImage; }
    void setLedScreenImage(const Image& image) { m_ledScreenImage = image; }

protected:
    template <typename Theme> static std::shared_ptr<Theme> filled() {
        auto theme = std::make_shared<Theme>();
        theme->setupConfigs();
        return theme;
    }

    // One theme's choices. Keys come in groups that share one background picture, named by a
    // colour word in the theme's folder: function keys (settings, history, sound, backspace),
    // pair keys (AC and the brackets), operators, digits (with point and percent) and enter.
    struct Look {
        const char* backgroundColor;
        int capInset;
        const char* folder;
        const char* functionKeys;
        const char* pairKeys;
        const char* operatorKeys;
        const char* digitKeys;
        const char* enterKey;
        // The glyph folder of the digit group; the other groups use the light glyphs.
        const char* digitGlyphs;
    };
    void fill(const Look& look);

private:
    QColor m_backgroundColor;
    Image m_settingsButtonBgImage;
    Image m_settingsButtonImage;
    Image m_historyButtonBgImage;
    Image m_historyButtonImage;
    Image m_soundButtonBgImage;
    Image m_soundButtonImage;
    Image m_soundButtonOffImage;
    Image m_backspaceButtonBgImage;
    Image m_backspaceButtonImage;
    Image m_acButtonBgImage;
    Image m_acButtonImage;
    Image m_leftPairButtonBgImage;
    Image m_leftPairButtonImage;
    Image m_rightPairButtonBgImage;
    Image m_rightPairButtonImage;
    Image m_divideButtonBgImage;
    Image m_divideButtonImage;
    Image m_multiplyButtonBgImage;
    Image m_multiplyButtonImage;
    Image m_subtractButtonBgImage;
    Image m_subtractButtonImage;
    Image m_plusButtonBgImage;
    Image m_plusButtonImage;
    Image m_sevenButtonBgImage;
    Image m_sevenButtonImage;
    Image m_eightButtonBgImage;
    Image m_eightButtonImage;
    Image m_nineButtonBgImage;
    Image m_nineButtonImage;
    Image m_fourButtonBgImage;
    Image m_fourButtonImage;
    Image m_fiveButtonBgImage;
    Image m_fiveButtonImage;
    Image m_sixButtonBgImage;
    Image m_sixButtonImage;
    Image m_oneButtonBgImage;
    Image m_oneButtonImage;
    Image m_twoButtonBgImage;
    Image m_twoButtonImage;
    Image m_threeButtonBgImage;
    Image m_threeButtonImage;
    Image m_zeroButtonBgImage;
    Image m_zeroButtonImage;
    Image m_pointButtonBgImage;
    Image m_pointButtonImage;
    Image m_percentbuttonBgImage;
    Image m_percentbuttonImage;
    Image m_enterButtonBgImage;
    Image m_enterButtonImage;
    Image m_ledScreenImage;
};
