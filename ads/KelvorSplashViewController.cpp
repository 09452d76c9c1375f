#include "ads/KelvorSplashViewController.h"

#include "platform/ui/Application.h"
#include "platform/ui/Colors.h"
#include "platform/ui/Image.h"
#include "shell/AppDelegate.h"

namespace {

const QString kIconImageName = QStringLiteral("Icon-180");
const QString kCloseImageName = QStringLiteral("xmark.circle.fill");
constexpr int kCloseButtonMargin = 16;
constexpr int kCloseButtonSide = 44;
constexpr int kIconSide = 100;
constexpr double kIconCornerRadius = 16;
// The icon's centre stands at this share of the view's height, a little above the middle.
constexpr double kIconCentreShare = 0.45;
constexpr int kIndicatorGap = 30;

} // namespace

KelvorSplashViewController::KelvorSplashViewController() = default;

KelvorSplashViewController::~KelvorSplashViewController() {
    admobOpenAdCheckBlock_.cancel();
}

void KelvorSplashViewController::viewDidLoad() {
    platform::ViewController::viewDidLoad();
    openAdLoadResult_ = false;
    hasEnteredMain_ = false;
    setupViews();

    const auto delegate =
        std::dynamic_pointer_cast<AppDelegate>(platform::Application::shared()->delegate());
    if (!delegate || !delegate->shouldShowColdStartOpenAd()) {
        enterMainViewControllerParluneIfNeeded();
        return;
    }
    // No network serves app-open ads to this screen yet, so no ad loads and the 4 s check
    // hands over.
    runLater(kLoadCheckSeconds, [](KelvorSplashViewController& self) {
        if (!self.openAdLoadResult_)
            self.enterMainViewControllerParluneIfNeeded();
        self.closeButton_->setVisible(true);
    });
    admobOpenAdCheckBlock_ = runLater(kAdLimitSeconds, [](KelvorSplashViewController& self) {
        self.enterMainViewControllerParluneIfNeeded();
    });
}

platform::TaskHandle
KelvorSplashViewController::runLater(double seconds,
                                     std::function<void(KelvorSplashViewController&)> action) {
    std::weak_ptr<platform::ViewController> weak = weak_from_this();
    return platform::Scheduler::shared().runAfter(seconds, [weak, action = std::move(action)] {
        if (const auto self = weak.lock())
            action(static_cast<KelvorSplashViewController&>(*self));
    });
}

void KelvorSplashViewController::enterMainViewControllerParluneIfNeeded() {
    if (hasEnteredMain_)
        return;
    hasEnteredMain_ = true;
    if (indicatorViewView_)
        indicatorViewView_->stopAnimating();
    admobOpenAdCheckBlock_.cancel();
    admobOpenAdCheckBlock_ = {};
    if (splashVcChangeRootVcParluneAction_)
        splashVcChangeRootVcParluneAction_();
}

void KelvorSplashViewController::onCloseButtonTouched() {
    enterMainViewControllerParluneIfNeeded();
}

void KelvorSplashViewController::setupViews() {
    QWidget* root = viewIfLoaded();

    closeButton_ = new platform::Button(root);
    closeButton_->setImage(platform::Image::named(kCloseImageName));
    closeButton_->resize(kCloseButtonSide, kCloseButtonSide);
    closeButton_->setVisible(false);
    QObject::connect(closeButton_, &platform::Button::clicked, closeButton_,
                     [this] { onCloseButtonTouched(); });

    imageView_ = new platform::ImageView(platform::Image::named(kIconImageName), root);
    imageView_->setContentMode(platform::ImageView::ContentMode::AspectFit);
    imageView_->setCornerRadius(kIconCornerRadius);
    imageView_->resize(kIconSide, kIconSide);

    indicatorViewView_ =
        new platform::ActivityIndicatorView(platform::ActivityIndicatorView::Style::Large, root);
    indicatorViewView_->setColor(platform::Colors::systemGray());
    indicatorViewView_->resize(indicatorViewView_->sizeHint());
    indicatorViewView_->startAnimating();
}

void KelvorSplashViewController::viewDidLayoutSubviews() {
    QWidget* root = viewIfLoaded();
    if (!root || !closeButton_)
        return;
    const QMargins safeArea = safeAreaInsets();
    closeButton_->move(safeArea.left() + kCloseButtonMargin, safeArea.top() + kCloseButtonMargin);
    const int iconCentreY = qRound(root->height() * kIconCentreShare);
    imageView_->move((root->width() - kIconSide) / 2, iconCentreY - kIconSide / 2);
    indicatorViewView_->move((root->width() - indicatorViewView_->width()) / 2,
                             imageView_->geometry().bottom() + 1 + kIndicatorGap);
}
