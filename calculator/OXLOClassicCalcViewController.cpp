/*
 * Puts an LED display above a keypad that slides down to uncover the history list. One table,
 * keySpecs(), drives the keypad: the same index finds a key's button, pictures, grid cell and
 * calculator key, so building, theming, layout and wiring stay in step. Clicks on calculator keys
 * go to the input model, which writes its output back to this screen. Geometry is worked out in
 * layoutParluneContent(), which runs again when the size, the bottom distance or the theme
 * changes. keyboardDown_ records whether the list is out, and both the slide and the layout place
 * the keypad by it. viewDidLoad() has to build the views before its other steps, which use them.
 */
#include "calculator/OXLOClassicCalcViewController.h"

#include "calculator/CalculatorKeyboard.h"
#include "calculator/CalculatorKeys.h"
#include "calculator/CalculatorNotifications.h"
#include "calculator/OXLOHistoryTableViewCell.h"
#include "calculator/OXLOLedLineLabel.h"
#include "calculator/PhoneScale.h"
#include "calculator/QVCalculatorInputModel.h"
#include "calculator/sound/QVSoundManager.h"
#include "calculator/themes/OXLOCalcTheme.h"
#include "calculator/themes/OXLOCalcThemeTypesCreator.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Pasteboard.h"
#include "platform/foundation/Scheduler.h"
#include "platform/foundation/SharedSelf.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/EditMenu.h"
#include "platform/ui/FocusRing.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/SwipeGestureRecognizer.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "shell/KelvorOxloLocalizeUtil.h"
#include "shell/KelvorQVSettingsAppConfig.h"
#include "shell/QVRateForAskManager.h"
#include "shell/QVSettingsViewController.h"
#include "shell/UILabel+Additions.h"

#include <QKeyEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// Serves both as the lookup key and as the fallback text.
constexpr char kCopyKey[] = "Copy";
constexpr char kMoveupImage[] = "oxlo_keyboard_moveup";
// What screen readers say the two displays are; their names are the texts they show.
constexpr char kResultDescription[] = "Result";
constexpr char kLineDescription[] = "Typed line";
constexpr char kMoveupName[] = "Back";
constexpr char kResultFont[] = "DS-Digital-Bold";
constexpr char kFormulaFont[] = "DS-Digital";
constexpr double kPhoneResultFontSize = 65;
constexpr double kPhoneFormulaFontSize = 20;
constexpr double kTabletResultFontSize = 130;
constexpr double kTabletFormulaFontSize = 40;
constexpr int kBottomAlignment = 2;

// The ink of the digits on the LED glass of every theme.
const QColor kLedInk(0x1f, 0x2a, 0x22);
// Pressed keys darken by this much.
const QColor kPressedShade(0, 0, 0, 56);

// Layout, in points: the LED display on top, then the keypad (which covers the history list)
// in six rows of four keys.
constexpr int kKeyColumns = 4;
// Four columns by six rows give 24 cells, and keySpecs() fills each of them once.
constexpr int kKeyRows = 6;
// Caps the display's height in short windows. On a phone the full 150 points need a content height
// of 500; at a height of 400 the display gets 120.
constexpr double kLedShare = 0.3;
// The result's font shrinks no further than this share: from 65 to 19.5 points on a phone, from
// 130 to 39 on a tablet.
constexpr double kResultMinimumScale = 0.3;

// The size of a key in a phone-sized window, where the key glyphs are drawn at their own size;
// larger keys draw them larger.
constexpr QSizeF kPhoneKeySize(85, 83);

// Lengths in points that differ between phone and tablet.
struct Metrics {
    // Used at both sides, above the display, between the display and the list, and below the list.
    int margin;
    int keyGap;
    int ledHeight;
    // Distance of the texts from the LED picture's edges.
    int glassInsetX;
    // Taken off at the top and at the bottom of the display.
    int glassInsetY;
    // Room between the result's baseline area and the glass's lower frame.
    int resultBottomRoom;
    // The list also reserves this height, plus one key gap, below its last row.
    int moveupHeight;
};

// The values are matched to the fields by position: 12 is the margin, 8 the key gap, 150 the
// display height and so on. A field inserted in the middle needs its value at the same place in
// both sets.
constexpr Metrics kPhoneMetrics{12, 8, 150, 16, 10, 6, 44};
constexpr Metrics kTabletMetrics{20, 14, 300, 28, 16, 14, 56};

// The choice follows the kind of device and not the window's size, so a narrow window on a tablet
// still gets the tablet lengths.
const Metrics& metrics() {
    return platform::Window::isPadIdiom() ? kTabletMetrics : kPhoneMetrics;
}

using Key = OXLOClassicCalcViewController::Key;
using Picture = const platform::Image& (OXLOCalcTheme::*)() const;

// A key: the calculator key it presses (none for the four function keys, named for drivers
// by `functionName`), the theme's pictures for it and its place on the keypad (row and column).
struct KeySpec {
    // When this is empty, the two names below must be set. When it holds a key they are null, and
    // buildViews() takes both names from CalculatorKeys.
    std::optional<CalculatorKeys::Key> key;
    const char* functionName;
    const char* accessibleName;
    // A pointer to a getter and not a picture, so the table can stay constant while themes change.
    // It is called on the current theme each time the keypad is painted anew.
    Picture background;
    Picture glyph;
    // Counted from zero at the top left: settings stands at row 0, column 0, and enter at row 5,
    // column 3.
    int row;
    int column;
};

// In the order of OXLOClassicCalcViewController::Key.
const std::array<KeySpec, OXLOClassicCalcViewController::KeyCount>& keySpecs() {
    using T = OXLOCalcTheme;
    using C = CalculatorKeys::Key;
    // The order must follow the enum, because keys_ and this table are indexed with its values. An
    // entry out of place would give a button another key's picture, cell and action. The place on
    // the keypad does not depend on the order: multiply is listed before seven but stands to the
    // right of nine.
    static const std::array<KeySpec, OXLOClassicCalcViewController::KeyCount> specs{{
        {{}, "settingButton", "Settings", &T::settingsButtonBgImage, &T::settingsButtonImage, 0, 0},
        {{}, "historyButton", "History", &T::historyButtonBgImage, &T::historyButtonImage, 0, 1},
        {{}, "soundButton", "Sound", &T::soundButtonBgImage, &T::soundButtonImage, 0, 2},
        {C::Backspace, {}, {}, &T::backspaceButtonBgImage, &T::backspaceButtonImage, 0, 3},
        {C::AC, {}, {}, &T::acButtonBgImage, &T::acButtonImage, 1, 0},
        {C::LeftPair, {}, {}, &T::leftPairButtonBgImage, &T::leftPairButtonImage, 1, 1},
        {C::RightPair, {}, {}, &T::rightPairButtonBgImage, &T::rightPairButtonImage, 1, 2},
        {C::Divide, {}, {}, &T::divideButtonBgImage, &T::divideButtonImage, 1, 3},
        {C::Multiply, {}, {}, &T::multiplyButtonBgImage, &T::multiplyButtonImage, 2, 3},
        {C::Minus, {}, {}, &T::subtractButtonBgImage, &T::subtractButtonImage, 3, 3},
        {C::Plus, {}, {}, &T::plusButtonBgImage, &T::plusButtonImage, 4, 3},
        {C::Seven, {}, {}, &T::sevenButtonBgImage, &T::sevenButtonImage, 2, 0},
        {C::Eight, {}, {}, &T::eightButtonBgImage, &T::eightButtonImage, 2, 1},
        {C::Nine, {}, {}, &T::nineButtonBgImage, &T::nineButtonImage, 2, 2},
        {C::Four, {}, {}, &T::fourButtonBgImage, &T::fourButtonImage, 3, 0},
        {C::Five, {}, {}, &T::fiveButtonBgImage, &T::fiveButtonImage, 3, 1},
        {C::Six, {}, {}, &T::sixButtonBgImage, &T::sixButtonImage, 3, 2},
        {C::One, {}, {}, &T::oneButtonBgImage, &T::oneButtonImage, 4, 0},
        {C::Two, {}, {}, &T::twoButtonBgImage, &T::twoButtonImage, 4, 1},
        {C::Three, {}, {}, &T::threeButtonBgImage, &T::threeButtonImage, 4, 2},
        {C::Zero, {}, {}, &T::zeroButtonBgImage, &T::zeroButtonImage, 5, 1},
        {C::Point, {}, {}, &T::pointButtonBgImage, &T::pointButtonImage, 5, 2},
        {C::Percent, {}, {}, &T::percentbuttonBgImage, &T::percentbuttonImage, 5, 0},
        {C::Enter, {}, {}, &T::enterButtonBgImage, &T::enterButtonImage, 5, 3},
    }};
    return specs;
}

// The digit keys in wiring order: 7, 8, 9, 4, 5, 6, 1, 2, 3, 0, point.
constexpr std::array<Key, 11> kNumberKeys{Key::SevenKey, Key::EightKey, Key::NineKey, Key::FourKey,
                                          Key::FiveKey,  Key::SixKey,   Key::OneKey,  Key::TwoKey,
                                          Key::ThreeKey, Key::ZeroKey,  Key::PointKey};

// The picture of a pressed key: the key's picture, shaded, with the same cap insets.
platform::Image pressedLook(const platform::Image& image) {
    // An empty picture has nothing to shade, so a keypad without a theme passes through here
    // unchanged.
    if (image.isNull())
        return image;
    constexpr double kScale = 3;
    QPixmap pixmap = image.pixmap({}, kScale);
    QPainter painter(&pixmap);
    // This mode paints only where the picture already has pixels and keeps their transparency, so
    // rounded corners stay clear. The shade's alpha of 56 out of 255 takes about 22 percent off: a
    // channel of 200 becomes about 156.
    painter.setCompositionMode(QPainter::CompositionMode_SourceAtop);
    painter.fillRect(QRectF(QPointF(), image.size()), kPressedShade);
    // The painter must let go of the pixmap before the pixmap is used.
    painter.end();
    // The new picture starts without cap insets. Without setting them again, a pressed key would
    // stretch differently from the same key at rest.
    return platform::Image::fromPixmap(pixmap).resizable(image.capInsets());
}

// Escape typed on the screen while its history is out: it puts the history away, as the
// move-up button does, before the keypad's own keys could take it for AC.
class HistoryEscape : public QObject {
public:
    // The view is the parent, so this object lives as long as the view whose events it filters.
    HistoryEscape(QWidget* view, std::function<bool()> historyShown, std::function<void()> putAway)
        : QObject(view), historyShown_(std::move(historyShown)), putAway_(std::move(putAway)) {
        view->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        // Returning false lets the event go on to the other filters and the view. Returning true
        // ends it here, so one Escape cannot both put the history away and clear the calculation.
        if (event->type() != QEvent::KeyPress ||
            static_cast<QKeyEvent*>(event)->key() != Qt::Key_Escape || !historyShown_())
            return false;
        putAway_();
        return true;
    }

private:
    std::function<bool()> historyShown_;
    std::function<void()> putAway_;
};

} // namespace

// The model exists before there are any views. It gets its outputs in viewDidLoad(), once the
// labels have been built.
OXLOClassicCalcViewController::OXLOClassicCalcViewController()
    : input_(QVCalculatorInputModel::create(QVCalculatorInputModel::Screen::Themed)) {}

OXLOClassicCalcViewController::~OXLOClassicCalcViewController() {
    // Observation starts in viewDidLoad(). The plain pointer names the observer here because no
    // shared pointer to this object can be obtained in its destructor.
    platform::NotificationCenter::defaultCenter().removeObserver(this);
}

// Life cycle ------------------------------------------------------------------------------------

void OXLOClassicCalcViewController::viewDidLoad() {
    KelvorBaseViewController::viewDidLoad();
    buildViews();
    // Leaves room for the bottom safe area only; the banner's height is added when the screen
    // appears.
    setContentViewBottomLayoutConstraint(adapteSafeAreaInset(view()).bottom());

    input_->setOutputs(
        QVCalculatorInputModel::outputsTo(this, &OXLOClassicCalcViewController::calcFormulaLabel));

    // Remembered so that viewDidAppear() can tell whether another theme has been chosen since.
    currThemeType_ = OXLOCalcThemeTypesCreator::selectedParluneThemeType();
    updateViewParluneThemeDisplay();
    setupParluneNumberButtonsActions();
    setupParluneOperateButtonsActions();
    // Has to follow the theme update, which gives the sound key its "on" picture whatever the
    // setting is.
    updateParluneSoundButtonState();

    setupHistoryTableView();
    // The table was added to the placeholder after the button and would otherwise cover it.
    platform::View::bringToFront(moveupButton_);
    // The copy callback reads the label when it is called, so it copies the result shown at that
    // moment.
    keyboard_ = new CalculatorKeyboard(
        view(), [this] { platform::Pasteboard::general().setString(resultLabel_->text()); });
    // Installed after the keyboard's, so it sees Escape first.
    new HistoryEscape(
        view(), [this] { return keyboardDown_; }, [this] { moveKeyboardViewUpBack(); });

    // In this and the connections below, the button is also the context object, so Qt drops the
    // connection when the button is destroyed.
    QObject::connect(settingsButton(), &QAbstractButton::clicked, settingsButton(),
                     [this] { onSettingsButtonTouched(); });
    QObject::connect(historyButton(), &QAbstractButton::clicked, historyButton(),
                     [this] { onHistoryButtonTouched(); });
    QObject::connect(moveupButton_, &QAbstractButton::clicked, moveupButton_,
                     [this] { onMoveupButtonTouched(); });
    QObject::connect(soundButton(), &QAbstractButton::clicked, soundButton(),
                     [this] { onSoundButtonTouched(); });
    new platform::SwipeGestureRecognizer(keyboardView_,
                                         platform::SwipeGestureRecognizer::Direction::Down,
                                         [this] { swipeDownGestureHandler(); });

    platform::EditMenu::shared().setMenuItems(
        {{KelvorOxloLocalizeUtil::localizedStringForKey(kCopyKey, kCopyKey),
          QString::fromLatin1(OXLOHistoryTableViewCell::kCopyResultAction)}});

    // Comes last, so that a notification finds the views and the history list in place.
    observeCalculatorNotifications(platform::sharedSelf(this), input_);
}

// Runs every time the screen comes into view, so it also picks up what was changed while another
// screen was in front.
void OXLOClassicCalcViewController::viewDidAppear(bool animated) {
    KelvorBaseViewController::viewDidAppear(animated);
    keyboard_->takeFocus();
    input_->tellHistoryNotices();
    // The content ends above the safe area and the banner together.
    setContentViewBottomLayoutConstraint(adapteSafeAreaInset(view()).bottom() +
                                         sizeOfBannerAdView().height());
    const qint64 selected = OXLOCalcThemeTypesCreator::selectedParluneThemeType();
    // Painting the theme shades the pressed pictures again and sets every key's pictures, so this
    // is skipped while the choice is unchanged.
    if (selected != currThemeType_) {
        currThemeType_ = selected;
        updateViewParluneThemeDisplay();
        updateParluneSoundButtonState();
    }
}

void OXLOClassicCalcViewController::viewDidLayoutSubviews() {
    KelvorBaseViewController::viewDidLayoutSubviews();
    // The keys must have their places first, because the two orderings below go by position.
    layoutParluneContent();
    // Keys are read and reached row by row, the way they stand.
    platform::View::arrangeInReadingOrder(keyboardView_);
    // The keys are created in table order, with multiply, minus and plus ahead of seven, so
    // creation order would make Tab jump about the keypad.
    platform::View::tabInReadingOrder(view());
}

// Views -----------------------------------------------------------------------------------------

void OXLOClassicCalcViewController::buildViews() {
    // Parent of the display, the history area and the keypad. The layout fits this one widget
    // between the insets and places the rest inside it.
    contentView_ = new QWidget(view());
    contentView_->setObjectName(QStringLiteral("contentView"));

    ledScreenImageView_ = new platform::ImageView(contentView_);
    calcFormulaLabel_ = new OXLOLedLineLabel(contentView_);
    calcFormulaLabel_->setObjectName(QStringLiteral("formulaLine"));
    calcFormulaLabel_->setAccessibleDescription(
        KelvorOxloLocalizeUtil::localizedStringForKey(QString::fromLatin1(kLineDescription)));
    calcFormulaLabel_->setTextAlignment(Qt::AlignRight);
    calcFormulaLabel_->setTextColor(kLedInk);
    resultLabel_ = new OXLOLedLineLabel(contentView_);
    resultLabel_->setObjectName(QStringLiteral("resultLabel"));
    resultLabel_->setAccessibleDescription(
        KelvorOxloLocalizeUtil::localizedStringForKey(QString::fromLatin1(kResultDescription)));
    resultLabel_->setTextAlignment(Qt::AlignRight);
    resultLabel_->setTextColor(kLedInk);
    resultLabel_->setAdjustsFontSizeToFitWidth(true);
    resultLabel_->setMinimumScaleFactor(kResultMinimumScale);
    // Past its smallest size a number shows its leading digits and its power of ten, so it
    // never reads as a smaller one; other text loses its end behind a mark.
    resultLabel_->setLineBreakMode(Qt::ElideRight);
    resultLabel_->setShowsLongNumbersWithExponent(true);

    topHistoryPlaceholderView_ = new QWidget(contentView_);
    historyRecordPlaceholderView_ = new QWidget(contentView_);
    historyRecordPlaceholderView_->setObjectName(QStringLiteral("historyRecordPlaceholderView"));
    // A child of the history area, so its frame is given in that area's coordinates.
    moveupButton_ = new platform::Button(historyRecordPlaceholderView_);
    moveupButton_->setObjectName(QStringLiteral("moveupButton"));
    moveupButton_->setAccessibleName(
        KelvorOxloLocalizeUtil::localizedStringForKey(QString::fromLatin1(kMoveupName)));
    moveupButton_->setImage(platform::Image::named(QString::fromLatin1(kMoveupImage)));
    platform::Animation::setAlpha(moveupButton_, 0);
    // While the keypad is up the button is transparent: hidden, so that it takes no focus and
    // is not read.
    moveupButton_->hide();

    // Created after the history area and therefore stacked above it. The two share one frame while
    // the keypad is up, which is how the keypad covers the list.
    keyboardView_ = new QWidget(contentView_);
    keyboardView_->setObjectName(QStringLiteral("keyboardView"));
    for (int i = 0; i < KeyCount; ++i) {
        const KeySpec& spec = keySpecs()[i];
        auto* key = new platform::Button(keyboardView_);
        key->setObjectName(spec.key ? CalculatorKeys::objectName(*spec.key)
                                    : QString::fromLatin1(spec.functionName));
        key->setAccessibleName(spec.key ? CalculatorKeys::accessibleName(*spec.key)
                                        : KelvorOxloLocalizeUtil::localizedStringForKey(
                                              QString::fromLatin1(spec.accessibleName)));
        keys_[i] = key;
    }
}

// One handler serves all eleven keys: the button's tag tells the model which one was pressed.
void OXLOClassicCalcViewController::setupParluneNumberButtonsActions() {
    for (const Key which : kNumberKeys) {
        platform::Button* key = keys_[which];
        // Reads the optional without a check, so every entry of kNumberKeys must have a calculator
        // key in the table.
        key->setTag(CalculatorKeys::tag(*keySpecs()[which].key));
        QObject::connect(key, &QAbstractButton::clicked, key,
                         [this, key] { input_->onNumberParluneButtonTouched(int(key->tag())); });
    }
}

void OXLOClassicCalcViewController::setupParluneOperateButtonsActions() {
    for (int i = 0; i < KeyCount; ++i) {
        const std::optional<CalculatorKeys::Key> which = keySpecs()[i].key;
        // Passes over the function keys, which viewDidLoad() connects, and the keys that have a
        // tag, which the number keys' setup has connected. Each number key's tag must therefore
        // test true, or one click would enter its digit twice.
        if (!which || CalculatorKeys::tag(*which))
            continue;
        QObject::connect(keys_[i], &QAbstractButton::clicked, keys_[i],
                         [this, which] { CalculatorKeys::press(*input_, *which); });
    }
}

// Theme -----------------------------------------------------------------------------------------

void OXLOClassicCalcViewController::updateViewParluneThemeDisplay() {
    // currThemeType_ has to be set before this call. The theme may come back null; the screen then
    // gets transparent backgrounds and keys without pictures instead of stopping.
    currTheme_ = OXLOCalcThemeTypesCreator::createThemeForType(currThemeType_);
    const OXLOCalcTheme* theme = currTheme_.get();
    const QColor background = theme ? theme->backgroundColor() : QColor(Qt::transparent);
    platform::View::setBackgroundColor(view(), background);
    platform::View::setBackgroundColor(contentView_, background);
    platform::View::setBackgroundColor(keyboardView_, background);
    platform::View::setBackgroundColor(historyRecordPlaceholderView_, Qt::transparent);
    // Without a theme the focus ring keeps the colours it had.
    if (theme)
        platform::FocusRing::setColors(view(), theme->focusRingColor(), theme->focusHaloColor());
    if (historyTableView_)
        historyTableView_->setBackgroundColor(Qt::transparent);

    // Keys of a group share one picture; its pressed look is made once.
    QList<std::pair<platform::Image, platform::Image>> pressed;
    // A linear search will do, since the list has at most one entry per key. The lambda returns a
    // copy, so a later append that moves the list's storage does no harm to an earlier result.
    const auto pressedFor = [&pressed](const platform::Image& image) {
        for (const auto& [normal, shaded] : pressed)
            if (normal == image)
                return shaded;
        pressed.append({image, pressedLook(image)});
        return pressed.back().second;
    };
    for (int i = 0; i < KeyCount; ++i) {
        const KeySpec& spec = keySpecs()[i];
        const platform::Image backgroundImage =
            theme ? (theme->*spec.background)() : platform::Image();
        keys_[i]->setBackgroundImage(backgroundImage);
        // Set even when the picture is empty, so no pressed look of the previous theme is left
        // behind.
        keys_[i]->setBackgroundImage(pressedFor(backgroundImage), platform::Button::Highlighted);
        keys_[i]->setImage(theme ? (theme->*spec.glyph)() : platform::Image());
    }
    // The move-up button looks like a function key.
    moveupButton_->setBackgroundImage(theme ? theme->settingsButtonBgImage() : platform::Image());

    ledScreenImageView_->setImage(theme ? theme->ledScreenImage() : platform::Image());
    UILabel::setTextVerticalAlignment(resultLabel_, kBottomAlignment);
    const bool tablet = platform::Window::isPadIdiom();
    // A font that cannot be found leaves the label with the font it already has.
    if (auto font = platform::Font::named(QString::fromLatin1(kResultFont),
                                          tablet ? kTabletResultFontSize : kPhoneResultFontSize))
        resultLabel_->setFont(*font);
    if (auto font = platform::Font::named(QString::fromLatin1(kFormulaFont),
                                          tablet ? kTabletFormulaFontSize : kPhoneFormulaFontSize))
        calcFormulaLabel_->setFont(*font);
    // The typed line's height is measured from its font, so the display has to be laid out again
    // after a font change.
    layoutParluneContent();
}

// The key table knows only the "on" picture, so this must run after each theme update as well as
// after each switch of the sound.
void OXLOClassicCalcViewController::updateParluneSoundButtonState() {
    if (!currTheme_) {
        soundButton()->setImage(platform::Image());
        return;
    }
    soundButton()->setImage(QVSoundManager::shareInstance().isSoundEnable()
                                ? currTheme_->soundButtonImage()
                                : currTheme_->soundButtonOffImage());
}

void OXLOClassicCalcViewController::onSoundButtonTouched() {
    QVSoundManager& sound = QVSoundManager::shareInstance();
    sound.setSoundEnable(!sound.isSoundEnable());
    // The picture is chosen from the state the manager reports, not from the value just passed to
    // it.
    updateParluneSoundButtonState();
}

// Layout ----------------------------------------------------------------------------------------

void OXLOClassicCalcViewController::setContentViewBottomLayoutConstraint(double constant) {
    // The distance from the bottom edge of the screen's view to the content. It is stored, so
    // later layouts caused by a resize or a theme change keep it.
    contentViewBottomConstant_ = constant;
    layoutParluneContent();
}

void OXLOClassicCalcViewController::layoutParluneContent() {
    // A layout can be asked for before buildViews() has run; there is nothing to place then.
    if (!contentView_)
        return;
    const QWidget* root = view();
    const QMargins safe = adapteSafeAreaInset(root);
    const int width = std::max(0, root->width() - safe.left() - safe.right());
    // The bottom safe area is not taken off separately, because the stored distance already
    // includes it. With a view 800 high, a top inset of 50 and a distance of 84, the content is
    // 666 high. Windows too small for the insets give 0, not a negative height.
    const int height =
        std::max(0, root->height() - safe.top() - int(std::lround(contentViewBottomConstant_)));
    contentView_->setGeometry(safe.left(), safe.top(), width, height);
    const double scale = phoneScale(root->size());
    // The rows are reloaded only when the scale really changes, not on every layout pass. The new
    // value is stored first because the cells read it while they are being filled.
    if (scale != historyScale_) {
        historyScale_ = scale;
        if (historyTableView_) {
            historyTableView_->setRowHeight(kHistoryRowHeight * scale);
            historyTableView_->reloadData();
        }
    }

    const Metrics& m = metrics();
    const int innerWidth = std::max(0, width - 2 * m.margin);
    // Rounded down to whole points, and never more than the full display height.
    const int ledHeight = std::min(m.ledHeight, int(height * kLedShare));
    const QRect led(m.margin, m.margin, innerWidth, ledHeight);
    ledScreenImageView_->setGeometry(led);

    // The typed line along the top of the glass, the result filling the rest of it.
    const QRect glass = led.adjusted(m.glassInsetX, m.glassInsetY, -m.glassInsetX, -m.glassInsetY);
    // Measured from the current font, which the theme update may have replaced. On a very low
    // display the line is cut to the height of the glass.
    const int lineHeight = int(std::ceil(QFontMetrics(calcFormulaLabel_->font()).height()));
    calcFormulaLabel_->setGeometry(glass.left(), glass.top(), glass.width(),
                                   std::min(lineHeight, glass.height()));
    resultLabel_->setGeometry(
        glass.left(), calcFormulaLabel_->geometry().bottom() + 1, glass.width(),
        std::max(0, glass.bottom() - m.resultBottomRoom - calcFormulaLabel_->geometry().bottom()));

    // Fills the strip, one margin high, between the display and the list.
    topHistoryPlaceholderView_->setGeometry(0, led.bottom() + 1, width, m.margin);
    const int listTop = led.bottom() + 1 + m.margin;
    // The frame of the history area and, while the keypad is up, of the keypad too.
    const QRect list(m.margin, listTop, innerWidth, std::max(0, height - listTop - m.margin));
    historyRecordPlaceholderView_->setGeometry(list);
    if (historyTableView_) {
        // Starts at zero because the table lies inside the history area and not beside it.
        historyTableView_->setGeometry(QRect(QPoint(0, 0), list.size()));
        // Lets the last row scroll clear of the move-up button: 44 + 8 = 52 points on a phone.
        historyTableView_->setContentInset(QMargins(0, 0, 0, m.moveupHeight + m.keyGap));
    }
    // Makes the move-up button as wide as one key. An inner width of 366 with three gaps of 8
    // leaves 342, and a quarter of that, rounded down, is 85.
    const int keyWidth = std::max(0, (innerWidth - (kKeyColumns - 1) * m.keyGap) / kKeyColumns);
    // Centred at the bottom of the list. In a list lower than the button, it takes the whole
    // height.
    moveupButton_->setGeometry((list.width() - keyWidth) / 2,
                               std::max(0, list.height() - m.moveupHeight), keyWidth,
                               std::min(m.moveupHeight, list.height()));

    // With the history out the keypad waits one list height lower, so a resize does not bring it
    // back over the list.
    keyboardView_->setGeometry(keyboardDown_ ? list.translated(0, list.height()) : list);
    // Reads the keypad's size, so it has to follow the line above.
    layoutKeyboard();
}

void OXLOClassicCalcViewController::layoutKeyboard() {
    const Metrics& m = metrics();
    const int width = keyboardView_->width();
    const int height = keyboardView_->height();
    // These exact sizes serve only the glyph scale; the frames below are computed in whole points.
    const double keyWidth = double(width - (kKeyColumns - 1) * m.keyGap) / kKeyColumns;
    const double keyHeight = double(height - (kKeyRows - 1) * m.keyGap) / kKeyRows;
    // Glyphs grow with the keys' area, never below their own size.
    const double glyphScale = std::max(
        1.0, std::sqrt(keyWidth / kPhoneKeySize.width() * keyHeight / kPhoneKeySize.height()));
    // Keys of 170 by 166 points have four times the reference area, so the glyphs are drawn at the
    // square root of 4, twice their size. The move-up button uses the same scale to match the
    // keys.
    moveupButton_->setImageScale(glyphScale);
    for (int i = 0; i < KeyCount; ++i) {
        keys_[i]->setImageScale(glyphScale);
        const KeySpec& spec = keySpecs()[i];
        // Edges on whole points; the gaps are left between neighbours only.
        const int left = spec.column * (width + m.keyGap) / kKeyColumns;
        // Multiplying before dividing spreads the leftover points over the columns. With a width
        // of 366 and a gap of 8, the left edges are 0, 93, 187 and 280 and the right edges 85,
        // 179, 272 and 366. The keys are 85 or 86 wide, and the last one ends exactly at the
        // keypad's edge.
        const int right = (spec.column + 1) * (width + m.keyGap) / kKeyColumns - m.keyGap;
        const int top = spec.row * (height + m.keyGap) / kKeyRows;
        const int bottom = (spec.row + 1) * (height + m.keyGap) / kKeyRows - m.keyGap;
        keys_[i]->setGeometry(left, top, std::max(0, right - left), std::max(0, bottom - top));
    }
}

// Keypad slide ----------------------------------------------------------------------------------

void OXLOClassicCalcViewController::onHistoryButtonTouched() {
    moveKeyboardViewDown();
}

void OXLOClassicCalcViewController::swipeDownGestureHandler() {
    moveKeyboardViewDown();
}

void OXLOClassicCalcViewController::onMoveupButtonTouched() {
    moveKeyboardViewUpBack();
}

void OXLOClassicCalcViewController::moveKeyboardViewDown() {
    slideKeyboardView(true);
}

void OXLOClassicCalcViewController::moveKeyboardViewUpBack() {
    slideKeyboardView(false);
}

// Down: the keypad fades out one list height lower and hides, the move-up button fades in.
// Up: the reverse. Each starts from its opposite's alpha values.
void OXLOClassicCalcViewController::slideKeyboardView(bool down) {
    // The keypad's place is derived from the history area's frame, so the layout must have run
    // before a slide.
    const QRect list = historyRecordPlaceholderView_->geometry();
    const QRect frame = down ? list.translated(0, list.height()) : list;
    const double moveupAlpha = down ? 1 : 0;
    // Changed before the animation starts, so a layout or an Escape during the slide already goes
    // by the new state.
    keyboardDown_ = down;
    platform::Animation::setAlpha(moveupButton_, 1 - moveupAlpha);
    platform::Animation::setAlpha(keyboardView_, moveupAlpha);
    // What is about to come into view is shown before the movement starts, or it would appear only
    // at the end. What goes out of view is hidden when the animation is done.
    if (down) {
        historyTableView_->show();
        moveupButton_->show();
        // The rows, then the button below them.
        platform::View::tabInReadingOrder(historyRecordPlaceholderView_);
    } else {
        keyboardView_->show();
    }
    // The end state, used twice: as the target of the animation and again when it completes.
    const auto apply = [this, moveupAlpha, frame] {
        platform::Animation::setAlpha(moveupButton_, moveupAlpha);
        platform::Animation::setAlpha(keyboardView_, 1 - moveupAlpha);
        platform::Animation::setFrame(keyboardView_, frame);
    };
    // The callback captures a plain this, so it checks the weak pointer before touching a member.
    // The flag it receives is ignored, so the end state is set whatever its value.
    platform::Animation::animate(kKeyboardSlideSeconds, apply,
                                 [weak = weak_from_this(), this, apply, down](bool) {
                                     if (weak.expired())
                                         return;
                                     apply();
                                     keyboardView_->setVisible(!down);
                                     // What lies under the keypad is not there for the keys
                                     // or a screen reader.
                                     historyTableView_->setVisible(down);
                                     moveupButton_->setVisible(down);
                                 });
}

// Compares where the two views really are instead of reading keyboardDown_, so during a slide its
// answer can differ from the flag. A difference up to the tolerance still counts as up.
bool OXLOClassicCalcViewController::isKeyboardViewMovedDown() const {
    return std::abs(keyboardView_->geometry().top() -
                    historyRecordPlaceholderView_->geometry().top()) > kMovedDownTolerance;
}

// Settings, tip, banner and rating --------------------------------------------------------------

void OXLOClassicCalcViewController::onSettingsButtonTouched() {
    // The settings get a navigation controller of their own as their root. A theme chosen there is
    // taken over in viewDidAppear().
    auto navigation = std::make_shared<platform::NavigationController>(
        std::make_shared<QVSettingsViewController>());
    navigation->setModalTransitionStyle(
        platform::ViewController::ModalTransitionStyle::FlipHorizontal);
    navigation->setModalPresentationStyle(
        platform::ViewController::ModalPresentationStyle::FullScreen);
    present(navigation, true);
}

void OXLOClassicCalcViewController::showTipViewWithMessage(const QString& message) {
    platform::ProgressHUD* tip = showToastMessage(message, kTipSeconds);
    // Half the view's height leads from its centre to the bottom edge, and subtracting the
    // distance moves the tip up from there. In a view 800 high the offset is 400 less that
    // distance.
    tip->setOffset({0, view()->height() * 0.5 - kTipDistanceFromBottom});
    tip->setContentColor(Qt::black);
}

// Zero and negative values both mean that no banner is loaded.
bool OXLOClassicCalcViewController::needLoadAndShowParluneBannerView() {
    return KelvorQVSettingsAppConfig::shareInstance().appShiyKaiqiDeTianShu() > 0;
}

// Widening does not bring the lost digits back: a delay of 0.8 is returned as about 0.800000012,
// so an exact comparison with the double 0.8 fails.
double OXLOClassicCalcViewController::secondsOfDelayLoadingBannerAdView() {
    // The delay is a single-precision value of seconds, so 0.8 s is the float nearest 0.8.
    return double(float(kBannerDelaySeconds));
}

// The content gives way by the banner's height, and a height of 0 leaves only the base distance.
void OXLOClassicCalcViewController::setBannerAdViewHeight(double height) {
    setContentViewBottomLayoutConstraint(bannerAdViewBottomOffsetFromParluneSuperView() + height);
}

// No single record is named here, so the whole list is read again.
void OXLOClassicCalcViewController::onHistoryRestoreNotification() {
    reloadParluneHistoryTableViewData();
}

void OXLOClassicCalcViewController::onAppNotTouchedTimeOutNotification() {
    QVRateForAskManager& rating = QVRateForAskManager::shareInstance();
    // Both conditions must hold. When the manager says no, the configuration is not asked.
    if (!rating.shouldAskForRate() ||
        !KelvorQVSettingsAppConfig::shareInstance().shouldPromptForRatingIgnoreEvent())
        return;
    // The deferred call captures nothing from this screen, so it can run even after the screen has
    // gone.
    platform::Scheduler::shared().runSoon(
        [] { KelvorQVSettingsAppConfig::shareInstance().increaseParlunePlaudoEvent(false); });
    // Marked here and not in the deferred call, so the mark does not have to wait for the
    // scheduler.
    rating.setHaveAskForRate(true);
}
