#pragma once

#include "calculator/history/AddCalcNoteViewControllerDelegate.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextView.h"
#include "shell/KelvorBaseViewController.h"

#include <QPointer>
#include <QString>
#include <memory>

// A small modal editor for the text of a history note, with a bar of two extra keys above the
// keyboard: the current date and time, and the calculator's current result. It stores nothing:
// a confirmed text goes to its delegate.
class AddCalcNoteViewController : public KelvorBaseViewController {
public:
    // Shown when a note without any text is confirmed.
    static constexpr char kEmptyNoteTip[] = "The name can not be null";
    static constexpr double kEmptyNoteTipSeconds = 1;
    static constexpr double kEmptyNoteTipRise = 100;
    static constexpr char kConfirmImage[] = "oxlo_confirm";
    static constexpr char kCloseImage[] = "oxlo_close";
    static constexpr char kCurrentTimeImage[] = "oxlo_addnote_currenttime";
    static constexpr char kCopyResultImage[] = "oxlo_addnote_copyresult";

    std::weak_ptr<AddCalcNoteViewControllerDelegate> delegate() const { return delegate_; }
    void setDelegate(std::weak_ptr<AddCalcNoteViewControllerDelegate> delegate) {
        delegate_ = std::move(delegate);
    }
    // The calculator's result when the editor was opened.
    QString resultStr() const { return resultStr_; }
    void setResultStr(const QString& result) { resultStr_ = result; }
    bool isEdit() const { return isEdit_; }
    void setIsEdit(bool edit) { isEdit_ = edit; }
    // The text of the note being edited.
    QString originalText() const { return originalText_; }
    void setOriginalText(const QString& text) { originalText_ = text; }

    platform::TextView* mTextView() const { return mTextView_; }
    // The keys of the bar above the keyboard.
    platform::Button* currentTimeButton() const { return currentTimeButton_; }
    platform::Button* copyResultButton() const { return copyResultButton_; }

    // Append a blank and the date and time (the locale's short layouts), or the result.
    void insertTimeForTextView();
    void copyResultForTextView();
    void onConfirmBarItemTouched();
    void onCloseBarItemTouched();

protected:
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;

private:
    void appendText(const QString& text);

    std::weak_ptr<AddCalcNoteViewControllerDelegate> delegate_;
    QString resultStr_;
    bool isEdit_ = false;
    QString originalText_;
    QPointer<platform::TextView> mTextView_;
    QPointer<platform::Button> currentTimeButton_;
    QPointer<platform::Button> copyResultButton_;
};
