/*
 * Presents alerts, action sheets and progress overlays in a real window and checks layout, the
 * moment handlers run and the moment widgets disappear. The fixture tests put a root controller or
 * an overlay into the shared window, trigger a choice or a delayed hide, and step time forward
 * with advance() before reading the result. Handlers write into local variables captured by
 * reference, so those locals have to outlive the controller that calls them. The tablet test
 * stands outside the fixture: it sets the device idiom and the clock itself and puts both back at
 * the end.
 */
#include "UiTest.h"

#include "platform/foundation/Environment.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Label.h"
#include "platform/ui/ProgressHUD.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>

using platform::AlertAction;
using platform::AlertController;
using platform::ProgressHUD;
using platform::ViewController;

namespace {

using Alerts = UiTest;
using Overlays = UiTest;

} // namespace

TEST_F(Alerts, ChoosingAnActionDismissesThenRunsItsHandlerOnce) {
    auto root = std::make_shared<ViewController>();
    window->setRootViewController(root);
    QStringList ran;
    auto alert = std::make_shared<AlertController>("", "Turn on wireless data in settings",
                                                   AlertController::Style::Alert);
    alert->addAction({"Set up", AlertAction::Style::Default,
                      [&](const AlertAction& a) { ran.append(a.title); }});
    alert->addAction(
        {"cancel", AlertAction::Style::Cancel, [&](const AlertAction& a) { ran.append(a.title); }});
    // An animated presentation needs a full transition before the visibility and the width of the
    // box are read.
    root->present(alert, true);
    advance(ViewController::kTransitionDuration);
    ASSERT_TRUE(alert->box()->isVisible());
    EXPECT_EQ(alert->box()->width(), AlertController::kAlertWidth);

    // Both clicks arrive before time moves on. The first starts the dismissal and the second has
    // to be ignored, so ran is still empty here and later holds one entry, "Set up", instead of
    // two.
    alert->buttonForAction(0)->click();
    alert->buttonForAction(1)->click();
    EXPECT_TRUE(ran.isEmpty()) << "the handler runs once the alert is gone";
    advance(ViewController::kTransitionDuration);
    EXPECT_EQ(ran, QStringList({"Set up"}));
    EXPECT_EQ(root->presentedViewController(), nullptr);
    // Two actions stand side by side, the cancel one on the left.
    EXPECT_LT(alert->buttonForAction(1)->x(), alert->buttonForAction(0)->x());
}

TEST_F(Alerts, TextFieldsAreConfiguredAndReadByTheHandler) {
    auto root = std::make_shared<ViewController>();
    window->setRootViewController(root);
    auto alert =
        std::make_shared<AlertController>("Take notes", "12+3=15", AlertController::Style::Alert);
    // The callback sets up the field, and its "old" text is replaced further down. Reading "rent"
    // in the end shows that the handler takes the text when it runs, not when the field was
    // configured.
    alert->addTextField([](QLineEdit* field) {
        field->setPlaceholderText("Take notes");
        field->setText("old");
    });
    QString stored;
    // The alert holds its action's handler, so capturing the shared pointer there would make the
    // alert keep itself alive. The handler dereferences lock() directly and therefore relies on
    // the alert still existing when it is called.
    std::weak_ptr<AlertController> weak = alert;
    alert->addAction({"OK", AlertAction::Style::Default, [weak, &stored](const AlertAction&) {
                          stored = weak.lock()->textFields().first()->text();
                      }});
    root->present(alert, false);
    ASSERT_EQ(alert->textFields().size(), 1);
    EXPECT_EQ(alert->textFields().first()->placeholderText(), "Take notes");
    alert->textFields().first()->setText("rent");
    // From here on the presentation has to keep the alert alive. If it did not, lock() on the next
    // line would give null.
    alert.reset();
    weak.lock()->chooseAction(0);
    advance(ViewController::kTransitionDuration);
    EXPECT_EQ(stored, "rent");
}

TEST_F(Alerts, ActionSheetOnAPhoneKeepsCancelApartAndCancelsOnATapBeside) {
    auto root = std::make_shared<ViewController>();
    window->setRootViewController(root);
    QStringList ran;
    auto sheet =
        std::make_shared<AlertController>("7x8=56", "", AlertController::Style::ActionSheet);
    for (const char* title : {"Copy this line", "Delete this line"})
        sheet->addAction({title, AlertAction::Style::Default,
                          [&](const AlertAction& a) { ran.append(a.title); }});
    sheet->addAction(
        {"Cancel", AlertAction::Style::Cancel, [&](const AlertAction& a) { ran.append(a.title); }});
    root->present(sheet, false);
    // Buttons are indexed in the order their actions were added: 0 and 1 come from the loop, 2 is
    // Cancel.
    QAbstractButton* cancel = sheet->buttonForAction(2);
    // Both positions are mapped into the sheet's view, because coordinates relative to different
    // parents could not be compared. A larger y means further down.
    EXPECT_GT(cancel->mapTo(sheet->view(), QPoint()).y(),
              sheet->buttonForAction(1)->mapTo(sheet->view(), QPoint()).y());
    // QRect::bottom() is top + height - 1, the last row of pixels inside the box, and that row may
    // lie no lower than 34 above the window's bottom edge.
    EXPECT_LE(sheet->box()->geometry().bottom(), window->height() - 34);

    // The point (5, 5) lies beside the box. The press goes straight to the sheet's view and counts
    // as choosing the cancel action, whose handler runs after the transition like that of a
    // clicked button.
    QMouseEvent tap(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(sheet->view(), &tap);
    advance(ViewController::kTransitionDuration);
    EXPECT_EQ(ran, QStringList({"Cancel"}));
}

TEST_F(Overlays, ToastShowsHidesAfterItsDelayAndRemovesItself) {
    QWidget* host = window.get();
    // QPointer turns null when the widget is deleted, which is how the overlay tests detect the
    // removal.
    QPointer<ProgressHUD> toast = ProgressHUD::showHUDAddedTo(host, true);
    toast->setMode(ProgressHUD::Mode::Text);
    toast->setDetailsLabelText("Turn on wireless data in settings");
    // The offset counts from the centre of the host, so the bezel's centre ends up 150 above the
    // bottom. In a host 800 high that is 400 + (400 - 150) = 650.
    toast->setOffset(QPointF(0, host->height() / 2.0 - 150));
    toast->setContentColor(Qt::black);
    toast->setRemoveFromSuperViewOnHide(true);
    // This only schedules the hiding for 3 seconds later, so the toast is still visible on the
    // next line.
    toast->hideAnimated(true, 3.0);
    EXPECT_TRUE(toast->isVisible());
    EXPECT_NEAR(toast->bezelFrame().center().y(), host->height() - 150, 1);
    EXPECT_EQ(toast->detailsLabel()->textColor(), QColor(Qt::black));
    EXPECT_TRUE(toast->testAttribute(Qt::WA_TransparentForMouseEvents))
        << "a toast lets touches through";
    advance(ProgressHUD::kAnimationDuration);
    // childAt() passes over widgets that are transparent for mouse events, so null means that
    // neither the toast nor its label would take a press. Asking again after the fade in catches a
    // fade that changes this attribute.
    const QPoint onText = toast->detailsLabel()->geometry().center();
    EXPECT_EQ(host->childAt(onText), nullptr) << "once faded in too, on its text too";

    // Together with the step above this adds up to exactly 3.0 seconds. The fade out only begins
    // now, so the toast has to exist for one more animation duration.
    advance(3.0 - ProgressHUD::kAnimationDuration);
    ASSERT_TRUE(toast) << "the fade starts after the delay";
    advance(ProgressHUD::kAnimationDuration);
    EXPECT_TRUE(toast.isNull());
}

TEST_F(Overlays, WaitingViewHoldsTouchesAndHidesAtOnce) {
    QPointer<ProgressHUD> waiting = ProgressHUD::showHUDAddedTo(window.get(), false);
    waiting->setLabelText("Loading");
    waiting->setRemoveFromSuperViewOnHide(true);
    EXPECT_FALSE(waiting->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_TRUE(waiting->label()->isVisible());
    // With neither animation nor delay the view is deleted within this call. A deletion left to
    // the event loop would keep the pointer set on the next line.
    waiting->hideAnimated(false);
    EXPECT_TRUE(waiting.isNull());
}

TEST_F(Overlays, AShownToastStaysUntilItsOwnDelay) {
    QPointer<ProgressHUD> first = ProgressHUD::showHUDAddedTo(window.get(), false);
    first->setRemoveFromSuperViewOnHide(true);
    // Without animation there is no fade to wait for, so the end of the delay is also the moment
    // of removal.
    first->hideAnimated(false, 2.0);
    QPointer<ProgressHUD> second = ProgressHUD::showHUDAddedTo(window.get(), false);
    second->setRemoveFromSuperViewOnHide(true);
    second->hideAnimated(false, 2.5);
    // The delays run side by side. At 2.0 the first overlay is gone while the second still has
    // half a second left of its 2.5, so one timer must not hide both.
    advance(2.0);
    EXPECT_TRUE(first.isNull());
    EXPECT_FALSE(second.isNull());
    advance(0.5);
    EXPECT_TRUE(second.isNull());
}

TEST(TabletAlerts, ActionSheetStandsNextToItsSourceInATabletWindow) {
    // The idiom has to be set before the window is built, since the window gets its tablet size
    // from it. Idiom, scheduler and clock are shared by the whole process.
    platform::Environment::setDeviceIdiom(platform::Environment::DeviceIdiom::Tablet);
    auto clock = std::make_shared<platform::ManualClock>();
    platform::Scheduler::shared().setClock(clock);
    {
        platform::Window window;
        window.makeKeyAndVisible();
        EXPECT_EQ(window.size(), platform::Window::kTabletSize);
        auto root = std::make_shared<ViewController>();
        window.setRootViewController(root);
        EXPECT_EQ(root->supportedInterfaceOrientations(), platform::kOrientationMaskAll);

        // The row lives on the stack but has a Qt parent. Being declared after the window and the
        // root it is destroyed before them; a parent that went first would try to delete it.
        QWidget row(root->view());
        row.setGeometry(100, 500, 600, 40);
        row.show();
        QStringList ran;
        auto sheet =
            std::make_shared<AlertController>("12+3=15", "", AlertController::Style::ActionSheet);
        sheet->addAction({"Copy this line", AlertAction::Style::Default, {}});
        sheet->addAction(
            {"cancel", AlertAction::Style::Cancel, [&](const AlertAction& a) { ran << a.title; }});
        sheet->setSourceView(&row);
        // The source rectangle is in the row's own coordinates, here (0, 0, 600, 40).
        sheet->setSourceRect(row.rect());
        root->present(sheet, false);
        // The presentation is not animated, so the geometry is final at once. The row spans 500 to
        // 540, which puts the box at 540 + 8 = 548, and its centre is at 100 + 600 / 2 = 400.
        const QRect box = sheet->box()->geometry();
        EXPECT_EQ(box.width(), AlertController::kPopoverWidth);
        EXPECT_EQ(box.top(), 540 + 8) << "just below the row";
        EXPECT_EQ(box.left() + box.width() / 2, 400) << "centred on the row";
        // isVisibleTo() asks whether the button itself is hidden below the box, whatever the state
        // of the widgets above. The action stays in place without a button: the press beside the
        // box still runs its handler.
        EXPECT_FALSE(sheet->buttonForAction(1)->isVisibleTo(sheet->box()))
            << "a popover has no cancel button";
        sendMouse(sheet->view(), QEvent::MouseButtonPress, QPoint(5, 5));
        clock->advance(ViewController::kTransitionDuration);
        EXPECT_EQ(ran, QStringList({"cancel"}));
    }
    // The inner scope has already destroyed the window and the sheet. Work timed by the manual
    // clock is cancelled before the system clock returns, so that nothing left over runs in a
    // later test.
    platform::Scheduler::shared().cancelAll();
    platform::Scheduler::shared().setClock(std::make_shared<platform::SystemClock>());
    platform::Environment::reset();
}
