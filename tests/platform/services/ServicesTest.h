#pragma once

#include "platform/foundation/DataFolderFixture.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "support/AlertChoice.h"

#include <memory>

// A fresh data folder, a manual clock and a shown window with a plain root screen.
class ServicesTest : public DataFolderTest {
protected:
    void SetUp() override {
        DataFolderTest::SetUp();
        window = std::make_unique<platform::Window>();
        window->setRootViewController(root);
        window->makeKeyAndVisible();
    }
    void TearDown() override {
        window.reset();
        DataFolderTest::TearDown();
    }

    void advance(double seconds) { clock->advance(seconds); }
    std::shared_ptr<platform::AlertController> alert() const { return presentedAlert(root); }
    // Taps the alert's action with this title and lets the dismissal finish.
    void choose(const QString& title) {
        chooseAlertAction(root, title);
        advance(1);
    }
    // What the next launch reads: the preferences written to disk, read afresh.
    void relaunch() { platform::UserDefaults::resetStandard(); }

    std::shared_ptr<platform::ViewController> root = std::make_shared<platform::ViewController>();
    std::unique_ptr<platform::Window> window;
};
