#include "CalculatorScreenFixture.h"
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
};

const Language kLanguages[] = {
    {"en",
     {"Sounds", "History record", "Change skin", "Rate Us", "Suggestions", "Tell a friend"},
     {"Silent", "Da Da", "Dong Dong", "Piano sound", "Voice broadcast"},
     "Insert notes & segments",
     "Take notes",
     "Save"},
    {"de",
     {"Töne", "Verlauf", "Design ändern", "Bewerte uns", "Vorschläge", "Einem Freund empfehlen"},
     {"Lautlos", "Da Da", "Dong Dong", "Klavier", "Sprachausgabe"},
     "Notiz & Abschnitt einfügen",
     "Notiz hinzufügen",
     "Speichern"},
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
        EXPECT_FALSE(items[i].name.isEmpty());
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

INSTANTIATE_TEST_SUITE_P(Languages, AccessibleScreens, ::testing::ValuesIn(kLanguages),
                         [](const auto& info) { return std::string(info.param.code); });

} // namespace
