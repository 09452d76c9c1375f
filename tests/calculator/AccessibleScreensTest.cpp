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

#include <QAccessible>
#include <QApplication>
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
};

const Language kLanguages[] = {
    {"en",
     {"Sounds", "History record", "Change skin", "Rate Us", "Suggestions", "Tell a friend"},
     {"Silent", "Da Da", "Dong Dong", "Piano sound", "Voice broadcast"}},
    {"de",
     {"Töne", "Verlauf", "Design ändern", "Bewerte uns", "Vorschläge", "Einem Freund empfehlen"},
     {"Lautlos", "Da Da", "Dong Dong", "Klavier", "Sprachausgabe"}},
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

INSTANTIATE_TEST_SUITE_P(Languages, AccessibleScreens, ::testing::ValuesIn(kLanguages),
                         [](const auto& info) { return std::string(info.param.code); });

} // namespace
