#pragma once

#include "CalculatorScreenFixture.h"
#include "calculator/OXLOHomeViewController.h"
#include "calculator/history/ComputeHistory.h"
#include "calculator/themes/QVSkinUtil.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "support/Taps.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>

// A text on screen for a localisation key; other texts stand as they are.
inline QString homeScreenText(const QString& key) {
    return KelvorOxloLocalizeUtil::localizedStringForKey(key, key);
}

// The program's screens as a person meets them: the home container as the window's root, keys
// and controls clicked through the window, each click followed by the time its effects take.
class HomeScreenTest : public CalculatorScreenTest {
protected:
    void SetUp() override {
        CalculatorScreenTest::SetUp();
        KelvorQVSettingsAppConfig::shareInstance().setShouldShowBannerAdBlock([] { return false; });
    }
    void TearDown() override {
        home.reset();
        CalculatorScreenTest::TearDown();
        KelvorQVSettingsAppConfig::shareInstance().setShouldShowBannerAdBlock({});
    }

    void showHome(qint64 skin = 2) {
        QVSkinUtil::selectSkinType(skin);
        window->setRootViewController(home);
        clock->advance(1);
    }
    // Clicks on the controls of these names (or localisation keys) on the top screen, one
    // after the other, each followed by the time its effects take.
    void tap(const QStringList& names) {
        for (const QString& name : names) {
            SCOPED_TRACE(name.toStdString());
            if (!tapNamed(*window, homeScreenText(name)))
                return;
            clock->advance(1);
        }
    }
    void click(QWidget* control) {
        ASSERT_NE(control, nullptr);
        platform::SyntheticTouch::tap(control);
        clock->advance(1);
    }
    // Clicks the calculator keys, by their accessible names ("1", "Plus", "Equals").
    void press(const QString& keys) {
        QWidget* screen = home->childVC()->view();
        for (const QString& key : keys.split(u' ', Qt::SkipEmptyParts)) {
            QWidget* button = controlNamed(screen, key);
            ASSERT_NE(button, nullptr) << key.toStdString();
            platform::SyntheticTouch::tap(button);
        }
        clock->advance(1);
    }
    // Types into the text field of the top screen, as the keyboard does into the field that
    // has the focus.
    void type(const QString& text) const {
        QWidget* field = top()->view()->findChild<QPlainTextEdit*>();
        if (!field)
            field = top()->view()->findChild<QLineEdit*>();
        ASSERT_NE(field, nullptr) << "no text field";
        for (const QChar character : text)
            for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
                QKeyEvent event(type, character.toUpper().unicode(), Qt::NoModifier,
                                QString(character));
                QApplication::sendEvent(field, &event);
            }
    }
    static QStringList stored(const char* clause, const QVariantList& values) {
        QStringList found;
        for (const ComputeHistory& record :
             ComputeHistory::findRecordsWithClause(QString::fromLatin1(clause), values))
            found.append(record.caculationFormula());
        return found;
    }

    std::shared_ptr<platform::ViewController> top() const { return topScreen(*window); }
    // The screen on top, or the top screen of the navigation on top.
    template <class Screen> std::shared_ptr<Screen> shown() const {
        const auto screen = top();
        if (const auto navigation =
                std::dynamic_pointer_cast<platform::NavigationController>(screen))
            return std::dynamic_pointer_cast<Screen>(navigation->topViewController());
        return std::dynamic_pointer_cast<Screen>(screen);
    }
    platform::NavigationBar* bar() const {
        const auto navigation = std::dynamic_pointer_cast<platform::NavigationController>(top());
        return navigation ? navigation->navigationBar() : nullptr;
    }

    platform::Application application;
    std::shared_ptr<OXLOHomeViewController> home = std::make_shared<OXLOHomeViewController>();
};
