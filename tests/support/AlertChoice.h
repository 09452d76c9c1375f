#pragma once

#include "platform/ui/AlertController.h"

#include <gtest/gtest.h>

#include <memory>

// The alert the screen presents, if any.
inline std::shared_ptr<platform::AlertController>
presentedAlert(const std::shared_ptr<platform::ViewController>& screen) {
    return std::dynamic_pointer_cast<platform::AlertController>(screen->presentedViewController());
}

// Chooses the action with this title on the alert the screen presents, as a tap would.
inline void chooseAlertAction(const std::shared_ptr<platform::ViewController>& screen,
                              const QString& title) {
    const auto alert = presentedAlert(screen);
    ASSERT_TRUE(alert) << "no alert for " << title.toStdString();
    for (int i = 0; i < alert->actions().size(); ++i) {
        if (alert->actions()[i].title == title) {
            alert->chooseAction(i);
            return;
        }
    }
    FAIL() << "no action " << title.toStdString();
}
