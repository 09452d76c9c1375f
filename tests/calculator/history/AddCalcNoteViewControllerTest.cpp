/*
 * Opens the note editor over a bare home screen and checks what it hands back and when it closes.
 * NoteSink stands in for the calculator as delegate and keeps each confirmed text with its flag.
 * Time is the test clock's, so opening, closing and the tip's disappearance show only after
 * clock->advance(). A test opens the editor with open(), acts on its text or buttons, advances the
 * clock, then looks at editorShown() and the sink.
 */
#include "calculator/history/AddCalcNoteViewController.h"

#include "calculator/sound/SoundTestSupport.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/Window.h"
#include "shell/KelvorOxloLocalizeUtil.h"

#include <QApplication>
#include <QTest>

namespace {

// Records what the editor hands back.
struct NoteSink : AddCalcNoteViewControllerDelegate {
    void onAddNoteConfirmTouchedForInputText(const QString& text, bool shouldAddNewNote) override {
        confirmed.append({text, shouldAddNewNote});
    }
    // In the order of confirmation; the flag is true for a new note and false for an edited one.
    QList<std::pair<QString, bool>> confirmed;
};

class NoteEditor : public SoundTest {
protected:
    void SetUp() override {
        SoundTest::SetUp();
        window = std::make_unique<platform::Window>();
        window->makeKeyAndVisible();
        QApplication::setActiveWindow(window.get());
        window->setRootViewController(home);
    }
    void TearDown() override {
        // The window goes before the base class takes down its part, and the clock runs on in
        // between so that work due within that second is done first.
        window.reset();
        clock->advance(1);
        SoundTest::TearDown();
    }

    // Opens an editor as the calculator screens do.
    std::shared_ptr<AddCalcNoteViewController> open(const std::optional<QString>& edited = {}) {
        auto editor = std::make_shared<AddCalcNoteViewController>();
        editor->setDelegate(sink);
        editor->setResultStr("15");
        // No value means a new note. An empty string would still be an edit, which is why this is
        // an optional and not a plain string.
        if (edited) {
            editor->setIsEdit(true);
            editor->setOriginalText(*edited);
        }
        home->present(std::make_shared<platform::NavigationController>(editor), true);
        // Lets the animated presentation finish before the test touches the editor.
        clock->advance(1);
        return editor;
    }
    bool editorShown() const { return home->presentedViewController() != nullptr; }

    std::unique_ptr<platform::Window> window;
    std::shared_ptr<platform::ViewController> home = std::make_shared<platform::ViewController>();
    std::shared_ptr<NoteSink> sink = std::make_shared<NoteSink>();
};

TEST_F(NoteEditor, OpensWithTheKeyboardAndItsBarOfExtraKeys) {
    auto editor = open("old note");
    EXPECT_EQ(editor->mTextView()->text(), "old note");
    EXPECT_TRUE(editor->mTextView()->isFirstResponder());
    ASSERT_NE(editor->mTextView()->inputAccessoryView(), nullptr);
    EXPECT_TRUE(editor->mTextView()->inputAccessoryView()->isVisible());
    EXPECT_EQ(editor->navigationItem()->rightBarButtonItems().size(), 1);
    EXPECT_EQ(editor->navigationItem()->leftBarButtonItems().size(), 1);
    EXPECT_EQ(open()->mTextView()->text(), "") << "a new note starts empty";
}

TEST_F(NoteEditor, ExtraKeysAppendTimeOrResultAtTheEnd) {
    // Given in the environment's time zone, so that the text reads 9:41 whatever zone the machine
    // is in.
    clock->setNow(QDateTime(QDate(2026, 12, 16), QTime(9, 41), platform::Environment::timeZone()));
    auto editor = open();
    editor->currentTimeButton()->click();
    EXPECT_EQ(editor->mTextView()->text(), QString::fromUtf8(" 12/16/26, 9:41\u202fAM"))
        << "en_US short date and time";
    editor->mTextView()->setText("sum");
    editor->copyResultButton()->click();
    // The result set in open() is appended the same way: "sum", a space and "15".
    EXPECT_EQ(editor->mTextView()->text(), "sum 15");
}

TEST_F(NoteEditor, EmptyTextIsRefusedWithATip) {
    auto editor = open();
    editor->onConfirmBarItemTouched();
    EXPECT_TRUE(sink->confirmed.isEmpty());
    EXPECT_TRUE(editorShown());
    auto* tip = editor->view()->findChild<platform::ProgressHUD*>();
    ASSERT_NE(tip, nullptr);
    const QString text = KelvorOxloLocalizeUtil::localizedStringForKey(
        AddCalcNoteViewController::kEmptyNoteTip, AddCalcNoteViewController::kEmptyNoteTip);
    EXPECT_EQ(tip->detailsLabel()->text(), text);
    EXPECT_EQ(tip->offset(), QPointF(0, -100));
    // The tip has removed itself after a second and a half, while the editor stays open.
    clock->advance(1.5);
    EXPECT_EQ(editor->view()->findChild<platform::ProgressHUD*>(), nullptr);
}

TEST_F(NoteEditor, ConfirmHandsTheTextBackAndCloses) {
    auto added = open();
    // A single space counts as text: it is neither trimmed nor refused, and reaches the sink as it
    // is.
    added->mTextView()->setText(" ");
    added->onConfirmBarItemTouched();
    clock->advance(1);
    EXPECT_FALSE(editorShown());

    auto edited = open("same");
    edited->onConfirmBarItemTouched();
    clock->advance(1);
    // An unchanged edit is handed back too, with false as its flag because open() was given a
    // text.
    EXPECT_EQ(sink->confirmed, (QList<std::pair<QString, bool>>{{" ", true}, {"same", false}}));
}

TEST_F(NoteEditor, CloseHandsNothingBack) {
    auto editor = open("kept");
    // The text is changed first, so that closing has something to discard.
    editor->mTextView()->setText("changed");
    editor->onCloseBarItemTouched();
    clock->advance(1);
    EXPECT_FALSE(editorShown());
    EXPECT_TRUE(sink->confirmed.isEmpty());
}

TEST_F(NoteEditor, EscapeTypedInTheTextClosesAndHandsNothingBack) {
    auto editor = open("kept");
    ASSERT_TRUE(editor->mTextView()->isFirstResponder());
    // Sent to the window and not to the text view, so the key takes the usual way to whatever has
    // the focus.
    QTest::keyClick(window->windowHandle(), Qt::Key_Escape);
    clock->advance(1);
    EXPECT_FALSE(editorShown());
    EXPECT_TRUE(sink->confirmed.isEmpty());
}

TEST_F(NoteEditor, AGoneDelegateIsNotCalled) {
    auto editor = open();
    // Drops the fixture's hold on the delegate while the editor is open; confirming must still
    // close it.
    sink.reset();
    editor->mTextView()->setText("text");
    editor->onConfirmBarItemTouched();
    clock->advance(1);
    EXPECT_FALSE(editorShown());
}

} // namespace
