#pragma once

#include "calculator/history/ComputeHistory.h"
#include "engine/MSIncrementalParser.h"
#include "engine/MSStack.h"
#include "engine/NSError.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/OnceGuard.h"
#include "platform/foundation/SharedSelf.h"
#include "platform/ui/View.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

// The toast shown, once per process and screen class, when a result cannot be spoken offline.
inline const QString kUnableToPlayAudioTip =
    QStringLiteral("Unable to play audio, please turn on wireless data.");

// Toasts about the history store, each shown at most once per launch.
inline const QString kHistoryNotSavedTip =
    QStringLiteral("History is not being saved: calculations stay only on screen.");
// "%ld" stands for the number of calculations carried into the new history.
inline const QString kHistorySetAsideTip =
    QStringLiteral("The history file was damaged and has been kept aside. Calculations carried "
                   "into the new history: %ld");

// What both calculator screens type into: the stack of typed tokens, the typed line, the result
// text and one rule per key. It computes the line with the expression engine while it is typed,
// stores every finished line in the history, counts it for the rating ask and speaks its result.
// A screen hands its key presses to the `on...Touched` handlers and shows what the outputs tell
// it; the model owns no widget. Main thread only.
class QVCalculatorInputModel : public std::enable_shared_from_this<QVCalculatorInputModel> {
public:
    // The themed screen heeds the sound switch (no key sounds, result speech or offline tip
    // while it is off), sounds its backspace key and knows "×" as an operator.
    enum class Screen { ColourSkin, Themed };

    enum InputStringType : qint64 {
        InputStringTypeOther = 0,
        InputStringTypeEmpty = 1,
        InputStringTypeNumber = 2,
        InputStringTypeOperator = 3,
    };

    // How the model reaches its screen; any of them may be left empty.
    struct Outputs {
        // After every key: the typed line (empty when nothing is typed) and the result text.
        std::function<void(const QString& line)> showTypedLine;
        std::function<void(const QString& result)> showResult;
        // A toast with this text.
        std::function<void(const QString& message)> showTip;
        // The result is spoken 0.25 s from now; what `resultStr` holds then is what is spoken.
        std::function<void()> resultSpeechScheduled;
        // Draws the screen as it is shown now: the result of "=" is on screen before its line
        // is stored and listed.
        std::function<void()> drawNow;
    };

    // A model in the state of a freshly loaded screen: nothing typed, the result "0". The
    // offline tip is shown at most once in the life of the guard; without one it is the
    // process's guard for the screen class.
    static std::shared_ptr<QVCalculatorInputModel> create(Screen screen);
    static std::shared_ptr<QVCalculatorInputModel> create(Screen screen,
                                                          platform::OnceGuard& offlineTipGuard);

    // The outputs of a calculator screen: the typed line goes to the view `lineView` gives, the
    // result to its result label; the toasts are its own. They hold the screen weakly: a
    // finished line kept out of the store by a lock is tried again for a while, and the model
    // with it, perhaps after the screen has gone. So a stored line is announced to every screen
    // (kComputeHistoryDidChangeNotification), and the store's notices wait for a screen in view
    // to take them: either reaches the screen shown by then.
    template <class CalculatorScreen, class LineView>
    static Outputs outputsTo(CalculatorScreen* screen,
                             LineView* (CalculatorScreen::*lineView)() const);

    // Sets the outputs and shows the current typed line and result through them at once.
    void setOutputs(Outputs outputs);

    // The keys. Digit and point keys are told apart by their tag (CalculatorKeys); any other
    // tag only refreshes.
    void onNumberParluneButtonTouched(int tag);
    void onAcParluneButtonTouched();
    void onLeftPairParluneButtonTouched();
    void onRightPairParluneButtonTouched();
    void onDivideParluneButtonTouched();
    void onMutiplyParluneButtonTouched();
    void onSubtractParluneButtonTouched();
    void onPlusParluneButtonTouched();
    void onEnterParluneButtonTouched();
    void onPercentParluneButtonTouched();
    void onInputDeleteParluneButtonTouched();

    // The state. The typed line is null after AC and before the first key; the last formula
    // (the computed text of the last line ended by "=") is none until the first "=".
    const MSStack<QString>& inputStack() const { return inputStack_; }
    const QString& resultStr() const { return resultStr_; }
    const QString& textToDisplay() const { return textToDisplay_; }
    const std::optional<QString>& lastFormulaStr() const { return lastFormulaStr_; }

    // Every token joined bottom first; the computed text leaves out a trailing basic operator.
    QString displayStrFromParluneCurrentInputStack() const;
    QString computeStrFromParluneCurrentInputStatck() const;
    // The value of a line, or none when the engine refuses it or its value is not finite. The
    // engine resumes from the line computed before, so a key costs what it changed.
    std::optional<double> computeParluneInputText(const QString& text,
                                                  std::optional<NSError>* error);
    // Shows the typed line and the result of the current stack; at "=" it also stores the
    // line, schedules the result speech and may show the offline tip.
    void updateParluneResultDisplay();

    // Empty the typed line; reset the result to "0" and the shown line to none.
    void cleanParluneInputData();
    void cleanParluneOutputData();
    // Shows a result that no typed line produced (a sum of history rows). With nothing typed
    // the next operator key continues from it.
    void setResultStr(const QString& result);

    static quint64 getMillisecondForDate(const QDateTime& date);

    // Shows, through the tip output, what the history store has to tell the person: a damaged
    // file set aside, or calculations that cannot be saved.
    void tellHistoryNotices() const;

    InputStringType typeForParluneString(const QString& text) const;
    // The top token (null when nothing is typed) and its type.
    QString lastParluneInputString() const;
    InputStringType lastParluneInputStringType() const;
    // "(" tokens not yet closed by ")".
    qsizetype countOfParluneLackRightPair() const;

    static const QStringList& numberTypeStrs();
    const QStringList& operationTypeStrs() const;
    // "yyyy-MM-dd" for the rows' day; "yyyy-MM-dd HH:mm:ss" for the time a list is cleared.
    const platform::DateFormatter& computeDateFormatter() const;
    const platform::DateFormatter& clearTimeFormatter() const;

private:
    QVCalculatorInputModel(Screen screen, platform::OnceGuard& offlineTipGuard);

    void dealWithParluneInputNumber(int digit);
    void dealWithParluneInputNumberPoint();
    void dealWithInputArithmeticOperate(const QString& operation);
    void automaticParluneAddEnterOperation();
    void addMissingParluneRightPair();
    void cleanParluneInputDataIfNeeded();

    // Every change of the tokens goes through these, which keep the typed line joined.
    void pushToken(const QString& token);
    void popToken();
    void replaceTop(const QString& token);
    // The result text when it reads as a number, else "0".
    QString implicitOperand() const;
    bool followsSoundSwitch() const { return screen_ == Screen::Themed; }
    bool soundSwitchAllows() const;
    void playKeySound(const QString& key) const;
    // Sets the result of a line ended by "="; true when the line is to be stored.
    bool finishLine(std::optional<double> value, const QString& formula);
    void storeCalculation(const std::optional<double>& value);
    // Stores a finished line; one kept out by a lock is tried again shortly, for a while.
    void saveRow(const ComputeHistory& row, int attempt);
    void show() const;

    const Screen screen_;
    platform::OnceGuard& offlineTipGuard_;
    Outputs outputs_;
    MSStack<QString> inputStack_;
    // The tokens joined bottom first.
    QString typedLine_;
    QString resultStr_;
    QString textToDisplay_;
    std::optional<QString> lastFormulaStr_;
    MSIncrementalParser lineParser_;
    mutable std::unique_ptr<platform::DateFormatter> computeDateFormatter_;
    mutable std::unique_ptr<platform::DateFormatter> clearTimeFormatter_;
};

template <class CalculatorScreen, class LineView>
QVCalculatorInputModel::Outputs
QVCalculatorInputModel::outputsTo(CalculatorScreen* screen,
                                  LineView* (CalculatorScreen::*lineView)() const) {
    using platform::whileAlive;
    return {
        .showTypedLine = whileAlive(screen,
                                    [lineView](CalculatorScreen& shown, const QString& line) {
                                        (shown.*lineView)()->setText(line);
                                    }),
        .showResult =
            whileAlive(screen, [](CalculatorScreen& shown,
                                  const QString& result) { shown.resultLabel()->setText(result); }),
        .showTip = whileAlive(screen,
                              [](CalculatorScreen& shown, const QString& message) {
                                  shown.showTipViewWithMessage(message);
                              }),
        .resultSpeechScheduled = {},
        .drawNow = whileAlive(
            screen, [](CalculatorScreen& shown) { platform::View::displayNow(shown.view()); }),
    };
}
