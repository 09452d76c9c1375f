#include "LanguageScreenFixture.h"
#include "calculator/OXLOClassicCalcViewController.h"
#include "calculator/QVCaculatorViewController.h"
#include "calculator/history/AddCalcNoteViewController.h"
#include "calculator/history/HistoryRecycleBinViewController.h"
#include "calculator/history/HistorysByClearTimeViewController.h"
#include "calculator/sound/QVSoundsViewController.h"
#include "calculator/themes/QVSkinUtil.h"
#include "platform/services/SimulatedAdScreen.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "shell/QVSettingsViewController.h"

#include <QAccessible>
#include <QPlainTextEdit>
#include <QSet>

namespace {

// What a screen reader hears for the controls whose names never change, per language.
struct NamesCase {
    const char* language;
    QStringList themed;      // the themed calculator: function keys, keys, the keypad's return
    QStringList themedTexts; // its display's descriptions
    QStringList colour;      // the colour-skin calculator's settings key
    QStringList settings;    // the settings screen's close button
    QStringList sounds;      // the sound screen: its back button and the speech-rate slider
    QStringList note;        // the note editor's bar and keyboard keys
    QStringList ad;          // a full-screen ad's close button
    const char* emptyBin;    // what the recycle bin says when nothing is in it
    const char* noteTitle;   // the note editor's title for a new note
};

void PrintTo(const NamesCase& c, std::ostream* os) {
    *os << c.language;
}

const NamesCase kCases[] = {
    {"en",
     {"Settings", "History", "Sound", "Delete", "All clear", "Open parenthesis",
      "Close parenthesis", "Divide", "Multiply", "Minus", "Plus", "Percent", "Point", "Equals",
      "Back", "7"},
     {"Typed line", "Result"},
     {"Settings", "Result", "Multiply", "Delete"},
     {"Close"},
     {"Back", "Speech rate"},
     {"Save", "Close", "Insert date and time", "Insert result"},
     {"Close"},
     "The recycle bin is empty",
     "Take notes"},
    {"de",
     {"Einstellungen", "Verlauf", "Ton", "Löschen", "Alles löschen", "Klammer auf", "Klammer zu",
      "Geteilt durch", "Mal", "minus", "plus", "Prozent", "Punkt", "gleich", "Zurück", "7"},
     {"Eingabe", "Ergebnis"},
     {"Einstellungen", "Ergebnis", "Mal", "Löschen"},
     {"Schließen"},
     {"Zurück", "Sprechtempo"},
     {"Speichern", "Schließen", "Datum und Uhrzeit einfügen", "Ergebnis einfügen"},
     {"Schließen"},
     "Der Papierkorb ist leer",
     "Notiz hinzufügen"},
    {"ja",
     {"設定", "履歴", "サウンド", "削除", "オールクリア", "始め括弧", "終わり括弧", "割る",
      "掛ける", "引く", "足す", "パーセント", "小数点", "イコール", "戻る", "7"},
     {"入力した式", "結果"},
     {"設定", "結果", "掛ける", "削除"},
     {"閉じる"},
     {"戻る", "読み上げ速度"},
     {"保存", "閉じる", "日時を挿入", "結果を挿入"},
     {"閉じる"},
     "ごみ箱は空です",
     "メモを追加"},
};

// Screens in a phone window, in the case's language.
class AccessibleNames : public LanguageScreenTest, public testing::WithParamInterface<NamesCase> {
protected:
    void SetUp() override {
        LanguageScreenTest::SetUp();
        useLanguage(GetParam().language);
    }

    // The names (or descriptions) the screen reader finds on the window's widgets, those that
    // come up only with the keyboard included.
    QSet<QString> heard(QAccessible::Text text = QAccessible::Name) const {
        QSet<QString> found;
        for (QWidget* widget : window->findChildren<QWidget*>()) {
            if (QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget))
                found.insert(face->text(text));
        }
        return found;
    }

    static std::string missing(const QStringList& wanted, const QSet<QString>& found) {
        QStringList absent;
        for (const QString& name : wanted)
            if (!found.contains(name))
                absent << name;
        return absent.join(" | ").toStdString();
    }
};

TEST_P(AccessibleNames, FixedControlsAreNamedInThePersonsLanguage) {
    const NamesCase& c = GetParam();
    QVSkinUtil::selectSkinType(8);
    show(std::make_shared<OXLOClassicCalcViewController>());
    EXPECT_EQ(missing(c.themed, heard()), "") << "themed keys";
    EXPECT_EQ(missing(c.themedTexts, heard(QAccessible::Description)), "") << "themed display";

    QVSkinUtil::selectSkinType(0);
    show(std::make_shared<QVCaculatorViewController>());
    QSet<QString> colour = heard();
    colour.unite(heard(QAccessible::Description));
    EXPECT_EQ(missing(c.colour, colour), "") << "colour-skin screen";

    auto navigation = std::make_shared<platform::NavigationController>(
        std::make_shared<QVSettingsViewController>());
    show(navigation);
    EXPECT_EQ(missing(c.settings, heard()), "") << "settings";
    navigation->pushViewController(std::make_shared<QVSoundsViewController>(), false);
    advance(1);
    EXPECT_EQ(missing(c.sounds, heard()), "") << "sounds";

    auto note = std::make_shared<AddCalcNoteViewController>();
    show(std::make_shared<platform::NavigationController>(note));
    EXPECT_EQ(missing(c.note, heard()), "") << "note editor";

    show(platform::SimulatedAdScreen::make(platform::AdNetwork::Admob,
                                           platform::AdKind::Interstitial));
    EXPECT_EQ(missing(c.ad, heard()), "") << "full-screen ad";
}

// The empty recycle bin says so, and the note editor has a title and a hint, in the person's
// language; a group of the bin is titled with its time.
TEST_P(AccessibleNames, RecycleBinAndNoteEditorSayWhatTheyAre) {
    const NamesCase& c = GetParam();
    auto navigation = std::make_shared<platform::NavigationController>(
        std::make_shared<HistoryRecycleBinViewController>());
    show(navigation);
    auto* empty = window->findChild<platform::Label*>(QStringLiteral("recycleBinEmpty"));
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->isVisible());
    EXPECT_EQ(empty->text(), QString::fromUtf8(c.emptyBin));
    auto group = std::make_shared<HistorysByClearTimeViewController>();
    group->setClearTime(QStringLiteral("2024-05-01 10:00:00"));
    navigation->pushViewController(group, false);
    advance(1);
    EXPECT_TRUE(group->title().isEmpty()) << "the row tapped and the Delete alert name the time";

    auto note = std::make_shared<AddCalcNoteViewController>();
    show(std::make_shared<platform::NavigationController>(note));
    EXPECT_EQ(note->title(), QString::fromUtf8(c.noteTitle));
    auto* editor = window->findChild<QPlainTextEdit*>();
    ASSERT_NE(editor, nullptr);
    EXPECT_FALSE(editor->placeholderText().isEmpty());
    if (QLatin1String(c.language) != QLatin1String("en")) {
        EXPECT_FALSE(editor->placeholderText().startsWith(QLatin1String("Write")));
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, AccessibleNames, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<NamesCase>& info) {
                             return std::string(info.param.language);
                         });

} // namespace
