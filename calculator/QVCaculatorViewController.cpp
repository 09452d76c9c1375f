/*
 * Builds and runs the colour-skin calculator screen: history, typed line, result and a keypad of
 * four by five keys. One table of key specs drives the keypad, and the loops over the keys pair
 * keys_ with that table by index, so both must keep the same order. Touches go to the input model,
 * which writes back to the views handed to it in viewDidLoad(). Skin and layout are passes that
 * can be repeated over views made once: a skin pass ends with a layout pass, because the icons
 * depend on both colour and size, while a new window size or banner height needs only the layout.
 */
#include "calculator/QVCaculatorViewController.h"

#include "calculator/CalculatorKeyboard.h"
#include "calculator/CalculatorKeys.h"
#include "calculator/CalculatorNotifications.h"
#include "calculator/KelvorQVInputTextView.h"
#include "calculator/PhoneScale.h"
#include "calculator/QVCalculatorInputModel.h"
#include "calculator/QVResultLabel.h"
#include "calculator/VCButton.h"
#include "calculator/themes/QVSkinUtil.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Scheduler.h"
#include "platform/foundation/SharedSelf.h"
#include "platform/ui/FocusRing.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "shell/KelvorOxloLocalizeUtil.h"
#include "shell/KelvorQVSettingsAppConfig.h"
#include "shell/QVRateForAskManager.h"
#include "shell/QVSettingsViewController.h"

#include <QHash>
#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr char kSettingImage[] = "oxlo_calc_setting";
constexpr char kBackspaceImage[] = "oxlo_calc_backspace";
constexpr char kSettingsName[] = "Settings";
constexpr char kResultDescription[] = "Result";

// Layout, in points. The keypad takes a share of the content's height (or, in a wide window,
// of its width beside the display); the display parts grow with the window within bounds.
constexpr double kTopBarHeight = 44;
constexpr double kKeypadShare = 0.56;
constexpr double kWideKeypadShare = 0.5;
constexpr double kFormulaShare = 0.06;
// These bounds, like the result's, are plain points and are not multiplied by the window's scale;
// a larger window enlarges the rows only through their share of the height.
constexpr double kMinFormulaHeight = 32;
constexpr double kMaxFormulaHeight = 56;
constexpr double kResultShare = 0.12;
constexpr double kWideResultShare = 0.24;
constexpr double kMinResultHeight = 48;
constexpr double kMaxResultHeight = 130;
constexpr double kFormulaInset = 8;
constexpr double kResultInset = 16;
constexpr double kResultFontShare = 0.72;
// A result row 100 high gets a font size of 72, which may shrink to 18 before the text itself is
// shortened.
constexpr double kResultMinimumScale = 0.25;
constexpr double kIconShare = 0.55;
constexpr double kPointTitleGrowth = 1.4;
constexpr int kKeyColumns = 4;
constexpr int kKeyRows = 5;
// The keypad's background shows between the keys as thin lines.
constexpr int kKeyGap = 1;
// A limit on the kept pictures, reached mostly while a window is being resized.
constexpr qsizetype kMaxTintedImages = 32;

// How a key is skinned and what it does. Digit-group keys (digits, point, "%") take the number
// colours; the others the operator colours.
struct KeySpec {
    CalculatorKeys::Key key;
    // UTF-8 text: the minus here is U+2212, which Latin-1 lacks, so buildViews() reads the titles
    // with fromUtf8().
    const char* title;
    // Chooses the colours only. Which handler a key gets depends on its tag from CalculatorKeys.
    bool numberGroup;
};

// The order is the layout: row by row from the top left, four keys to a row. Entry 13 is "2", at
// row 13 / 4 = 3 and column 13 % 4 = 1, both counted from 0. Moving an entry moves its key on the
// screen.
const std::array<KeySpec, kKeyColumns * kKeyRows>& keySpecs() {
    using C = CalculatorKeys::Key;
    static const std::array<KeySpec, kKeyColumns * kKeyRows> specs{{
        {C::AC, "AC", false},    {C::LeftPair, "(", false}, {C::RightPair, ")", false},
        {C::Divide, "÷", false}, {C::Seven, "7", true},     {C::Eight, "8", true},
        {C::Nine, "9", true},    {C::Multiply, "×", false}, {C::Four, "4", true},
        {C::Five, "5", true},    {C::Six, "6", true},       {C::Minus, "−", false},
        {C::One, "1", true},     {C::Two, "2", true},       {C::Three, "3", true},
        {C::Plus, "+", false},   {C::Percent, "%", true},   {C::Zero, "0", true},
        {C::Point, ".", true},   {C::Enter, "=", false},
    }};
    return specs;
}

// A template picture in one colour: the shape of the named image, filled with `color`. Each is
// made once and kept: the screen lays itself out several times before its first frame, and
// again at every change of skin or window size.
platform::Image tintedImage(const char* name, const QColor& color, QSizeF points) {
    static QHash<QString, platform::Image> made;
    // The key holds everything that affects the picture: name, colour with its alpha, and both
    // sides of the size.
    const QString key = QStringLiteral("%1 %2 %3 %4")
                            .arg(QLatin1String(name))
                            .arg(color.rgba())
                            .arg(points.width())
                            .arg(points.height());
    if (const auto found = made.constFind(key); found != made.constEnd())
        return *found;
    const platform::Image shape = platform::Image::named(QString::fromLatin1(name));
    // A missing image or an empty size leaves nothing to paint on, so the shape is returned
    // untinted and is not kept.
    if (shape.isNull() || points.isEmpty())
        return shape;
    constexpr double kScale = 3;
    QPixmap pixmap = shape.pixmap(points, kScale);
    // Set before the painter opens the pixmap, so that the rectangle filled below is measured in
    // points and not in pixels.
    pixmap.setDevicePixelRatio(kScale);
    QPainter painter(&pixmap);
    // SourceIn puts the colour only where the picture already has opacity and keeps that opacity,
    // so soft edges stay soft while the picture's own colours are lost.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(QRectF(QPointF(), points), color);
    painter.end();
    // A window resized by hand makes a new size at every step: only the latest are kept.
    if (made.size() >= kMaxTintedImages)
        made.clear();
    // Inserted after the clearing, so the new picture always stays: the 33rd finds 32 kept,
    // empties the table and becomes its only entry.
    return *made.insert(key, platform::Image::fromPixmap(pixmap));
}

double bounded(double value, double low, double high) {
    return std::clamp(value, low, high);
}

} // namespace

QVCaculatorViewController::QVCaculatorViewController()
    : input_(QVCalculatorInputModel::create(QVCalculatorInputModel::Screen::ColourSkin)) {}

QVCaculatorViewController::~QVCaculatorViewController() = default;

// Made at the first call. The static pointer keeps one reference, so this instance lives until the
// program ends.
std::shared_ptr<QVCaculatorViewController> QVCaculatorViewController::shareInstance() {
    static const auto shared = std::make_shared<QVCaculatorViewController>();
    return shared;
}

double QVCaculatorViewController::secondsOfDelayLoadingBannerAdView() {
    // The delay is a single-precision value of seconds, so 0.8 s is the float nearest 0.8.
    return double(float(kBannerDelaySeconds));
}

void QVCaculatorViewController::setBannerAdViewHeight(double height) {
    // The distance is measured from the bottom of the screen's view: an offset of 10 and a banner
    // 50 high keep the lowest 60 points free of content.
    setContentViewButtonLayoutConstraint(bannerAdViewBottomOffsetFromParluneSuperView() + height);
}

platform::InterfaceOrientationMask QVCaculatorViewController::supportedInterfaceOrientations() {
    return platform::kOrientationMaskAll;
}

platform::InterfaceOrientation
QVCaculatorViewController::preferredInterfaceOrientationForPresentation() {
    return KelvorQVSettingsAppConfig::shareInstance().currentStatusBarOrientation();
}

// Plain pointers in the order of keySpecs(), so an index into this list also fits that table.
QList<VCButton*> QVCaculatorViewController::keyButtons() const {
    QList<VCButton*> buttons;
    for (const QPointer<VCButton>& key : keys_)
        buttons.append(key);
    return buttons;
}

// Life cycle ------------------------------------------------------------------------------------

void QVCaculatorViewController::viewDidLoad() {
    KelvorBaseViewController::viewDidLoad();
    // Comes first, since the steps below fill, colour, connect or place these widgets.
    buildViews();
    // Nothing here shows it again, though the layout still gives it the same place as
    // inputTextView_.
    inputTextLabel_->hide();
    setContentViewButtonLayoutConstraint(
        KelvorBaseViewController::estimatedBannerAdViewSize().height() +
        KelvorBaseViewController::bannerAdViewBottomOffsetFromParluneSuperView());
    // Read before the skin pass and before the history is filled, because both take their colours
    // from it.
    skinType_ = QVSkinUtil::selectedSkinType();
    input_->setOutputs(
        QVCalculatorInputModel::outputsTo(this, &QVCaculatorViewController::inputTextView));
    // Has to come before the skin pass: it sets the tags by which setupParluneOperateButtonsSkin()
    // finds the point key and gives it a font of its own.
    setupParluneNumberButtonsActions();
    setupParluneOperateButtonsActions();
    setupParluneViewDisplayForCurrentSkin();
    // The layout has already run by now, in the skin pass. It skips the missing table, which takes
    // its first size from the placeholder.
    setupHistoryTableView();
    reloadParluneHistoryTableViewData();
    keyboard_ = new CalculatorKeyboard(view(), [this] { resultLabel_->menuCopy(); });

    // Observing starts last, so a notification finds the views, the history and the model's
    // outputs in place.
    observeCalculatorNotifications(platform::sharedSelf(this), input_);
}

void QVCaculatorViewController::viewWillAppear(bool animated) {
    KelvorBaseViewController::viewWillAppear(animated);
    const qint64 selected = QVSkinUtil::selectedSkinType();
    // The skin can change while another screen covers this one. The passes run only if it did, and
    // the history is reloaded because its cells take their text colour when they are filled.
    if (selected != skinType_) {
        skinType_ = selected;
        setupParluneViewDisplayForCurrentSkin();
        reloadParluneHistoryTableViewData();
    }
}

void QVCaculatorViewController::viewDidAppear(bool animated) {
    KelvorBaseViewController::viewDidAppear(animated);
    keyboard_->takeFocus();
    input_->tellHistoryNotices();
    // Returns the free room to the estimated banner size at each appearance, replacing a height
    // set earlier through setBannerAdViewHeight().
    setContentViewButtonLayoutConstraint(
        KelvorBaseViewController::estimatedBannerAdViewSize().height() +
        KelvorBaseViewController::bannerAdViewBottomOffsetFromParluneSuperView());
}

void QVCaculatorViewController::viewDidLayoutSubviews() {
    KelvorBaseViewController::viewDidLayoutSubviews();
    layoutParluneContent();
    // The history above the keypad comes before its keys.
    platform::View::tabInReadingOrder(view());
}

// The distance is kept even before the view is loaded; the first layout afterwards uses it.
void QVCaculatorViewController::setContentViewButtonLayoutConstraint(double distance) {
    contentViewButtonLayoutConstraint_ = distance;
    if (isViewLoaded())
        layoutParluneContent();
}

// Views -----------------------------------------------------------------------------------------

void QVCaculatorViewController::buildViews() {
    QWidget* root = view();
    // The other areas are children of this widget, so shortening it for the banner moves them
    // together. As Qt children, the widgets are deleted with their parents.
    contentView_ = new QWidget(root);
    contentView_->setObjectName(QStringLiteral("contentView"));

    topView_ = new QWidget(contentView_);
    settingButton_ = new platform::Button(topView_);
    settingButton_->setObjectName(QStringLiteral("settingButton"));
    settingButton_->setAccessibleName(
        KelvorOxloLocalizeUtil::localizedStringForKey(QString::fromLatin1(kSettingsName)));

    // Only reserves the area; setupHistoryTableView() puts the table inside it later.
    historyPlaceholderView_ = new QWidget(contentView_);

    inputFormulaView_ = new QWidget(contentView_);
    inputTextLabel_ = new platform::Label(inputFormulaView_);
    inputDeleteButton_ = new platform::Button(inputFormulaView_);
    inputDeleteButton_->setObjectName(CalculatorKeys::objectName(CalculatorKeys::Key::Backspace));
    inputDeleteButton_->setAccessibleName(
        CalculatorKeys::accessibleName(CalculatorKeys::Key::Backspace));
    inputTextView_ = new KelvorQVInputTextView(inputFormulaView_);
    inputTextView_->textLabel()->setObjectName(QStringLiteral("formulaLine"));

    resultLabel_ = new QVResultLabel(contentView_);
    resultLabel_->setObjectName(QStringLiteral("resultLabel"));
    resultLabel_->setAccessibleDescription(
        KelvorOxloLocalizeUtil::localizedStringForKey(QString::fromLatin1(kResultDescription)));
    resultLabel_->setTextAlignment(Qt::AlignRight);
    resultLabel_->setAdjustsFontSizeToFitWidth(true);
    resultLabel_->setMinimumScaleFactor(kResultMinimumScale);
    // Past its smallest size a number shows its leading digits and its power of ten, so it
    // never reads as a smaller one; other text loses its end behind a mark.
    resultLabel_->setLineBreakMode(Qt::ElideRight);
    resultLabel_->setShowsLongNumbersWithExponent(true);

    keyboardView_ = new QWidget(contentView_);
    // Appends the keys in table order, which the later loops count on when they read keySpecs()[i]
    // for keys_[i].
    for (const KeySpec& spec : keySpecs()) {
        auto* key = new VCButton(keyboardView_);
        key->setObjectName(CalculatorKeys::objectName(spec.key));
        key->setAccessibleName(CalculatorKeys::accessibleName(spec.key));
        key->setTitle(QString::fromUtf8(spec.title));
        keys_.append(key);
    }
}

void QVCaculatorViewController::setupParluneNumberButtonsActions() {
    for (qsizetype i = 0; i < keys_.size(); ++i) {
        const int tag = CalculatorKeys::tag(keySpecs()[i].key);
        // A tag of 0 marks a key that is not handled as a number key. The loop in
        // setupParluneOperateButtonsActions() tests the opposite, so each key gets exactly one
        // handler and a touch counts once.
        if (!tag)
            continue;
        VCButton* key = keys_[i];
        key->setTag(tag);
        // The key is also the context object, so the connection ends when the button is deleted.
        QObject::connect(key, &QAbstractButton::clicked, key,
                         [this, key] { input_->onNumberParluneButtonTouched(int(key->tag())); });
    }
}

void QVCaculatorViewController::setupParluneOperateButtonsActions() {
    for (qsizetype i = 0; i < keys_.size(); ++i) {
        const CalculatorKeys::Key which = keySpecs()[i].key;
        if (CalculatorKeys::tag(which))
            continue;
        // The key's identity is copied into the handler, so the loop variable may go out of scope.
        QObject::connect(keys_[i], &QAbstractButton::clicked, keys_[i],
                         [this, which] { CalculatorKeys::press(*input_, which); });
    }
    // Backspace and settings are not in keys_, so the loops miss them and they are connected one
    // by one.
    QObject::connect(inputDeleteButton_, &QAbstractButton::clicked, inputDeleteButton_,
                     [this] { CalculatorKeys::press(*input_, CalculatorKeys::Key::Backspace); });
    QObject::connect(settingButton_, &QAbstractButton::clicked, settingButton_,
                     [this] { onSettingButtonTouched(); });
}

void QVCaculatorViewController::onSettingButtonTouched() {
    // Each touch makes a new settings screen in a navigation of its own. When this screen appears
    // again, viewWillAppear() picks up a skin that has changed meanwhile.
    auto navigation = std::make_shared<platform::NavigationController>(
        std::make_shared<QVSettingsViewController>());
    navigation->setModalPresentationStyle(
        platform::ViewController::ModalPresentationStyle::FullScreen);
    present(navigation, true);
}

// Skin ------------------------------------------------------------------------------------------

void QVCaculatorViewController::setupParluneViewDisplayForCurrentSkin() {
    setupParluneNumberButtonsSkin();
    setupParluneOperateButtonsSkin();
    platform::View::setBackgroundColor(keyboardView_,
                                       QVSkinUtil::keyboardBackgroundColorForType(skinType_));
    const QColor formulaColor = QVSkinUtil::topInputFormulaViewColorForType(skinType_);
    platform::View::setBackgroundColor(inputFormulaView_, formulaColor);
    // The fade has to match the background set just above; with another colour the ends of a long
    // line would show a visible patch.
    inputTextView_->setFadeColor(formulaColor);
    // Shows in the banner's room below the content and behind the history, whose table and cells
    // have a clear background.
    platform::View::setBackgroundColor(view(), formulaColor);
    platform::View::setBackgroundColor(topView_, QVSkinUtil::topViewColorForType(skinType_));
    inputTextView_->setTextColor(QVSkinUtil::inputTextColorForType(skinType_));
    resultLabel_->setTextColor(QVSkinUtil::resultTextColorForType(skinType_));
    platform::FocusRing::setColors(view(), QVSkinUtil::focusRingColorForType(skinType_),
                                   QVSkinUtil::focusHaloColorForType(skinType_));
    // The icons follow the typed line's colour; their size depends on the layout.
    layoutParluneContent();
}

void QVCaculatorViewController::setupParluneNumberButtonsSkin() {
    for (qsizetype i = 0; i < keys_.size(); ++i) {
        // Skips the operator group, which setupParluneOperateButtonsSkin() colours by the opposite
        // test; together the two methods cover the whole keypad.
        if (!keySpecs()[i].numberGroup)
            continue;
        VCButton* key = keys_[i];
        key->setTitleColor(QVSkinUtil::numberButtonsTitleColorForType(skinType_));
        key->setBackgroundColor(QVSkinUtil::numberButtonsBackgroundColorForType(skinType_),
                                platform::Button::Normal);
        key->setBackgroundColor(QVSkinUtil::numberButtonsHighlightBackgroundColorForType(skinType_),
                                platform::Button::Highlighted);
    }
}

void QVCaculatorViewController::setupParluneOperateButtonsSkin() {
    for (qsizetype i = 0; i < keys_.size(); ++i) {
        if (keySpecs()[i].numberGroup)
            continue;
        VCButton* key = keys_[i];
        key->setTitleColor(QVSkinUtil::operateButtonsTitleColorForType(skinType_));
        key->setBackgroundColor(QVSkinUtil::operateButtonsBackgroundColorForType(skinType_),
                                platform::Button::Normal);
        key->setBackgroundColor(
            QVSkinUtil::operateButtonsHighlightBackgroundColorForType(skinType_),
            platform::Button::Highlighted);
    }
    // The shape is the same for both groups.
    const QFont titleFont = QVSkinUtil::buttonContentTitleFontForType(skinType_);
    // The point is a small glyph in a light face; it gets the weight and size of a key.
    QFont pointFont = titleFont;
    pointFont.setWeight(QFont::Black);
    // A title size of 20 gives the point 28. QFont::pointSizeF() is -1 for a font sized in pixels,
    // so the skin's title font has to be sized in points.
    pointFont.setPointSizeF(titleFont.pointSizeF() * kPointTitleGrowth);
    // Runs over all keys, unlike the loop above: font, corners and border are set here for the
    // number keys too.
    for (VCButton* key : keyButtons()) {
        key->setTitleFont(key->tag() == CalculatorKeys::kPointTag ? pointFont : titleFont);
        key->setCornerRadius(QVSkinUtil::buttonCornerRadiusForType(skinType_));
        key->setBorderWidth(QVSkinUtil::buttonBorderWidthForType(skinType_));
        key->setBorderColor(QVSkinUtil::buttonBorderColorForType(skinType_));
    }
}

// Layout ----------------------------------------------------------------------------------------

// The content fills the screen's view down to the banner's room; the top bar reaches under the
// status bar. Within the safe area, portrait stacks the history, typed line, result and keypad;
// wide windows put the keypad on the right, beside the other three.
void QVCaculatorViewController::layoutParluneContent() {
    // Can be called before buildViews() has made the widgets; there is nothing to place then.
    if (!contentView_)
        return;
    const QWidget* root = view();
    const QMargins safe = safeAreaInsets();
    const int height =
        std::max(0, root->height() - int(std::lround(contentViewButtonLayoutConstraint_)));
    contentView_->setGeometry(0, 0, root->width(), height);

    const double scale = phoneScale(root->size());
    // The table is reloaded only when the scale has really changed, since this method runs at
    // every layout. windowScale_ is stored first because the cells read it for their font while
    // they are filled again.
    if (scale != windowScale_) {
        windowScale_ = scale;
        if (historyTableView_) {
            historyTableView_->setRowHeight(kHistoryRowHeight * scale);
            historyTableView_->reloadData();
        }
    }

    const int left = safe.left();
    const int width = std::max(0, root->width() - safe.left() - safe.right());
    // The bar grows with the window but never takes more than the height left below the status
    // bar, so in a very low window body becomes 0 and not negative.
    const int bar = int(std::min<double>(kTopBarHeight * scale, std::max(0, height - safe.top())));
    const int top = std::min(height, safe.top() + bar);
    topView_->setGeometry(0, 0, root->width(), top);
    settingButton_->setGeometry(left, top - bar, bar, bar);
    const int body = height - top;
    // body + bar is the height below the status bar, so the window counts as wide once its usable
    // width exceeds its usable height.
    const bool wide = width > body + bar;

    // In a portrait window with width 390, body 703 and bar 44, the keypad gets round(393.68) =
    // 394 and leaves a pane of 309; the typed line takes 42, the result 84 and the history the
    // remaining 183. In a wide window with body 300, the pane is 300 high: the typed line is
    // raised from 18 to its minimum of 32, the result takes 72 and the history 196.
    const int paneWidth = wide ? int(std::lround(width * (1 - kWideKeypadShare))) : width;
    const int keypadHeight = wide ? body : int(std::lround(body * kKeypadShare));
    const int paneHeight = wide ? body : body - keypadHeight;
    // The typed line is served first, then the result, each held to what is left of the pane. The
    // history takes the rest, which can therefore shrink to 0 but not below.
    const int formulaHeight = std::min(
        paneHeight,
        int(std::lround(bounded(body * kFormulaShare, kMinFormulaHeight, kMaxFormulaHeight))));
    const int resultHeight =
        std::min(paneHeight - formulaHeight,
                 int(std::lround(bounded(body * (wide ? kWideResultShare : kResultShare),
                                         kMinResultHeight, kMaxResultHeight))));
    const int historyHeight = paneHeight - formulaHeight - resultHeight;

    historyPlaceholderView_->setGeometry(left, top, paneWidth, historyHeight);
    // The list follows its area by its autoresizing mask once both are on screen; before
    // that, sizes are not tracked.
    if (historyTableView_)
        historyTableView_->setGeometry(historyPlaceholderView_->rect());
    inputFormulaView_->setGeometry(left, top + historyHeight, paneWidth, formulaHeight);
    // Inset on both sides: a pane 390 wide gives the result 358.
    resultLabel_->setGeometry(left + int(kResultInset), top + historyHeight + formulaHeight,
                              std::max(0, paneWidth - 2 * int(kResultInset)), resultHeight);
    // The keypad's background reaches the right edge; its keys stay within the safe area.
    if (wide)
        keyboardView_->setGeometry(left + paneWidth, top, width - paneWidth + safe.right(), body);
    else
        keyboardView_->setGeometry(left, top + paneHeight, width + safe.right(), keypadHeight);

    // The backspace key is square at the right end of the typed line; the line ends 8 points
    // to its left.
    inputDeleteButton_->setGeometry(paneWidth - formulaHeight, 0, formulaHeight, formulaHeight);
    // With a pane 390 wide and a row 42 high, the backspace key starts at 348 and the line is 348
    // - 16 = 332 wide; starting at 8, it ends at 340.
    const int formulaWidth = std::max(0, inputDeleteButton_->x() - 2 * int(kFormulaInset));
    inputTextView_->setGeometry(int(kFormulaInset), 0, formulaWidth, formulaHeight);
    inputTextLabel_->setGeometry(inputTextView_->geometry());
    inputTextView_->setFont(platform::Font::system(kFormulaFontSize * scale));
    // The size follows the row's height, not the window's scale: a row 84 high gives 60.48, from
    // which the label may shrink a long result.
    resultLabel_->setFont(platform::Font::system(resultHeight * kResultFontShare, QFont::Light));

    // Until its container gives the view a size it has a new widget's default one, which is never
    // shown: the icons are tinted once the view has its own.
    if (root->testAttribute(Qt::WA_Resized)) {
        // The icons are fetched again at each layout; tintedImage() makes that cheap as long as
        // colour and size stay the same.
        const QColor iconColor = QVSkinUtil::inputTextColorForType(skinType_);
        const double icon = formulaHeight * kIconShare;
        inputDeleteButton_->setImage(tintedImage(kBackspaceImage, iconColor, QSizeF(icon, icon)));
        const double settingIcon = bar * kIconShare;
        settingButton_->setImage(
            tintedImage(kSettingImage, iconColor, QSizeF(settingIcon, settingIcon)));
    }

    // The keypad's widget includes the right safe margin for its background; the margin is taken
    // off again here, so no key lies in it.
    layoutKeyboard(keyboardView_->width() - safe.right());
}

void QVCaculatorViewController::layoutKeyboard(int width) {
    const int height = keyboardView_->height();
    for (qsizetype i = 0; i < keys_.size(); ++i) {
        const int column = int(i % kKeyColumns);
        const int row = int(i / kKeyColumns);
        // The edges are computed from the full width each time, so rounding never adds up and the
        // last key ends exactly at the border. A width of 390 gives the edges 0, 97, 195, 292 and
        // 390, and with the gaps taken off, keys 96, 97, 96 and 98 wide.
        const int left = column * width / kKeyColumns;
        const int right = (column + 1) * width / kKeyColumns;
        const int top = row * height / kKeyRows;
        const int bottom = (row + 1) * height / kKeyRows;
        // Gaps only between keys, not along the keypad's edges.
        const int gapRight = column + 1 < kKeyColumns ? kKeyGap : 0;
        const int gapBottom = row + 1 < kKeyRows ? kKeyGap : 0;
        // In a keypad smaller than its gaps the difference would fall below zero, so it is held at
        // 0.
        keys_[i]->setGeometry(left, top, std::max(0, right - left - gapRight),
                              std::max(0, bottom - top - gapBottom));
    }
}

// Tip and rating --------------------------------------------------------------------------------

void QVCaculatorViewController::showTipViewWithMessage(const QString& message) {
    platform::ProgressHUD* tip = showToastMessage(message, kTipSeconds);
    // Counted from the middle of the view: half the height down is the bottom edge, and the fixed
    // distance is taken back from it. A view 800 high with a distance of 100 gives an offset of
    // 300.
    tip->setOffset({0, view()->height() * 0.5 - kTipDistanceFromBottom});
    tip->setContentColor(Qt::black);
}

void QVCaculatorViewController::onAppNotTouchedTimeOutNotification() {
    QVRateForAskManager& rating = QVRateForAskManager::shareInstance();
    KelvorQVSettingsAppConfig& config = KelvorQVSettingsAppConfig::shareInstance();
    // Both have to agree, the rating manager and the app's configuration; otherwise nothing is
    // counted or marked.
    if (!rating.shouldAskForRate() || !config.shouldPromptForRatingIgnoreEvent())
        return;
    // Left to the scheduler instead of being done inside the notification. The task captures
    // nothing, so it does not depend on this screen.
    platform::Scheduler::shared().runSoon(
        [] { KelvorQVSettingsAppConfig::shareInstance().increaseParlunePlaudoEvent(false); });
    // Marked right away, without waiting for the scheduled event.
    rating.setHaveAskForRate(true);
}
