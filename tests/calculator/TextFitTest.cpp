#include "LanguageScreenFixture.h"
#include "calculator/history/AddCalcNoteViewController.h"
#include "calculator/history/HistoryRecycleBinViewController.h"
#include "calculator/sound/QVSoundsViewController.h"
#include "calculator/themes/QVSkinTypesViewController.h"
#include "platform/foundation/Environment.h"
#include "platform/foundation/LocalizedTexts.h"
#include "platform/services/ConsentForm.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableViewCell.h"
#include "shell/QVSettingsViewController.h"

namespace {

using Idiom = platform::Environment::DeviceIdiom;

// The two languages whose texts run longest (German and French), on a phone and a tablet.
struct FitCase {
    const char* language;
    Idiom idiom;
};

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
            if (!button->isVisible() || button->currentTitle().isEmpty())
                continue;
            EXPECT_LE(button->displayedTitleWidth(), button->width())
                << screen << ": " << button->currentTitle().toStdString();
        }
        for (platform::TableViewCell* row : window->findChildren<platform::TableViewCell*>()) {
            platform::Label* text = row->textLabel();
            if (!row->isVisible() || !text->isVisible() || text->text().isEmpty())
                continue;
            EXPECT_EQ(text->displayedText(), text->text()) << screen;
            EXPECT_LE(text->displayedTextWidth(), text->width())
                << screen << ": " << text->text().toStdString();
        }
    }
};

TEST_P(TextFit, ButtonsAndRowsHoldTheirTexts) {
    auto navigation = std::make_shared<platform::NavigationController>(
        std::make_shared<QVSettingsViewController>());
    show(navigation);
    expectEveryTextFits("settings");
    navigation->pushViewController(std::make_shared<QVSoundsViewController>(), false);
    advance(1);
    expectEveryTextFits("sounds");
    navigation->popViewController(false);
    navigation->pushViewController(std::make_shared<QVSkinTypesViewController>(), false);
    advance(1);
    expectEveryTextFits("skin picker");
    navigation->popViewController(false);
    navigation->pushViewController(std::make_shared<HistoryRecycleBinViewController>(), false);
    advance(1);
    expectEveryTextFits("recycle bin");

    show(std::make_shared<platform::NavigationController>(
        std::make_shared<AddCalcNoteViewController>()));
    expectEveryTextFits("note editor");

    // The rating prompt: rate, and the reminder as its cancel action.
    auto root = std::make_shared<platform::ViewController>();
    show(root);
    platform::LocalizedTexts rating(QStringLiteral("Plaudo"));
    auto prompt = std::make_shared<platform::AlertController>(
        QStringLiteral("Parlune"), QString(), platform::AlertController::Style::Alert);
    prompt->addAction({rating.text(QStringLiteral("PlaudoRateButton"), QString()),
                       platform::AlertAction::Style::Default, nullptr});
    prompt->addAction({rating.text(QStringLiteral("PlaudoRemindButton"), QString()),
                       platform::AlertAction::Style::Cancel, nullptr});
    root->present(prompt, false);
    advance(1);
    expectEveryTextFits("rating prompt");
    prompt->dismiss(false);
    advance(1);

    platform::ConsentForm::presentPrivacyOptionsForm(root, {});
    advance(1);
    expectEveryTextFits("consent form");
}

INSTANTIATE_TEST_SUITE_P(LongestLanguages, TextFit,
                         testing::Values(FitCase{"de", Idiom::Phone}, FitCase{"de", Idiom::Tablet},
                                         FitCase{"fr", Idiom::Phone}, FitCase{"fr", Idiom::Tablet}),
                         [](const testing::TestParamInfo<FitCase>& info) {
                             return std::string(info.param.language) +
                                    (info.param.idiom == Idiom::Tablet ? "_tablet" : "_phone");
                         });

} // namespace
