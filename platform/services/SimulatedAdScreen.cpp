/*
 * Builds the full-screen ad page, a drawn ad view with a close button on top. The factory picks
 * the class for the network, loadView creates both widgets and wires them to the stored actions,
 * and each layout pass puts the button back in its corner. The page does not close itself: the
 * button and Escape only call the close action.
 */
#include "platform/services/SimulatedAdScreen.h"

#include "platform/foundation/LocalizedTexts.h"
#include "platform/ui/Button.h"

namespace platform {

namespace {

constexpr int kCloseButtonSide = 44;
constexpr int kCloseButtonMargin = 16;
constexpr int kCloseTitleSize = 24;
// The cross is what the eye sees; the screen reader says what it does.
const QString kCloseTitle = QStringLiteral("✕");
constexpr char kCloseKey[] = "Close";

} // namespace

SimulatedAdScreen::SimulatedAdScreen(AdNetwork network, AdKind kind)
    : network_(network), kind_(kind) {
    setModalPresentationStyle(ModalPresentationStyle::FullScreen);
}

std::shared_ptr<SimulatedAdScreen> SimulatedAdScreen::make(AdNetwork network, AdKind kind) {
    switch (network) {
    case AdNetwork::Admob:
        return std::make_shared<AdmobFullScreenAdViewController>(network, kind);
    case AdNetwork::Tencent:
        return std::make_shared<TencentAdViewController>(network, kind);
    case AdNetwork::Bytedance:
        break;
    }
    return std::make_shared<BytedanceAdViewController>(network, kind);
}

void SimulatedAdScreen::loadView() {
    auto* view = new SimulatedAdView(network_, kind_);
    // Variant and muted state are handed over once, here, so setting them on the page later does
    // not reach this view.
    view->setVariant(variant_);
    view->setMuted(muted_);
    view->setOnClick([this] {
        if (onClick_)
            onClick_();
    });
    auto* close = new Button(view);
    close->setObjectName(QStringLiteral("adCloseButton"));
    close->setTitle(kCloseTitle);
    close->setAccessibleName(systemText(kCloseKey));
    close->setTitleColor(Qt::white);
    QFont font = close->font();
    font.setPixelSize(kCloseTitleSize);
    close->setTitleFont(font);
    close->resize(kCloseButtonSide, kCloseButtonSide);
    QObject::connect(close, &Button::clicked, close, [this] { performEscape(); });
    adView_ = view;
    closeButton_ = close;
    setView(view);
}

void SimulatedAdScreen::performEscape() {
    if (onClose_)
        onClose_();
}

void SimulatedAdScreen::viewDidLayoutSubviews() {
    // Both pointers are null before the view is loaded and again once the widgets are destroyed.
    if (!adView_ || !closeButton_)
        return;
    const QMargins safeArea = safeAreaInsets();
    // In a view 400 wide with no right inset and a top inset of 20, the button's left edge is at
    // 400 - 0 - 16 - 44 = 340 and its top at 20 + 16 = 36.
    closeButton_->move(adView_->width() - safeArea.right() - kCloseButtonMargin - kCloseButtonSide,
                       safeArea.top() + kCloseButtonMargin);
}

} // namespace platform
