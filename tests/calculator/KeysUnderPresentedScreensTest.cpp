#include "KeyboardScreenFixture.h"
#include "platform/services/ConsentForm.h"
#include "platform/services/ConsentInformation.h"
#include "platform/services/SimulatedFullScreenAd.h"
#include "platform/services/TrackingAuthorization.h"
#include "platform/ui/ActivityViewController.h"
#include "shell/Plaudo.h"
#include "support/OpenedUrls.h"
#include "support/WindowKeyboard.h"

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>

using platform::AlertAction;
using platform::AlertController;

namespace {

class KeysUnderPresentedScreens;

// Something modal shown over the calculator, and what Enter and Escape typed under it choose.
struct ModalCase {
    const char* name;
    // Presents it; the test's `outcome` then tells what was chosen.
    std::function<void(KeysUnderPresentedScreens&)> present;
    QString afterEnter;
    QString afterEscape;
};

void PrintTo(const ModalCase& modal, std::ostream* out) {
    *out << modal.name;
}

class KeysUnderPresentedScreens : public KeyboardScreenTest {
protected:
    void SetUp() override {
        KeyboardScreenTest::SetUp();
        showCalculator(false);
        platform::ConsentInformation::shared().reset();
    }
    void TearDown() override {
        ad.reset();
        platform::TrackingAuthorization::reset();
        platform::ConsentInformation::shared().reset();
        KeyboardScreenTest::TearDown();
    }

public:
    using KeyboardScreenTest::clock;
    using KeyboardScreenTest::screen;

    // An alert or action sheet whose actions note their titles as the outcome.
    std::shared_ptr<AlertController>
    alertWith(AlertController::Style style,
              const QList<std::pair<QString, AlertAction::Style>>& actions) {
        auto alert = std::make_shared<AlertController>(QStringLiteral("Title"),
                                                       QStringLiteral("Message"), style);
        for (const auto& [title, actionStyle] : actions)
            alert->addAction({title, actionStyle,
                              [this](const AlertAction& chosen) { choices.append(chosen.title); }});
        outcome = [this] { return choices.join(u','); };
        return alert;
    }

    // A full-screen ad of the kind, loaded and shown; its closing is the outcome.
    void presentAd(platform::AdNetwork network, platform::AdKind kind) {
        ad = std::make_shared<platform::SimulatedFullScreenAd>(network, kind,
                                                               QStringLiteral("test-unit"));
        ad->setDelegate({.didDismiss = [this] { choices.append(QStringLiteral("closed")); }});
        ad->load();
        clock->advance(5);
        ASSERT_TRUE(ad->present(screen));
        outcome = [this] { return choices.join(u','); };
    }

    std::function<QString()> outcome;
    QStringList choices;
    std::shared_ptr<platform::SimulatedFullScreenAd> ad;
    OpenedUrls opened;
};

class EachModal : public KeysUnderPresentedScreens,
                  public ::testing::WithParamInterface<ModalCase> {
protected:
    // The modal thing of the case, up and settled, with nothing chosen yet.
    void presentIt() {
        choices.clear();
        GetParam().present(*this);
        clock->advance(1);
        ASSERT_NE(screen->presentedViewController(), nullptr) << "it is up";
    }
};

// "7*8" and then Enter or Escape typed into the window while the modal thing is up: the line
// and the history stay as they were, the key chooses for the modal thing, and once it is gone
// the keyboard works the calculator again.
TEST_P(EachModal, TakesTheKeysTypedWhileItIsUp) {
    const ModalCase& modal = GetParam();
    for (const bool enter : {true, false}) {
        SCOPED_TRACE(enter ? "Enter" : "Escape");
        ASSERT_NO_FATAL_FAILURE(presentIt());
        typeIntoWindow(window.get(), enter ? QStringLiteral("7*8\n") : QStringLiteral("7*8\x1b"));
        clock->advance(1);
        EXPECT_EQ(line(), "");
        EXPECT_EQ(stored(), QStringList{});
        EXPECT_EQ(screen->presentedViewController(), nullptr) << "the key closed it";
        EXPECT_EQ(outcome(), enter ? modal.afterEnter : modal.afterEscape);
    }
    typeIntoWindow(window.get(), QStringLiteral("1+2\n"));
    EXPECT_EQ(stored(), QStringList{"1+2=3"}) << "the keyboard is the calculator's again";
}

// A key typed right after the one that closes the modal thing, while it is still fading away,
// is the calculator's: the screen going away takes no more keys.
TEST_P(EachModal, TheKeyAfterTheClosingOneIsTheCalculators) {
    const ModalCase& modal = GetParam();
    QString typed;
    for (const bool enter : {true, false}) {
        SCOPED_TRACE(enter ? "Enter" : "Escape");
        ASSERT_NO_FATAL_FAILURE(presentIt());
        typeIntoWindow(window.get(),
                       (enter ? QStringLiteral("\n") : QStringLiteral("\x1b")) + u'7');
        typed += u'7';
        EXPECT_EQ(line(), typed);
        clock->advance(1);
        EXPECT_EQ(screen->presentedViewController(), nullptr);
        // What was chosen; a text field's case typed nothing into the field here.
        const QString chosen = enter ? modal.afterEnter : modal.afterEscape;
        EXPECT_EQ(outcome().section(u' ', 0, 0), chosen.section(u' ', 0, 0));
    }
}

using Fixture = KeysUnderPresentedScreens;

INSTANTIATE_TEST_SUITE_P(
    Modals, EachModal,
    ::testing::Values(
        ModalCase{"Alert",
                  [](Fixture& test) {
                      test.screen->present(test.alertWith(AlertController::Style::Alert,
                                                          {{"Cancel", AlertAction::Style::Cancel},
                                                           {"OK", AlertAction::Style::Default}}),
                                           true);
                  },
                  "OK", "Cancel"},
        ModalCase{"ActionSheet",
                  [](Fixture& test) {
                      test.screen->present(test.alertWith(AlertController::Style::ActionSheet,
                                                          {{"First", AlertAction::Style::Default},
                                                           {"Second", AlertAction::Style::Default},
                                                           {"Cancel", AlertAction::Style::Cancel}}),
                                           true);
                  },
                  "First", "Cancel"},
        ModalCase{"AlertWithTextField",
                  [](Fixture& test) {
                      auto alert = std::make_shared<AlertController>(
                          QStringLiteral("Note"), QString(), AlertController::Style::Alert);
                      alert->addTextField();
                      const std::weak_ptr<AlertController> weak = alert;
                      for (const auto& [title, style] :
                           {std::pair{"Cancel", AlertAction::Style::Cancel},
                            std::pair{"OK", AlertAction::Style::Default}})
                          alert->addAction(
                              {title, style, [&test, weak](const AlertAction& chosen) {
                                   const auto shown = weak.lock();
                                   test.choices.append(
                                       chosen.title + u' ' +
                                       (shown ? shown->textFields().value(0)->text() : QString()));
                               }});
                      test.outcome = [&test] { return test.choices.join(u','); };
                      test.screen->present(alert, true);
                  },
                  // What is typed goes into the field.
                  "OK 7*8", "Cancel 7*8"},
        ModalCase{"ConsentForm",
                  [](Fixture& test) {
                      platform::ConsentInformation::shared().reset();
                      platform::ConsentForm::presentPrivacyOptionsForm(test.screen, {});
                      test.outcome = [] {
                          auto& consent = platform::ConsentInformation::shared();
                          if (consent.consentStatus() !=
                              platform::ConsentInformation::ConsentStatus::Obtained)
                              return QStringLiteral("no answer");
                          return consent.canRequestAds() ? QStringLiteral("accepted")
                                                         : QStringLiteral("declined");
                      };
                  },
                  "accepted", "declined"},
        ModalCase{"TrackingPrompt",
                  [](Fixture& test) {
                      platform::TrackingAuthorization::reset();
                      platform::TrackingAuthorization::requestTrackingAuthorization(
                          [&test](platform::TrackingAuthorization::Status status) {
                              test.choices.append(QString::number(int(status)));
                          });
                      test.outcome = [&test] { return test.choices.join(u','); };
                  },
                  QString::number(int(platform::TrackingAuthorization::Status::Authorized)),
                  QString::number(int(platform::TrackingAuthorization::Status::Denied))},
        ModalCase{"RatingPrompt",
                  [](Fixture& test) {
                      Plaudo& plaudo = Plaudo::sharedInstance();
                      plaudo.setRatedThisVersion(false);
                      plaudo.setDeclinedThisVersion(false);
                      plaudo.promptForRating();
                      test.outcome = [&plaudo] {
                          return plaudo.ratedThisVersion()      ? QStringLiteral("rated")
                                 : plaudo.declinedThisVersion() ? QStringLiteral("declined")
                                                                : QStringLiteral("no answer");
                      };
                  },
                  "rated", "declined"},
        ModalCase{"ShareSheet",
                  [](Fixture& test) {
                      auto sheet = std::make_shared<platform::ActivityViewController>(QVariantList{
                          QStringLiteral("Parlune"), QUrl(QStringLiteral("https://example.com"))});
                      sheet->setCompletionWithItemsHandler(
                          [&test](std::optional<platform::ActivityType> type, bool) {
                              test.choices.append(type == platform::ActivityType::Mail
                                                      ? QStringLiteral("mail")
                                                  : type ? QStringLiteral("other")
                                                         : QStringLiteral("cancelled"));
                          });
                      test.outcome = [&test] { return test.choices.join(u','); };
                      test.screen->present(sheet, true);
                  },
                  "mail", "cancelled"},
        ModalCase{"FullScreenAd",
                  [](Fixture& test) {
                      test.presentAd(platform::AdNetwork::Admob, platform::AdKind::Interstitial);
                  },
                  // The close button has the focus.
                  "closed", "closed"},
        ModalCase{"AppOpenAd",
                  [](Fixture& test) {
                      test.presentAd(platform::AdNetwork::Bytedance, platform::AdKind::AppOpen);
                  },
                  "closed", "closed"}),
    [](const auto& info) { return std::string(info.param.name); });

// While an alert or action sheet is up it is a dialog to a screen reader and holds the focus,
// on its preferred button, and Tab keeps the focus among its buttons; once it is gone the focus
// is back where it was.
TEST_F(KeysUnderPresentedScreens, AnAlertIsADialogWithTheFocusWhileItIsUp) {
    for (const auto style : {AlertController::Style::Alert, AlertController::Style::ActionSheet}) {
        SCOPED_TRACE(int(style));
        QWidget* before = QApplication::focusWidget();
        ASSERT_NE(before, nullptr);
        ASSERT_TRUE(screen->view() == before || screen->view()->isAncestorOf(before));
        auto alert = alertWith(style, {{"Cancel", AlertAction::Style::Cancel},
                                       {"Delete", AlertAction::Style::Destructive},
                                       {"Keep", AlertAction::Style::Default}});
        screen->present(alert, true);
        EXPECT_EQ(QApplication::focusWidget(), alert->buttonForAction(1)) << "at once";
        clock->advance(1);

        QAccessibleInterface* dialog = QAccessible::queryAccessibleInterface(alert->view());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->role(), style == AlertController::Style::Alert ? QAccessible::AlertMessage
                                                                         : QAccessible::Dialog);
        EXPECT_EQ(dialog->text(QAccessible::Name), "Title");
        EXPECT_EQ(dialog->text(QAccessible::Description), "Message");

        for (int i = 0; i < 4; ++i) {
            typeIntoWindow(window.get(), QStringLiteral("\t"));
            EXPECT_TRUE(alert->view()->isAncestorOf(QApplication::focusWidget())) << i;
        }
        // On to another button: Enter presses the focused one.
        for (int i = 0; i < 3 && QApplication::focusWidget() != alert->buttonForAction(2); ++i)
            typeIntoWindow(window.get(), QStringLiteral("\t"));
        typeIntoWindow(window.get(), QStringLiteral("\n"));
        clock->advance(1);
        EXPECT_EQ(choices, QStringList{"Keep"});
        choices.clear();
        EXPECT_EQ(QApplication::focusWidget(), before) << "the focus is back";
    }
}

// An alert over an action sheet: only the alert takes the keys; once it is gone the sheet does.
TEST_F(KeysUnderPresentedScreens, OnlyTheTopOfStackedModalsTakesTheKeys) {
    auto sheet =
        alertWith(AlertController::Style::ActionSheet,
                  {{"First", AlertAction::Style::Default}, {"Cancel", AlertAction::Style::Cancel}});
    screen->present(sheet, true);
    clock->advance(1);
    QWidget* onSheet = QApplication::focusWidget();
    auto alert = alertWith(AlertController::Style::Alert, {{"OK", AlertAction::Style::Cancel}});
    screen->present(alert, true);
    clock->advance(1);
    ASSERT_EQ(sheet->presentedViewController(), alert);

    typeIntoWindow(window.get(), QStringLiteral("7\x1b"));
    clock->advance(1);
    EXPECT_EQ(choices, QStringList{"OK"});
    EXPECT_EQ(screen->presentedViewController(), sheet) << "the sheet is still up";
    EXPECT_EQ(QApplication::focusWidget(), onSheet);

    typeIntoWindow(window.get(), QStringLiteral("8\n"));
    clock->advance(1);
    EXPECT_EQ(choices, (QStringList{"OK", "First"}));
    EXPECT_EQ(screen->presentedViewController(), nullptr);
    EXPECT_EQ(line(), "");
}

} // namespace
