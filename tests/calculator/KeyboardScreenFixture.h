#pragma once

#include "CalculatorScreenFixture.h"
#include "calculator/OXLOClassicCalcViewController.h"
#include "calculator/history/ComputeHistory.h"
#include "calculator/themes/QVSkinUtil.h"
#include "platform/foundation/NumberText.h"
#include "platform/ui/Label.h"
#include "support/Drawing.h"

#include <QApplication>
#include <QKeyEvent>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

// Either calculator screen as the window's root, pressed through the keyboard as the window
// delivers it, to the widget with the focus.
class KeyboardScreenTest : public CalculatorScreenTest {
protected:
    void TearDown() override {
        screen.reset();
        CalculatorScreenTest::TearDown();
    }

    // The themed screen, or the colour-skin screen, shown as the window's root.
    void showCalculator(bool themed) { showSkin(themed ? 8 : 0); }
    // The screen of the skin (0-7 colour skins, 8-13 themes) shown as the window's root.
    void showSkin(qint64 skin) {
        QVSkinUtil::selectSkinType(skin);
        if (skin >= 8)
            screen = std::make_shared<OXLOClassicCalcViewController>();
        else
            screen = std::make_shared<QVCaculatorViewController>();
        window->setRootViewController(screen);
        // The window system's activation of the shown window arrives as an event.
        QCoreApplication::processEvents();
        clock->advance(0);
    }

    template <class T = QWidget> T* find(const QString& name) const {
        T* found = screen->view()->findChild<T*>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }
    QString line() const { return find<QLabel>(QStringLiteral("formulaLine"))->text(); }
    platform::Label* resultLabel() const {
        return find<platform::Label>(QStringLiteral("resultLabel"));
    }

    static void keyPress(int key, const QString& text,
                         Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* target = QApplication::focusWidget();
        ASSERT_NE(target, nullptr) << "the screen takes the keyboard focus";
        for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            QKeyEvent event(type, key, modifiers, text);
            QApplication::sendEvent(target, &event);
        }
    }
    // Each character as the key that types it; "\n" Enter, "\b" Backspace, "\x1b" Escape.
    static void type(const QString& text) {
        for (const QChar character : text) {
            if (character == u'\n')
                keyPress(Qt::Key_Return, QStringLiteral("\r"));
            else if (character == u'\b')
                keyPress(Qt::Key_Backspace, QStringLiteral("\b"));
            else if (character == u'\x1b')
                keyPress(Qt::Key_Escape, QStringLiteral("\x1b"));
            else
                keyPress(character.toUpper().unicode(), QString(character));
        }
    }

    // What `label` draws, through the painter, stays within it and reads as the number its
    // text holds: the whole text, or its leading digits, rounded at the last one, and its power
    // of ten ("1.2346e23").
    static void expectDrawnAsItsNumber(platform::Label* label) {
        const Drawing drawing = Drawing::of(label);
        QList<Drawing::Text> texts = drawing.texts;
        std::sort(texts.begin(), texts.end(),
                  [](const auto& a, const auto& b) { return a.box.left() < b.box.left(); });
        QString drawn;
        const QRectF area = QRectF(label->contentsRect()).adjusted(-0.5, 0, 0.5, 0);
        QList<QRectF> inked = drawing.shapes;
        for (const Drawing::Text& text : texts) {
            drawn += text.text;
            inked.append(text.box);
        }
        for (const QRectF& ink : inked) {
            EXPECT_GE(ink.left(), area.left()) << drawn.toStdString();
            EXPECT_LE(ink.right(), area.right()) << drawn.toStdString();
        }
        const std::string what = drawn.toStdString() + " for " + label->text().toStdString();
        if (drawn == label->text())
            return;
        static const QRegularExpression exponentForm(QStringLiteral("^-?\\d(\\.(\\d+))?e-?\\d+$"));
        const QRegularExpressionMatch match = exponentForm.match(drawn);
        ASSERT_TRUE(match.hasMatch()) << what;
        const std::optional<double> shown = platform::NumberText::toDouble(drawn);
        const std::optional<double> value = platform::NumberText::toDouble(label->text());
        ASSERT_TRUE(shown && value) << what;
        // Half a unit of the last digit shown, or what a double tells apart.
        const double tolerance =
            std::max(0.5 * std::pow(10.0, -double(match.capturedLength(2))), 1e-15);
        EXPECT_LE(std::abs(*shown - *value), tolerance * std::abs(*value)) << what;
    }

    static QStringList stored() {
        QStringList formulas;
        for (const ComputeHistory& row :
             ComputeHistory::findRecordsWithClause(ComputeHistory::kOldestFirstClause, {0}))
            formulas.append(row.caculationFormula());
        return formulas;
    }

    std::shared_ptr<platform::ViewController> screen;
};
