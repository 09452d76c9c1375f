#include "KeyboardScreenFixture.h"
#include "calculator/OXLOClassicCalcViewController.h"
#include "calculator/history/HistorysByClearTimeViewController.h"
#include "platform/foundation/Environment.h"
#include "platform/services/ConsentForm.h"
#include "platform/services/ConsentInformation.h"
#include "platform/services/SimulatedFullScreenAd.h"
#include "platform/services/StoreUpdateChecker.h"
#include "platform/services/TrackingAuthorization.h"
#include "platform/ui/ActivityViewController.h"
#include "platform/ui/PresentationContainer.h"
#include "shell/Plaudo.h"
#include "support/AlertChoice.h"
#include "support/LocalHttpServer.h"
#include "support/OpenedUrls.h"
#include "support/WindowKeyboard.h"

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>

using platform::AlertAction;
using platform::AlertController;

namespace {

class KeysUnderPresentedScreens;

// Something presented over the calculator, and what keys typed at it choose.
struct ModalCase {
    const char* name;
    // Presents it; the test's `outcome` then tells what was chosen, empty while nothing is.
    std::function<void(KeysUnderPresentedScreens&)> present;
    // What a screen reader reads on the keyboard focus as it comes up; empty: the alert itself,
    // by its own title.
    QString reads;
    // What Enter chooses before the focus was moved; empty: nothing, and it stays up.
    QString afterEnter;
    // What Tab and then Enter choose.
    QString afterTabEnter;
    // What Escape chooses; empty: nothing, and it stays up.
    QString afterEscape;
};

void PrintTo(const ModalCase& modal, std::ostream* out) {
    *out << modal.name;
}

// The colour-skin calculator as the window's root, in German.
class KeysUnderPresentedScreens : public KeyboardScreenTest {
protected:
    void SetUp() override {
        KeyboardScreenTest::SetUp();
        setLanguage(QStringLiteral("de"));
        KelvorOxloLocalizeUtil::resetLocalizeBundle();
        showCalculator(false);
        platform::ConsentInformation::shared().reset();
    }
    void TearDown() override {
        ad.reset();
        platform::TrackingAuthorization::reset();
        platform::ConsentInformation::shared().reset();
        KeyboardScreenTest::TearDown();
        KelvorOxloLocalizeUtil::resetLocalizeBundle();
    }

public:
    using KeyboardScreenTest::clock;
    using KeyboardScreenTest::screen;

    bool isUp() const { return screen->presentedViewController() != nullptr; }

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

    // The store's update alert for version 1.1.0, a day in the store, that may be skipped.
    void presentUpdateAlert() {
        platform::Environment::setSystemVersion(QStringLiteral("12"));
        const QDateTime released = platform::Scheduler::shared().now().addDays(-1);
        store.setJsonReply(R"({"resultCount":1,"results":[{"bundleId":"app.parlune.calculator",)"
                           R"("trackId":6450000001,"version":"1.1.0","minimumOsVersion":"11.0",)"
                           R"("currentVersionReleaseDate":")" +
                           released.toString(Qt::ISODate).toLatin1() + R"("}]})");
        updates.setStore(store.origin(), QStringLiteral("itunes.apple.com"), 6450000001);
        updates.setAlertType(platform::StoreUpdateChecker::AlertType::Skip);
        updates.setPresenterProvider([this] { return screen; });
        updates.checkVersion();
        ASSERT_TRUE(LocalHttpServer::waitFor([this] { return isUp(); }, clock.get()));
        outcome = [this] {
            if (!updates.skippedVersion().isEmpty())
                return QStringLiteral("skipped ") + updates.skippedVersion();
            if (!opened.urls.isEmpty())
                return QStringLiteral("store");
            return isUp() ? QString() : QStringLiteral("later");
        };
    }

    std::function<QString()> outcome;
    QStringList choices;
    std::shared_ptr<platform::SimulatedFullScreenAd> ad;
    OpenedUrls opened;
    LocalHttpServer store;
    platform::StoreUpdateChecker updates;
};

class EachModal : public KeysUnderPresentedScreens,
                  public ::testing::WithParamInterface<ModalCase> {
protected:
    // The presented thing of the case, up and settled, with nothing chosen yet.
    void presentIt() {
        comeUp();
        clock->advance(1);
    }
    // The presented thing of the case, just come up.
    void comeUp() {
        choices.clear();
        GetParam().present(*this);
        ASSERT_TRUE(isUp()) << "it is up";
        ASSERT_EQ(outcome(), "") << "nothing chosen yet";
    }
    // Takes away what a key left up, as its presenter would.
    void takeAway() {
        if (isUp())
            screen->dismiss(false);
        clock->advance(1);
    }
};

// As it comes up the keyboard focus is on its preferred control, or, where the answer matters,
// on the question itself, read by its title; Enter chooses only where a control has the focus,
// and Tab then Enter chooses the control moved to. No key typed meanwhile reaches the
// calculator.
TEST_P(EachModal, TheFocusAsItComesUpAndWhatEnterChoosesBeforeAndAfterTab) {
    const ModalCase& modal = GetParam();
    ASSERT_NO_FATAL_FAILURE(presentIt());
    QAccessibleInterface* focus =
        QAccessible::queryAccessibleInterface(QApplication::focusWidget());
    ASSERT_NE(focus, nullptr);
    if (modal.reads.isEmpty()) {
        EXPECT_EQ(focus->role(), QAccessible::AlertMessage);
        EXPECT_EQ(focus->text(QAccessible::Name), presentedAlert(screen)->alertTitle());
    } else {
        EXPECT_EQ(focus->text(QAccessible::Name), modal.reads);
    }

    typeIntoWindow(window.get(), QStringLiteral("7*8\n"));
    clock->advance(1);
    EXPECT_EQ(outcome(), modal.afterEnter);
    EXPECT_EQ(isUp(), modal.afterEnter.isEmpty());
    EXPECT_EQ(line(), "");
    EXPECT_EQ(stored(), QStringList{});
    takeAway();

    ASSERT_NO_FATAL_FAILURE(presentIt());
    typeIntoWindow(window.get(), QStringLiteral("\t\n"));
    clock->advance(1);
    EXPECT_EQ(outcome(), modal.afterTabEnter);
    EXPECT_FALSE(isUp());
    typeIntoWindow(window.get(), QStringLiteral("1+2\n"));
    EXPECT_EQ(stored(), QStringList{"1+2=3"}) << "the keyboard is the calculator's again";
}

// Escape typed while it is up chooses its way out; the typed keys do not reach the calculator,
// and once it is gone the keyboard works the calculator again.
TEST_P(EachModal, EscapeChoosesItsWayOut) {
    const ModalCase& modal = GetParam();
    ASSERT_NO_FATAL_FAILURE(presentIt());
    typeIntoWindow(window.get(), QStringLiteral("7*8\x1b"));
    clock->advance(1);
    EXPECT_EQ(line(), "");
    EXPECT_EQ(outcome(), modal.afterEscape);
    EXPECT_EQ(isUp(), modal.afterEscape.isEmpty());
    takeAway();
    typeIntoWindow(window.get(), QStringLiteral("1+2\n"));
    EXPECT_EQ(stored(), QStringList{"1+2=3"});
}

// Enter, Space and Escape typed as it comes up, and up to its first half second, were meant
// for the screen under it, or came before the person could read it: they choose nothing and
// reach nothing. From then on the keys work.
TEST_P(EachModal, AKeyTypedAsItComesUpAnswersNothing) {
    ASSERT_NO_FATAL_FAILURE(comeUp());
    const double settling = platform::PresentationContainer::kSettlingSeconds;
    double elapsed = 0;
    for (const auto& [at, key] : {std::pair{0.0, QStringLiteral("\n")},
                                  {0.0, QStringLiteral(" ")},
                                  {0.2, QStringLiteral("\x1b")},
                                  {settling - 0.01, QStringLiteral("\n")}}) {
        clock->advance(at - elapsed);
        elapsed = at;
        typeIntoWindow(window.get(), key);
    }
    EXPECT_EQ(outcome(), "");
    EXPECT_TRUE(isUp());
    EXPECT_EQ(line(), "");
    EXPECT_EQ(stored(), QStringList{});

    clock->advance(settling - elapsed);
    typeIntoWindow(window.get(), QStringLiteral("\t\n"));
    clock->advance(1);
    // A text field took the Space as a letter.
    EXPECT_EQ(outcome().section(u' ', 0, 0), GetParam().afterTabEnter.section(u' ', 0, 0))
        << "settled, it takes its keys";
}

// A key typed right after the one that closes it, while it is still fading away, is the
// calculator's: the screen going away takes no more keys.
TEST_P(EachModal, TheKeyAfterTheClosingOneIsTheCalculators) {
    const ModalCase& modal = GetParam();
    QString typed;
    for (const QString& closing : {QStringLiteral("\t\n"), QStringLiteral("\x1b")}) {
        if (closing == u"\x1b" && modal.afterEscape.isEmpty())
            continue;
        SCOPED_TRACE(closing.toStdString());
        ASSERT_NO_FATAL_FAILURE(presentIt());
        typeIntoWindow(window.get(), closing + u'7');
        typed += u'7';
        EXPECT_EQ(line(), typed);
        clock->advance(1);
        EXPECT_FALSE(isUp());
        EXPECT_NE(outcome(), "");
    }
}

using Fixture = KeysUnderPresentedScreens;

const QString kAuthorized =
    QString::number(int(platform::TrackingAuthorization::Status::Authorized));
const QString kDenied = QString::number(int(platform::TrackingAuthorization::Status::Denied));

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
                  "OK", "OK", "Cancel", "Cancel"},
        ModalCase{"ActionSheet",
                  [](Fixture& test) {
                      test.screen->present(test.alertWith(AlertController::Style::ActionSheet,
                                                          {{"First", AlertAction::Style::Default},
                                                           {"Second", AlertAction::Style::Default},
                                                           {"Cancel", AlertAction::Style::Cancel}}),
                                           true);
                  },
                  "First", "First", "Second", "Cancel"},
        ModalCase{"AlertWithTextField",
                  [](Fixture& test) {
                      auto alert = std::make_shared<AlertController>(
                          QStringLiteral("Note"), QString(), AlertController::Style::Alert);
                      alert->addTextField([](QLineEdit* field) {
                          field->setAccessibleName(QStringLiteral("Note text"));
                      });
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
                  "Note text", "OK 7*8", "Cancel ", "Cancel 7*8"},
        // A destructive action is never what a key chooses unasked: the cancel action is.
        ModalCase{"RecycleBinDeleteAlert",
                  [](Fixture& test) {
                      test.screen->present(
                          HistorysByClearTimeViewController::deleteConfirmationAlert(
                              QStringLiteral("2024-05-01 10:00:00"),
                              [&test] { test.choices.append(QStringLiteral("deleted")); }),
                          true);
                      test.outcome = [&test] {
                          return !test.choices.isEmpty() ? test.choices.join(u',')
                                 : test.isUp()           ? QString()
                                                         : QStringLiteral("kept");
                      };
                  },
                  "Abbrechen", "kept", "deleted", "kept"},
        ModalCase{"ConsentForm",
                  [](Fixture& test) {
                      platform::ConsentInformation::shared().reset();
                      platform::ConsentForm::presentPrivacyOptionsForm(test.screen, {});
                      test.outcome = [] {
                          auto& consent = platform::ConsentInformation::shared();
                          if (consent.consentStatus() !=
                              platform::ConsentInformation::ConsentStatus::Obtained)
                              return QString();
                          return consent.canRequestAds() ? QStringLiteral("accepted")
                                                         : QStringLiteral("declined");
                      };
                  },
                  "Ihre Privatsphäre", "", "declined", "declined"},
        ModalCase{"TrackingPrompt",
                  [](Fixture& test) {
                      platform::TrackingAuthorization::reset();
                      platform::TrackingAuthorization::requestTrackingAuthorization(
                          [&test](platform::TrackingAuthorization::Status status) {
                              test.choices.append(QString::number(int(status)));
                          });
                      test.outcome = [&test] { return test.choices.join(u','); };
                  },
                  "Darf „Parlune“ Ihre Aktivitäten in Apps und auf Websites anderer "
                  "Unternehmen verfolgen?",
                  // Tab goes in reading order: "Allow" stands above "Ask App Not to Track".
                  "", kAuthorized, kDenied},
        ModalCase{"RatingPrompt",
                  [](Fixture& test) {
                      // A new one: a prompt taken away unanswered stays on the old one's mind.
                      Plaudo& plaudo = Plaudo::sharedInstance() = Plaudo();
                      plaudo.setRatedThisVersion(false);
                      plaudo.setDeclinedThisVersion(false);
                      plaudo.promptForRating();
                      test.outcome = [&plaudo] {
                          return plaudo.ratedThisVersion()      ? QStringLiteral("rated")
                                 : plaudo.declinedThisVersion() ? QStringLiteral("declined")
                                                                : QString();
                      };
                  },
                  "", "", "rated", "declined"},
        ModalCase{"UpdateAlert", [](Fixture& test) { test.presentUpdateAlert(); },
                  // No cancel action: Escape leaves it up.
                  "", "", "skipped 1.1.0", ""},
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
                  "Mail", "mail", "other", "cancelled"},
        ModalCase{"FullScreenAd",
                  [](Fixture& test) {
                      test.presentAd(platform::AdNetwork::Admob, platform::AdKind::Interstitial);
                  },
                  // The close button has the focus.
                  "Schließen", "closed", "closed", "closed"},
        ModalCase{"AppOpenAd",
                  [](Fixture& test) {
                      test.presentAd(platform::AdNetwork::Bytedance, platform::AdKind::AppOpen);
                  },
                  "Schließen", "closed", "closed", "closed"}),
    [](const auto& info) { return std::string(info.param.name); });

// While an alert or action sheet is up it is a dialog to a screen reader and holds the focus,
// on its cancel button where an action is destructive, and Tab keeps the focus among its
// buttons; once it is gone the focus is back where it was.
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
        EXPECT_EQ(QApplication::focusWidget(), alert->buttonForAction(0)) << "at once";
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

// Once a presented screen is gone the focus is back where it was, also where its answer rebuilt
// the list that held it, or, where nothing had it, on the calculator's typed line, where Enter
// is "=": never on a view a screen reader has no name for.
TEST_F(KeysUnderPresentedScreens, TheFocusGoesBackWhereItWasOrToTheTypedLine) {
    const auto focusReads = [] {
        QAccessibleInterface* focus =
            QAccessible::queryAccessibleInterface(QApplication::focusWidget());
        return focus ? focus->text(QAccessible::Name) : QString();
    };
    for (const bool focusedBefore : {true, false}) {
        SCOPED_TRACE(focusedBefore ? "the typed line had the focus" : "nothing had the focus");
        typeIntoWindow(window.get(), QStringLiteral("\x1b"
                                                    "7+"));
        if (!focusedBefore)
            QApplication::focusWidget()->clearFocus();
        platform::ConsentForm::presentPrivacyOptionsForm(screen, {});
        clock->advance(1);
        typeIntoWindow(window.get(), QStringLiteral("\x1b"));
        clock->advance(1);
        EXPECT_EQ(focusReads(), "Eingabe");
        typeIntoWindow(window.get(), QStringLiteral("7\n"));
        EXPECT_EQ(line(), "7+7=");
        platform::ConsentInformation::shared().reset();
    }

    // The themed screen's note button of a row, pressed from the keyboard: the note's answer
    // lays the list out anew, and the focus is on the row's note button again.
    showCalculator(true);
    typeIntoWindow(window.get(), QStringLiteral("1+2\n"));
    clock->advance(1);
    // The rows are reached once the keypad has slid away from them.
    std::dynamic_pointer_cast<OXLOClassicCalcViewController>(screen)->historyButton()->click();
    clock->advance(1);
    const auto onNoteButton = [] {
        const QWidget* focused = QApplication::focusWidget();
        return focused && focused->objectName() == "editNoteButton";
    };
    for (int i = 0; i < 40 && !onNoteButton(); ++i)
        typeIntoWindow(window.get(), QStringLiteral("\t"));
    ASSERT_TRUE(onNoteButton());
    typeIntoWindow(window.get(), QStringLiteral(" "));
    clock->advance(1);
    ASSERT_NE(presentedAlert(screen), nullptr);
    typeIntoWindow(window.get(), QStringLiteral("ab\n"));
    clock->advance(1);
    ASSERT_EQ(presentedAlert(screen), nullptr);
    EXPECT_TRUE(onNoteButton());
    EXPECT_EQ(ComputeHistory::findRecordsWithClause(ComputeHistory::kOldestFirstClause, {0})
                  .constLast()
                  .noteStr(),
              "ab");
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
