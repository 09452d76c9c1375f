#pragma once

#include "platform/foundation/Clock.h"
#include "platform/foundation/Scheduler.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include <QApplication>
#include <QMouseEvent>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

// Each test runs on a fresh manual clock with a shown phone window; nothing scheduled is left
// behind.
class UiTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::Scheduler::shared().setClock(clock);
        window = std::make_unique<platform::Window>();
        window->makeKeyAndVisible();
    }
    void TearDown() override {
        window.reset();
        platform::Scheduler::shared().cancelAll();
        platform::Scheduler::shared().setClock(std::make_shared<platform::SystemClock>());
    }

    void advance(double seconds) { clock->advance(seconds); }

    std::shared_ptr<platform::ManualClock> clock = std::make_shared<platform::ManualClock>();
    std::unique_ptr<platform::Window> window;
};

// Sends a mouse event at a point of the widget, as the window system would deliver it.
inline void sendMouse(QWidget* target, QEvent::Type type, QPoint at = QPoint(5, 5),
                      Qt::MouseButtons buttons = Qt::LeftButton) {
    static quint64 time = 0;
    if (type == QEvent::MouseButtonRelease)
        buttons = Qt::NoButton;
    QMouseEvent event(type, at, target->mapToGlobal(QPointF(at)), Qt::LeftButton, buttons,
                      Qt::NoModifier);
    event.setTimestamp(++time);
    QApplication::sendEvent(target, &event);
}

inline void tap(QWidget* target, QPoint at = QPoint(5, 5)) {
    sendMouse(target, QEvent::MouseButtonPress, at);
    sendMouse(target, QEvent::MouseButtonRelease, at);
}

// A screen that writes its life cycle into a shared journal as "name:event".
class JournalController : public platform::ViewController {
public:
    JournalController(QString name, std::shared_ptr<QStringList> journal)
        : name_(std::move(name)), journal_(std::move(journal)) {}

    QString name() const { return name_; }

protected:
    void viewDidLoad() override { note("load"); }
    void viewWillAppear(bool) override { note("willAppear"); }
    void viewDidAppear(bool) override { note("didAppear"); }
    void viewWillDisappear(bool) override { note("willDisappear"); }
    void viewDidDisappear(bool) override { note("didDisappear"); }

private:
    void note(const char* event) { journal_->append(name_ + ":" + event); }

    QString name_;
    std::shared_ptr<QStringList> journal_;
};
