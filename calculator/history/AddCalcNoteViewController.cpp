#include "calculator/history/AddCalcNoteViewController.h"

#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/Scheduler.h"
#include "platform/foundation/SharedSelf.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/TextView.h"
#include "platform/ui/View.h"
#include "shell/KelvorOxloLocalizeUtil.h"

#include <QLoggingCategory>
#include <QPainter>
#include <QPlainTextEdit>
#include <functional>

namespace {

Q_LOGGING_CATEGORY(lcNote, "parlune.note", QtInfoMsg)

constexpr QSize kToolbarSize{320, 40};
constexpr int kToolbarKey = 40;
constexpr double kTextSize = 17;
// The title names what the editor does; the hint tells what the keys above the keyboard add.
constexpr char kNewNoteTitle[] = "Take notes";
constexpr char kEditTitle[] = "Edit";
constexpr char kHint[] =
    "Write a note. The keys below add the date and time or the current result.";
constexpr char kConfirmName[] = "Save";
constexpr char kCloseName[] = "Close";
constexpr char kCurrentTimeName[] = "Insert date and time";
constexpr char kCopyResultName[] = "Insert result";
const QColor kToolbarColor(0xF7, 0xF7, 0xF7);
const QColor kToolbarLineColor(0xC8, 0xC7, 0xCC);

QString localized(const char* key) {
    return KelvorOxloLocalizeUtil::localizedStringForKey(QString::fromLatin1(key));
}

// The default bar above the keyboard: a light strip with a hairline along its top.
class KeyboardToolbar : public QWidget {
public:
    explicit KeyboardToolbar(QWidget* parent = nullptr) : QWidget(parent) { resize(kToolbarSize); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), kToolbarColor);
        painter.fillRect(QRect(0, 0, width(), 1), kToolbarLineColor);
    }
};

platform::Button* toolbarKey(QWidget* toolbar, const char* image, const char* name, int index,
                             std::function<void()> action) {
    auto* key = new platform::Button(toolbar);
    key->setImage(platform::Image::named(image));
    key->setAccessibleName(localized(name));
    key->setGeometry(index * kToolbarKey, 0, kToolbarKey, kToolbarKey);
    QObject::connect(key, &QAbstractButton::clicked, key, std::move(action));
    return key;
}

} // namespace

void AddCalcNoteViewController::viewDidLoad() {
    KelvorBaseViewController::viewDidLoad();
    platform::View::setBackgroundColor(view(), Qt::white);
    const QString title = localized(isEdit_ ? kEditTitle : kNewNoteTitle);
    setTitle(title);
    // The bar that shows these items is the navigation's, and may outlast this screen.
    navigationItem()->setRightBarButtonItem(platform::BarButtonItem::withImage(
        platform::Image::named(kConfirmImage),
        platform::whileAlive(this,
                             std::mem_fn(&AddCalcNoteViewController::onConfirmBarItemTouched)),
        platform::BarButtonItem::Style::Plain, localized(kConfirmName)));
    navigationItem()->setLeftBarButtonItem(platform::BarButtonItem::withImage(
        platform::Image::named(kCloseImage),
        platform::whileAlive(this, std::mem_fn(&AddCalcNoteViewController::onCloseBarItemTouched)),
        platform::BarButtonItem::Style::Plain, localized(kCloseName)));

    mTextView_ = new platform::TextView(view());
    mTextView_->editor()->setFont(platform::Font::system(kTextSize));
    // Tab and Shift+Tab move on to the other controls, as in any form; a screen reader names
    // the field by the editor's title and tells what the keys below it add.
    mTextView_->editor()->setTabChangesFocus(true);
    mTextView_->editor()->setAccessibleName(title);
    mTextView_->editor()->setAccessibleDescription(localized(kHint));
    mTextView_->editor()->setPlaceholderText(localized(kHint));
    auto* toolbar = new KeyboardToolbar;
    currentTimeButton_ = toolbarKey(toolbar, kCurrentTimeImage, kCurrentTimeName, 0,
                                    [this] { insertTimeForTextView(); });
    copyResultButton_ = toolbarKey(toolbar, kCopyResultImage, kCopyResultName, 1,
                                   [this] { copyResultForTextView(); });
    mTextView_->setInputAccessoryView(toolbar);
    mTextView_->setText(isEdit_ ? originalText_ : QString());
}

void AddCalcNoteViewController::viewDidAppear(bool animated) {
    KelvorBaseViewController::viewDidAppear(animated);
    if (mTextView_)
        mTextView_->becomeFirstResponder();
}

void AddCalcNoteViewController::viewWillDisappear(bool animated) {
    KelvorBaseViewController::viewWillDisappear(animated);
    if (mTextView_)
        mTextView_->resignFirstResponder();
}

// The text fills the screen above the bottom safe area, so that the bar of extra keys stays
// clear of the home indicator.
void AddCalcNoteViewController::viewDidLayoutSubviews() {
    KelvorBaseViewController::viewDidLayoutSubviews();
    if (mTextView_)
        mTextView_->setGeometry(view()->rect().adjusted(0, 0, 0, -safeAreaInsets().bottom()));
}

void AddCalcNoteViewController::insertTimeForTextView() {
    const QString formatted = platform::DateFormatter::localizedString(
        platform::Scheduler::shared().now(), platform::DateFormatter::Style::Short,
        platform::DateFormatter::Style::Short);
    qCDebug(lcNote).noquote() << "formattedDateString:" << formatted;
    appendText(formatted);
}

void AddCalcNoteViewController::copyResultForTextView() {
    appendText(resultStr_);
}

// Whatever the cursor position, the addition goes at the end after one blank.
void AddCalcNoteViewController::appendText(const QString& text) {
    if (!mTextView_)
        return;
    mTextView_->setText(QStringLiteral("%1 %2").arg(mTextView_->text(), text));
    mTextView_->editor()->moveCursor(QTextCursor::End);
}

void AddCalcNoteViewController::onConfirmBarItemTouched() {
    const QString text = mTextView_ ? mTextView_->text() : QString();
    if (text.isEmpty()) {
        const QString tip =
            KelvorOxloLocalizeUtil::localizedStringForKey(kEmptyNoteTip, kEmptyNoteTip);
        showToastMessage(tip, kEmptyNoteTipSeconds)->setOffset({0, -kEmptyNoteTipRise});
        return;
    }
    if (const std::shared_ptr<AddCalcNoteViewControllerDelegate> delegate = delegate_.lock())
        delegate->onAddNoteConfirmTouchedForInputText(text, !isEdit_);
    dismiss(true);
}

void AddCalcNoteViewController::onCloseBarItemTouched() {
    dismiss(true);
}
