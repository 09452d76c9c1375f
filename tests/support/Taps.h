#pragma once

#include "platform/ui/CollectionView.h"
#include "platform/ui/Label.h"
#include "platform/ui/SyntheticTouch.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMouseEvent>
#include <QString>
#include <QWindow>
#include <gtest/gtest.h>

// Finding controls as a person sees them and pressing them through the window.

// The texts a control answers to: its accessible name and the text it shows.
inline QStringList namesOfControl(const QWidget* widget) {
    QStringList names{widget->accessibleName()};
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
        names.append(button->text());
    else
        for (const platform::Label* label : widget->findChildren<platform::Label*>())
            if (label->isVisible())
                names.append(label->text());
    names.removeAll(QString());
    return names;
}

// The first control on screen within `view` (a button, table row or collection cell, shown and
// enabled) that answers to `name`, or null.
inline QWidget* controlNamed(QWidget* view, const QString& name) {
    if (!view)
        return nullptr;
    for (QWidget* widget : view->findChildren<QWidget*>()) {
        const bool control = qobject_cast<QAbstractButton*>(widget) ||
                             qobject_cast<platform::TableViewCell*>(widget) ||
                             qobject_cast<platform::CollectionViewCell*>(widget);
        if (control && widget->isVisible() && widget->isEnabled() &&
            !widget->visibleRegion().isEmpty() && namesOfControl(widget).contains(name))
            return widget;
    }
    return nullptr;
}

// The screen on top of the window: the last one presented, else the root.
inline std::shared_ptr<platform::ViewController> topScreen(const platform::Window& window) {
    const auto chain = window.presentationChain();
    return chain.empty() ? nullptr : chain.back();
}

// Taps the control named `name` on the top screen, a mouse press and release delivered through
// the window. False, with a test failure, when nothing there answers to that name.
inline bool tapNamed(const platform::Window& window, const QString& name) {
    const auto top = topScreen(window);
    QWidget* control = controlNamed(top ? top->view() : nullptr, name);
    if (!control) {
        ADD_FAILURE() << "nothing on screen to tap named " << name.toStdString();
        return false;
    }
    platform::SyntheticTouch::tap(control);
    return true;
}

// A drag from `from` to `to` (in the widget's coordinates) with the button held, as a mouse
// gives it to the window, which hands it to the widget under the press.
inline void swipe(QWidget* target, QPoint from, QPoint to) {
    static quint64 time = 1'000'000;
    QWidget* topLevel = target->window();
    const auto send = [&](QEvent::Type type, QPoint at, Qt::MouseButtons held) {
        const QPointF inWindow = target->mapTo(topLevel, QPointF(at));
        QMouseEvent event(type, inWindow, inWindow, target->mapToGlobal(QPointF(at)),
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held,
                          Qt::NoModifier);
        event.setTimestamp(++time);
        QApplication::sendEvent(topLevel->windowHandle(), &event);
    };
    send(QEvent::MouseButtonPress, from, Qt::LeftButton);
    send(QEvent::MouseMove, (from + to) / 2, Qt::LeftButton);
    send(QEvent::MouseMove, to, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, to, Qt::NoButton);
}
