#pragma once

#include "calculator/history/AddCalcNoteViewController.h"
#include "calculator/history/HistoryRecycleBinViewController.h"
#include "calculator/sound/QVSoundsViewController.h"
#include "calculator/themes/QVSkinTypesViewController.h"
#include "platform/foundation/Environment.h"
#include "platform/foundation/LocalizedTexts.h"
#include "platform/services/ConsentForm.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/NavigationController.h"
#include "shell/KelvorOxloLocalizeUtil.h"
#include "shell/QVSettingsViewController.h"
#include "shell/ShellScreenFixture.h"

#include <functional>
#include <memory>

// Screens shown one after another as the window's root, without banners, in a language the
// test chooses.
class LanguageScreenTest : public ShellScreenTest {
protected:
    void SetUp() override {
        ShellScreenTest::SetUp();
        config().setShouldShowBannerAdBlock([] { return false; });
    }
    void TearDown() override {
        window->setRootViewController(nullptr);
        ShellScreenTest::TearDown();
        KelvorOxloLocalizeUtil::resetLocalizeBundle();
    }

    static void useLanguage(const char* language) {
        platform::Environment::setPreferredLanguages({QString::fromLatin1(language)});
        KelvorOxloLocalizeUtil::resetLocalizeBundle();
    }
    void show(const std::shared_ptr<platform::ViewController>& screen) {
        window->setRootViewController(screen);
        advance(1);
    }

    // The settings screen, each screen it leads to and the note editor, one after another;
    // `look` is called with the name of each once it is shown.
    void visitSettingsScreens(const std::function<void(const char* screen)>& look) {
        auto navigation = std::make_shared<platform::NavigationController>(
            std::make_shared<QVSettingsViewController>());
        show(navigation);
        look("settings");
        const std::pair<const char*, std::shared_ptr<platform::ViewController>> pushed[] = {
            {"sounds", std::make_shared<QVSoundsViewController>()},
            {"skin picker", std::make_shared<QVSkinTypesViewController>()},
            {"recycle bin", std::make_shared<HistoryRecycleBinViewController>()}};
        for (const auto& [name, screen] : pushed) {
            navigation->pushViewController(screen, false);
            advance(1);
            look(name);
            navigation->popViewController(false);
        }
        show(std::make_shared<platform::NavigationController>(
            std::make_shared<AddCalcNoteViewController>()));
        look("note editor");
    }

    // The rating prompt, with its texts in the person's language, and then the consent form,
    // each presented over a plain screen; `look` is called with the name of each once it is
    // shown.
    void visitPrompts(const std::function<void(const char* screen)>& look) {
        auto root = std::make_shared<platform::ViewController>();
        show(root);
        platform::LocalizedTexts rating(QStringLiteral("Plaudo"));
        auto prompt = std::make_shared<platform::AlertController>(
            rating.text(QStringLiteral("PlaudoMessageTitle"), QString()),
            rating.text(QStringLiteral("PlaudoAppMessage"), QString()),
            platform::AlertController::Style::Alert);
        prompt->addAction({rating.text(QStringLiteral("PlaudoRateButton"), QString()),
                           platform::AlertAction::Style::Default, nullptr});
        prompt->addAction({rating.text(QStringLiteral("PlaudoRemindButton"), QString()),
                           platform::AlertAction::Style::Cancel, nullptr});
        root->present(prompt, false);
        advance(1);
        look("rating prompt");
        prompt->dismiss(false);
        advance(1);
        platform::ConsentForm::presentPrivacyOptionsForm(root, {});
        advance(1);
        look("consent form");
    }
};
