#include "LanguageScreenFixture.h"
#include "platform/foundation/Environment.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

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
    const auto look = [this](const char* screen) { expectEveryTextFits(screen); };
    visitSettingsScreens(look);
    visitPrompts(look);
}

INSTANTIATE_TEST_SUITE_P(LongestLanguages, TextFit,
                         testing::Values(FitCase{"de", Idiom::Phone}, FitCase{"de", Idiom::Tablet},
                                         FitCase{"fr", Idiom::Phone}, FitCase{"fr", Idiom::Tablet}),
                         [](const testing::TestParamInfo<FitCase>& info) {
                             return std::string(info.param.language) +
                                    (info.param.idiom == Idiom::Tablet ? "_tablet" : "_phone");
                         });

} // namespace
