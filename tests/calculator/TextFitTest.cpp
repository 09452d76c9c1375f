/*
 * Measures texts as they are drawn, in several languages and both window sizes, to find titles and
 * rows that are cut off, too wide or overlapping. TextFit lets the fixture walk through the
 * settings screens and prompts and checks the buttons and rows it finds at each stop. BarTitleFit
 * pushes screens onto a navigation controller itself and checks the title and buttons of the bar.
 * In both, SetUp() chooses device, language and window size before the test body builds a screen.
 */
#include "LanguageScreenFixture.h"
#include "calculator/history/AddCalcNoteViewController.h"
#include "calculator/history/HistoryRecycleBinViewController.h"
#include "calculator/history/HistorysByClearTimeViewController.h"
#include "calculator/sound/QVSoundsViewController.h"
#include "calculator/themes/QVSkinTypesViewController.h"
#include "platform/foundation/Environment.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableViewCell.h"
#include "shell/QVSettingsViewController.h"
#include "support/QtPrinters.h"
#include "support/Taps.h"

namespace {

using Idiom = platform::Environment::DeviceIdiom;

// The two languages whose texts run longest (German and French), on a phone and a tablet.
struct FitCase {
    const char* language;
    Idiom idiom;
};

// GoogleTest finds this by its name and argument type and uses it to print the parameter, as in
// "de tablet", where it would otherwise show raw bytes.
void PrintTo(const FitCase& c, std::ostream* os) {
    *os << c.language << (c.idiom == Idiom::Tablet ? " tablet" : " phone");
}

class TextFit : public LanguageScreenTest, public testing::WithParamInterface<FitCase> {
protected:
    void SetUp() override {
        LanguageScreenTest::SetUp();
        platform::Environment::setDeviceIdiom(GetParam().idiom);
        useLanguage(GetParam().language);
        window->resize(GetParam().idiom == Idiom::Tablet ? platform::Window::kTabletSize
                                                         : platform::Window::kPhoneSize);
    }

    // Every visible button's title and every visible row's text is drawn whole inside it.
    void expectEveryTextFits(const char* screen) {
        for (platform::Button* button : window->findChildren<platform::Button*>()) {
            // Hidden buttons and those without a title have nothing to cut off, and a hidden one
            // may never have been laid out.
            if (!button->isVisible() || button->currentTitle().isEmpty())
                continue;
            EXPECT_LE(button->displayedTitleWidth(), button->width())
                << screen << ": " << button->currentTitle().toStdString();
        }
        for (platform::TableViewCell* row : window->findChildren<platform::TableViewCell*>()) {
            platform::Label* text = row->textLabel();
            if (!row->isVisible() || !text->isVisible() || text->text().isEmpty())
                continue;
            // Needed beside the width check: a shortened text would fit its label and pass that
            // check, but it no longer equals the full text.
            EXPECT_EQ(text->displayedText(), text->text()) << screen;
            EXPECT_LE(text->displayedTextWidth(), text->width())
                << screen << ": " << text->text().toStdString();
        }
    }
};

TEST_P(TextFit, ButtonsAndRowsHoldTheirTexts) {
    // The walks below take this as a callback; the screen name it receives goes into the failure
    // messages, so a failure tells where the text stood.
    const auto look = [this](const char* screen) { expectEveryTextFits(screen); };
    visitSettingsScreens(look);
    visitPrompts(look);
}

// Four cases, two languages on two devices, with names such as "de_tablet".
INSTANTIATE_TEST_SUITE_P(LongestLanguages, TextFit,
                         testing::Values(FitCase{"de", Idiom::Phone}, FitCase{"de", Idiom::Tablet},
                                         FitCase{"fr", Idiom::Phone}, FitCase{"fr", Idiom::Tablet}),
                         [](const testing::TestParamInfo<FitCase>& info) {
                             return std::string(info.param.language) +
                                    (info.param.idiom == Idiom::Tablet ? "_tablet" : "_phone");
                         });

// Every screen with a navigation bar, in every language, on a phone and a tablet.
class BarTitleFit : public LanguageScreenTest,
                    public testing::WithParamInterface<std::tuple<const char*, Idiom>> {
protected:
    void SetUp() override {
        LanguageScreenTest::SetUp();
        const auto [language, idiom] = GetParam();
        // Comes before the test body creates its screens, so they are built for this device and
        // language from the start.
        platform::Environment::setDeviceIdiom(idiom);
        useLanguage(language);
        window->resize(idiom == Idiom::Tablet ? platform::Window::kTabletSize
                                              : platform::Window::kPhoneSize);
    }

    // The title is drawn whole, at no less than its smallest size, between the bar's buttons,
    // which stand apart inside the bar.
    static void expectBarFits(platform::NavigationBar* bar, const char* screen) {
        SCOPED_TRACE(screen);
        platform::Label* title = bar->titleLabel();
        EXPECT_EQ(title->displayedText(), title->text());
        EXPECT_LE(title->displayedTextWidth(), title->width()) << title->text().toStdString();
        // What stands in the bar, by its text.
        QList<std::pair<std::string, QRect>> taken;
        // An empty title draws nothing, so its rectangle must not count as an overlap with a
        // button.
        if (!title->text().isEmpty())
            taken.push_back({title->text().toStdString(), title->geometry()});
        // isVisibleTo() asks whether the button would show if the bar did, so the answer does not
        // depend on what lies above the bar.
        for (platform::Button* button : bar->findChildren<platform::Button*>())
            if (button->isVisibleTo(bar))
                taken.push_back(
                    {namesOfControl(button).join('/').toStdString(), button->geometry()});
        // Compares each pair once, since j starts after i: three items give 0-1, 0-2 and 1-2, and
        // none is compared with itself. Rectangles that merely touch pass, because intersects()
        // needs a shared pixel: one covering x 0 to 9 and one starting at 10 stand apart.
        for (int i = 0; i < taken.size(); ++i) {
            EXPECT_TRUE(bar->rect().contains(taken[i].second)) << taken[i].first;
            for (int j = i + 1; j < taken.size(); ++j)
                EXPECT_FALSE(taken[i].second.intersects(taken[j].second))
                    << taken[i].first << " and " << taken[j].first;
        }
    }
};

TEST_P(BarTitleFit, EveryBarTitleFitsBetweenItsButtons) {
    auto navigation = std::make_shared<platform::NavigationController>(
        std::make_shared<QVSettingsViewController>());
    show(navigation);
    platform::NavigationBar* bar = navigation->navigationBar();
    expectBarFits(bar, "settings");
    // Each as the settings open it; the group from the recycle bin.
    const auto visit = [&](const std::shared_ptr<platform::ViewController>& screen,
                           const char* name) {
        // Pushed without animation, and the clock then moves on a second, so the bar is measured
        // after the change of screen and not during it.
        navigation->pushViewController(screen, false);
        advance(1);
        expectBarFits(bar, name);
    };
    // Undoes one visit, so the next screen is again pushed straight onto the settings.
    const auto back = [&] {
        navigation->popViewController(false);
        advance(1);
    };
    visit(std::make_shared<QVSoundsViewController>(), "sounds");
    back();
    visit(std::make_shared<QVSkinTypesViewController>(), "skin picker");
    back();
    // No back() follows: the group is pushed on top of the bin, so its bar is measured with the
    // bin below it.
    visit(std::make_shared<HistoryRecycleBinViewController>(), "recycle bin");
    auto group = std::make_shared<HistorysByClearTimeViewController>();
    group->setClearTime(QStringLiteral("2024-05-01 18:30:00"));
    visit(group, "recycle-bin group");
    // The editor is the root of a navigation controller of its own, so its bar is a different one
    // from the bar used above. The edit flag is set before the editor is shown.
    for (const bool edit : {false, true}) {
        auto editor = std::make_shared<AddCalcNoteViewController>();
        editor->setIsEdit(edit);
        auto notes = std::make_shared<platform::NavigationController>(editor);
        show(notes);
        expectBarFits(notes->navigationBar(), edit ? "note editor, editing" : "note editor");
    }
}

// Eleven languages on two devices make 22 cases.
INSTANTIATE_TEST_SUITE_P(AllLanguages, BarTitleFit,
                         testing::Combine(testing::Values("en", "de", "es", "fr", "it", "ja", "ko",
                                                          "pt", "ru", "zh-Hans", "zh-Hant"),
                                          testing::Values(Idiom::Phone, Idiom::Tablet)),
                         [](const auto& info) {
                             // The hyphen goes because GoogleTest allows only letters, digits and
                             // underscores in these names: "zh-Hans" on a tablet becomes
                             // "zhHans_tablet".
                             QString name =
                                 QString::fromLatin1(std::get<0>(info.param)).remove(u'-') +
                                 (std::get<1>(info.param) == Idiom::Tablet ? "_tablet" : "_phone");
                             return name.toStdString();
                         });

} // namespace
