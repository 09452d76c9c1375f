#pragma once

#include "platform/foundation/Environment.h"
#include "shell/KelvorOxloLocalizeUtil.h"
#include "shell/ShellScreenFixture.h"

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
};
