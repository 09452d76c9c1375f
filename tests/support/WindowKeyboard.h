#pragma once

#include <QString>
#include <QTest>
#include <QWidget>
#include <QWindow>

// Types `text` as a keyboard does: each character is a key press and release that the window
// system hands to the window, which passes it to its widget with the keyboard focus. "\n" is
// Enter, "\b" Backspace, "\x1b" Escape and "\t" Tab.
inline void typeIntoWindow(QWidget* window, const QString& text) {
    QWindow* handle = window->windowHandle();
    for (const QChar character : text) {
        switch (character.unicode()) {
        case u'\n':
            QTest::keyClick(handle, Qt::Key_Return);
            break;
        case u'\b':
            QTest::keyClick(handle, Qt::Key_Backspace);
            break;
        case u'\x1b':
            QTest::keyClick(handle, Qt::Key_Escape);
            break;
        case u'\t':
            QTest::keyClick(handle, Qt::Key_Tab);
            break;
        default:
            QTest::keyClick(handle, character.toLatin1());
        }
    }
}
