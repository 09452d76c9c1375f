#include "CalculatorScreenFixture.h"
#include "calculator/OXLOClassicCalcViewController.h"
#include "calculator/history/ComputeHistory.h"
#include "calculator/history/HistoryRecycleBinViewController.h"
#include "calculator/history/HistorysByClearTimeViewController.h"
#include "calculator/sound/QVSounds.h"
#include "calculator/sound/QVSoundsViewController.h"
#include "calculator/themes/QVSkinTypesViewController.h"
#include "calculator/themes/QVSkinUtil.h"
#include "history/HistoryStoreFixture.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/NavigationController.h"
#include "shell/QVSettingsViewController.h"

#include "support/AlertChoice.h"

#include <QAccessible>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTest>

#include <functional>

namespace {

// One list item as assistive tools read it.
struct Item {
    QString name;
    bool checked = false;
    bool selected = false;
    bool pressable = false;

    friend bool operator==(const Item&, const Item&) = default;
    friend std::ostream& operator<<(std::ostream& out, const Item& item) {
        return out << '{' << item.name.toStdString() << (item.checked ? " checked" : "")
                   << (item.selected ? " selected" : "") << (item.pressable ? " press" : "") << '}';
    }
};

// The shown list items under `widget`, in the order assistive tools walk the tree.
std::vector<Item> listItems(QWidget* widget) {
    std::vector<Item> items;
    std::function<void(QAccessibleInterface*)> walk = [&](QAccessibleInterface* node) {
        if (!node || node->state().invisible)
            return;
        if (node->role() == QAccessible::ListItem) {
            const QAccessibleActionInterface* actions = node->actionInterface();
            items.push_back({node->text(QAccessible::Name), bool(node->state().checked),
                             bool(node->state().selected),
                             actions && actions->actionNames().contains(
                                            QAccessibleActionInterface::pressAction())});
        }
        for (int i = 0; i < node->childCount(); ++i)
            walk(node->child(i));
    };
    walk(QAccessible::queryAccessibleInterface(widget));
    return items;
}

std::vector<Item> pressable(const QStringList& names, int checked = -1) {
    std::vector<Item> items;
    for (int i = 0; i < names.size(); ++i)
        items.push_back({names[i], i == checked, i == checked, true});
    return items;
}

struct Language {
    const char* code;
    QStringList settings;
    QStringList sounds;
    const char* insertNote; // the row action that opens the note editor
    const char* noteTitle;  // the note editor's title
    const char* save;       // its confirm button
    const char* history;    // the themed screen's history key
    const char* back;       // the button that brings its keypad back
    const char* remove;     // a recycle-bin group's menu item
    const char* skin;       // a skin thumbnail, by its place
    const char* offline;    // the settings' warning when opened offline
};

const Language kLanguages[] = {
    {"en",
     {"Sounds", "History record", "Change skin", "Rate Us", "Suggestions", "Tell a friend"},
     {"Silent", "Da Da", "Dong Dong", "Piano sound", "Voice broadcast"},
     "Insert notes & segments",
     "Take notes",
     "Save",
     "History",
     "Back",
     "Delete",
     "Skin %1 of 14",
     "Unable to play audio, please turn on wireless data."},
    {"de",
     {"Töne", "Verlauf", "Design ändern", "Bewerte uns", "Vorschläge", "Einem Freund empfehlen"},
     {"Lautlos", "Da Da", "Dong Dong", "Klavier", "Sprachausgabe"},
     "Notiz & Abschnitt einfügen",
     "Notiz hinzufügen",
     "Speichern",
     "Verlauf",
     "Zurück",
     "Löschen",
     "Design %1 von 14",
     "Audio kann nicht abgespielt werden. Bitte aktiviere WLAN oder mobile Daten."},
};

// The colour-skin calculator in the window, in one language, with two rows in its history and
// one group of two in the recycle bin.
class AccessibleScreens : public CalculatorScreenTest,
                          public ::testing::WithParamInterface<Language> {
protected:
    void SetUp() override {
        CalculatorScreenTest::SetUp();
        setLanguage(QString::fromLatin1(GetParam().code));
        KelvorOxloLocalizeUtil::resetLocalizeBundle();
        storeCalculation("1+2=3", 1000, {});
        storeCalculation("3x4=12", 2000, {});
        storeCalculation("5-1=4", 500, QStringLiteral("2024-05-01 09:00:00"));
        storeCalculation("6÷2=3", 600, QStringLiteral("2024-05-01 09:00:00"));
        QVSkinUtil::selectSkinType(0);
        screen = showScreen();
        QCoreApplication::processEvents();
        clock->advance(1);
    }
    void TearDown() override {
        screen.reset();
        CalculatorScreenTest::TearDown();
        KelvorOxloLocalizeUtil::resetLocalizeBundle();
    }

    // A key pressed on the keyboard, as the window system delivers it, and the time it takes.
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(window->windowHandle(), key, modifiers);
        clock->advance(1);
    }
    void type(const QString& text) {
        for (const QChar character : text)
            QTest::keyClick(window->windowHandle(), character.toLatin1());
        clock->advance(1);
    }
    // Tab until the focus reaches the control a screen reader reads by `name`; false after a
    // round of the whole window.
    bool tabTo(const QString& name) {
        for (int stop = 0; stop < 60; ++stop) {
            if (QWidget* focused = QApplication::focusWidget())
                if (QAccessibleInterface* face = QAccessible::queryAccessibleInterface(focused);
                    face && face->text(QAccessible::Name) == name)
                    return true;
            key(Qt::Key_Tab);
        }
        return false;
    }
    // One round of Tab from where the focus is, as the screen reader reads each stop, started
    // at the top-most stop.
    struct Stop {
        QString name;
        QPoint at;
        bool shown;
    };
    std::vector<Stop> tabRound() {
        std::vector<Stop> stops;
        QList<QWidget*> seen;
        while (seen.size() < 80) {
            QTest::keyClick(window->windowHandle(), Qt::Key_Tab);
            QWidget* focused = QApplication::focusWidget();
            if (!focused || seen.contains(focused))
                break;
            seen.append(focused);
            stops.push_back({focusedName(), focused->mapTo(window.get(), QPoint()),
                             focused->isVisible() && !focused->visibleRegion().isEmpty()});
        }
        std::rotate(stops.begin(),
                    std::min_element(stops.begin(), stops.end(),
                                     [](const Stop& a, const Stop& b) {
                                         return std::pair(a.at.y(), a.at.x()) <
                                                std::pair(b.at.y(), b.at.x());
                                     }),
                    stops.end());
        return stops;
    }
    static QStringList namesOf(const std::vector<Stop>& stops) {
        QStringList names;
        for (const Stop& stop : stops)
            names.append(stop.name);
        return names;
    }
    // Every stop is on screen, has a name, and comes below or right of the one before.
    static void expectShownNamedAndInReadingOrder(const std::vector<Stop>& stops) {
        ASSERT_FALSE(stops.empty());
        for (size_t i = 0; i < stops.size(); ++i) {
            SCOPED_TRACE(stops[i].name.toStdString());
            EXPECT_TRUE(stops[i].shown);
            EXPECT_FALSE(stops[i].name.isEmpty()) << "at " << i;
            if (i > 0) {
                EXPECT_LE(std::pair(stops[i - 1].at.y(), stops[i - 1].at.x()),
                          std::pair(stops[i].at.y(), stops[i].at.x()))
                    << "after " << stops[i - 1].name.toStdString();
            }
        }
    }

    static QString focusedName() {
        QWidget* focused = QApplication::focusWidget();
        QAccessibleInterface* face =
            focused ? QAccessible::queryAccessibleInterface(focused) : nullptr;
        return face ? face->text(QAccessible::Name) : QString();
    }

    std::shared_ptr<platform::NavigationController> openSettings() {
        QTest::mouseClick(screen->settingButton(), Qt::LeftButton);
        clock->advance(1);
        return std::dynamic_pointer_cast<platform::NavigationController>(
            screen->presentedViewController());
    }
    template <class Screen>
    std::shared_ptr<Screen> push(platform::NavigationController& navigation) {
        auto pushed = std::make_shared<Screen>();
        navigation.pushViewController(pushed, false);
        clock->advance(1);
        return pushed;
    }

    std::shared_ptr<QVCaculatorViewController> screen;
};

TEST_P(AccessibleScreens, SettingsRowsArePressableItemsInReadingOrder) {
    const auto navigation = openSettings();
    ASSERT_NE(navigation, nullptr);
    EXPECT_EQ(listItems(navigation->view()), pressable(GetParam().settings));
}

TEST_P(AccessibleScreens, SoundOptionsArePressableItemsWithTheChosenOneChecked) {
    QVSounds::selectSound(QVSounds::soundsTypes().at(2));
    const auto navigation = openSettings();
    ASSERT_NE(navigation, nullptr);
    const auto sounds = push<QVSoundsViewController>(*navigation);
    EXPECT_EQ(listItems(sounds->view()), [] {
        std::vector<Item> items = pressable(GetParam().sounds);
        items[2].checked = true;
        return items;
    }());
}

TEST_P(AccessibleScreens, SkinsArePressableItemsInGridOrderWithTheChosenOneCheckedAndSelected) {
    const auto navigation = openSettings();
    ASSERT_NE(navigation, nullptr);
    const auto skins = push<QVSkinTypesViewController>(*navigation);
    const std::vector<Item> items = listItems(skins->view());
    const QList<qint64> types = QVSkinUtil::allSkinTypes();
    ASSERT_EQ(items.size(), size_t(types.size()));
    for (int i = 0; i < types.size(); ++i) {
        SCOPED_TRACE(i);
        const QWidget* cell = skins->collectionView()->cellForItemAtIndexPath({0, i});
        EXPECT_EQ(items[i].name, QString::fromUtf8(GetParam().skin).arg(i + 1))
            << "by its place on screen";
        EXPECT_EQ(items[i].name, cell->accessibleName()) << "in the grid's order";
        EXPECT_TRUE(items[i].pressable);
        EXPECT_EQ(items[i].checked, types[i] == 0);
        EXPECT_EQ(items[i].selected, types[i] == 0);
    }
}

TEST_P(AccessibleScreens, HistoryRowsAreNamedByTheirLinesInScreenOrder) {
    EXPECT_EQ(listItems(screen->historyTableView()), pressable({"1+2=3", "3x4=12"}));
}

TEST_P(AccessibleScreens, RecycleBinGroupsAndTheirRowsAreItems) {
    const auto navigation = openSettings();
    ASSERT_NE(navigation, nullptr);
    const auto bin = push<HistoryRecycleBinViewController>(*navigation);
    EXPECT_EQ(listItems(bin->view()), pressable({"2024-05-01 09:00:00"}));

    auto group = std::make_shared<HistorysByClearTimeViewController>();
    group->setClearTime(QStringLiteral("2024-05-01 09:00:00"));
    navigation->pushViewController(group, false);
    clock->advance(1);
    // The rows only show their lines: nothing to press.
    EXPECT_EQ(listItems(group->view()), (std::vector<Item>{{"5-1=4"}, {"6÷2=3"}}));
}

// A note keeps the tabs and line breaks it was written with; every list shows it on one line.
TEST_P(AccessibleScreens, ANoteWithTabsAndLineBreaksIsListedOnOneLineEverywhere) {
    const QString written = QStringLiteral("Miete\t\tStrom\r\nJuni");
    for (const QString& clearTime : {QString(), QStringLiteral("2024-05-01 09:00:00")}) {
        ComputeHistory note;
        note.setCaculationFormula(written);
        note.setCaculationTime(clearTime.isEmpty() ? 3000 : 700);
        note.setIsNote(true);
        note.setIsCleared(!clearTime.isEmpty());
        note.setClearTime(clearTime);
        ASSERT_TRUE(note.insertRecord());
    }
    const Item listed{"Miete Strom Juni", false, false, true};
    screen = showScreen();
    clock->advance(1);
    EXPECT_EQ(listItems(screen->historyTableView()).back(), listed) << "colour-skin list";

    const auto navigation = openSettings();
    ASSERT_NE(navigation, nullptr);
    auto group = std::make_shared<HistorysByClearTimeViewController>();
    group->setClearTime(QStringLiteral("2024-05-01 09:00:00"));
    navigation->pushViewController(group, false);
    clock->advance(1);
    EXPECT_EQ(listItems(group->view()),
              (std::vector<Item>{{"5-1=4"}, {"6÷2=3"}, {"Miete Strom Juni"}}))
        << "recycle bin";
    screen->dismiss(false);
    clock->advance(1);

    QVSkinUtil::selectSkinType(8);
    auto themed = std::make_shared<OXLOClassicCalcViewController>();
    window->setRootViewController(themed);
    clock->advance(1);
    themed->historyButton()->click();
    clock->advance(1);
    EXPECT_EQ(listItems(themed->historyTableView()).front(), listed) << "themed list";
    EXPECT_EQ(ComputeHistory::findRecordsWithClause(ComputeHistory::kOldestFirstClause, {0})
                  .back()
                  .caculationFormula(),
              written)
        << "stored as written";
}

// Tab stops at what is shown, named, top to bottom: on the colour-skin screen the history rows
// above the keypad come before its keys; on the themed screen the list and the button that
// brings the keypad back count only while the keypad is slid away, and then the keys do not.
TEST_P(AccessibleScreens, TabVisitsWhatIsShownAsItReadsAndAScreenReaderFindsNothingElse) {
    const QString note = QString::fromUtf8(GetParam().noteTitle);
    const QString back = QString::fromUtf8(GetParam().back);
    std::vector<Stop> stops = tabRound();
    expectShownNamedAndInReadingOrder(stops);
    EXPECT_EQ(
        namesOf(stops).mid(1, 3),
        QStringList({"1+2=3", "3x4=12",
                     KelvorOxloLocalizeUtil::localizedStringForKey(QStringLiteral("Delete"))}))
        << "the settings key, the rows, then the backspace key";

    QVSkinUtil::selectSkinType(8);
    auto themed = std::make_shared<OXLOClassicCalcViewController>();
    window->setRootViewController(themed);
    QCoreApplication::processEvents();
    clock->advance(1);
    stops = tabRound();
    expectShownNamedAndInReadingOrder(stops);
    for (const QString& hidden : {QStringLiteral("1+2=3"), QStringLiteral("3x4=12"), note, back})
        EXPECT_FALSE(namesOf(stops).contains(hidden)) << hidden.toStdString();
    EXPECT_EQ(listItems(window.get()), std::vector<Item>{}) << "nothing of the list is read";

    ASSERT_TRUE(tabTo(QString::fromUtf8(GetParam().history)));
    key(Qt::Key_Space);
    ASSERT_TRUE(themed->isKeyboardViewMovedDown());
    stops = tabRound();
    expectShownNamedAndInReadingOrder(stops);
    EXPECT_EQ(namesOf(stops), QStringList({"3x4=12", note, "1+2=3", note, back}));
    EXPECT_EQ(listItems(window.get()), pressable({"3x4=12", "1+2=3"}));

    // A note button opens the note of the row it stands in, its field read by its hint.
    ASSERT_TRUE(tabTo(note));
    key(Qt::Key_Space);
    const auto alert = presentedAlert(themed);
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->message(), "3x4=12");
    EXPECT_EQ(focusedName(), note);
}

// Escape puts the themed history away, as the button below it does; the typed line stays.
TEST_P(AccessibleScreens, EscapePutsTheThemedHistoryAway) {
    QVSkinUtil::selectSkinType(8);
    auto themed = std::make_shared<OXLOClassicCalcViewController>();
    window->setRootViewController(themed);
    QCoreApplication::processEvents();
    clock->advance(1);
    type("7");
    ASSERT_TRUE(tabTo(QString::fromUtf8(GetParam().history)));
    key(Qt::Key_Space);
    ASSERT_TRUE(themed->isKeyboardViewMovedDown());
    key(Qt::Key_Down);
    key(Qt::Key_Escape);
    EXPECT_FALSE(themed->isKeyboardViewMovedDown());
    EXPECT_TRUE(themed->keyboardView()->isVisible());
    EXPECT_EQ(themed->calcFormulaLabel()->text(), "7");
}

// Keys only: a row's sheet, the note editor, and back to the row.
TEST_P(AccessibleScreens, ANoteIsWrittenWithTabsLeavingTheFieldAndSavedBackToItsRow) {
    ASSERT_TRUE(tabTo("3x4=12"));
    key(Qt::Key_Return);
    ASSERT_TRUE(presentedAlert(screen));
    EXPECT_EQ(focusedName(), QString::fromUtf8(GetParam().insertNote)) << "read with its \"&\"";
    key(Qt::Key_Return);

    auto* field = qobject_cast<QPlainTextEdit*>(QApplication::focusWidget());
    ASSERT_NE(field, nullptr) << "the editor comes up with the focus in its text";
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(field);
    EXPECT_EQ(face->text(QAccessible::Name), QString::fromUtf8(GetParam().noteTitle));
    EXPECT_EQ(face->text(QAccessible::Description), field->placeholderText());
    type("Miete");
    key(Qt::Key_Tab);
    EXPECT_NE(QApplication::focusWidget(), field) << "Tab leaves the field";
    key(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), field) << "Shift+Tab comes back";
    key(Qt::Key_Return);
    type("Strom");
    EXPECT_EQ(field->toPlainText(), "Miete\nStrom");
    ASSERT_TRUE(tabTo(QString::fromUtf8(GetParam().save)));
    key(Qt::Key_Space);

    EXPECT_EQ(screen->presentedViewController(), nullptr);
    EXPECT_EQ(listed(*screen), QStringList({"1+2=3", "3x4=12", "Miete\nStrom"}))
        << "stored as typed";
    EXPECT_EQ(listItems(screen->historyTableView()), pressable({"1+2=3", "3x4=12", "Miete Strom"}))
        << "listed on one line";
    EXPECT_EQ(focusedName(), "3x4=12") << "the focus is back on the row acted on";
}

// The menu of a recycle-bin group, opened from the keyboard, speaks the person's language and is
// found under its row by a screen reader.
TEST_P(AccessibleScreens, TheRecycleBinRowMenuIsReadUnderItsRowInThePersonsLanguage) {
    const auto navigation = openSettings();
    ASSERT_NE(navigation, nullptr);
    const auto bin = push<HistoryRecycleBinViewController>(*navigation);
    const QString group = QStringLiteral("2024-05-01 09:00:00");
    const QString remove = QString::fromUtf8(GetParam().remove);
    // What a screen reader finds under the focused row: the names of the menu items.
    const auto menuUnderFocusedRow = [] {
        QStringList items;
        QAccessibleInterface* row =
            QAccessible::queryAccessibleInterface(QApplication::focusWidget());
        for (int i = 0; row && i < row->childCount(); ++i)
            if (QAccessibleInterface* menu = row->child(i);
                menu->role() == QAccessible::PopupMenu && !menu->state().invisible) {
                for (int j = 0; j < menu->childCount(); ++j)
                    items.append(menu->child(j)->text(QAccessible::Name));
            }
        return items;
    };
    // Shift+F10, then the menu key, which the window system hands on as a request for the
    // focused widget's context menu.
    for (const bool menuKey : {false, true}) {
        SCOPED_TRACE(menuKey);
        ASSERT_TRUE(tabTo(group));
        if (menuKey) {
            QContextMenuEvent request(QContextMenuEvent::Keyboard, QPoint(), QPoint());
            QApplication::sendEvent(window->windowHandle(), &request);
            clock->advance(1);
        } else {
            key(Qt::Key_F10, Qt::ShiftModifier);
        }
        QMenu* menu = bin->tableView()->contextMenu();
        ASSERT_NE(menu, nullptr);
        ASSERT_TRUE(menu->isVisible());
        ASSERT_EQ(menu->actions().size(), 1);
        EXPECT_EQ(menu->actions().first()->text(), remove);
        EXPECT_EQ(menuUnderFocusedRow(), QStringList{remove});
        menu->close();
        clock->advance(1);
    }
}

// Opened offline, the settings' warning on top is a button the keyboard reaches and presses,
// read as its words without the marks drawn around them.
TEST_P(AccessibleScreens, TheOfflineWarningIsReadAsItsWordsAndPressedFromTheKeyboard) {
    setOnline(false);
    const auto navigation = openSettings();
    ASSERT_NE(navigation, nullptr);
    const QString warning = QString::fromUtf8(GetParam().offline);
    ASSERT_TRUE(tabTo(warning));
    QAccessibleInterface* header =
        QAccessible::queryAccessibleInterface(QApplication::focusWidget());
    EXPECT_EQ(header->role(), QAccessible::PushButton);
    EXPECT_TRUE(header->actionInterface() && header->actionInterface()->actionNames().contains(
                                                 QAccessibleActionInterface::pressAction()));
    for (int i = 0; i < header->childCount(); ++i)
        EXPECT_EQ(header->child(i)->text(QAccessible::Name), warning) << "no raw marks";

    key(Qt::Key_Space);
    const auto alert =
        std::dynamic_pointer_cast<platform::AlertController>(window->presentationChain().back());
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->message(), KelvorOxloLocalizeUtil::localizedStringForKey(
                                    QStringLiteral("Turn on wireless data in settings")));
}

INSTANTIATE_TEST_SUITE_P(Languages, AccessibleScreens, ::testing::ValuesIn(kLanguages),
                         [](const auto& info) { return std::string(info.param.code); });

} // namespace
