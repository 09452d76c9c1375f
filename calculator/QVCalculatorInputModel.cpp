/*
 * Turns calculator key presses into a stack of text tokens, checks each press against what stands
 * on top, and passes the typed line and its result to the screen's callbacks. Every key handler
 * edits the stack and then calls updateParluneResultDisplay, which derives the result from the
 * last token. The joined text of the stack is kept beside it, so both must change together through
 * pushToken, popToken or cleanParluneInputData. A final "=" marks the line as ended: it is
 * computed, spoken if sound allows, and stored with retries. The result outlives the cleared line,
 * so the next key can carry on from it.
 */
#include "calculator/QVCalculatorInputModel.h"

#include "calculator/CalculatorKeys.h"
#include "calculator/CalculatorNotifications.h"
#include "calculator/NSString+DecimalNumber.h"
#include "calculator/history/DBRecordHelper.h"
#include "calculator/sound/QVSoundManager.h"
#include "engine/MSExpressionHelper.h"
#include "engine/MSParser.h"
#include "platform/foundation/NumberText.h"
#include "platform/foundation/Scheduler.h"
#include "shell/KelvorOxloLocalizeUtil.h"
#include "shell/KelvorQVSettingsAppConfig.h"
#include "shell/QVRateForAskManager.h"

#include <QLoggingCategory>

#include <cmath>

namespace {

// Per-key detail: off unless QT_LOGGING_RULES turns it on.
Q_LOGGING_CATEGORY(lcInput, "parlune.input", QtInfoMsg)

const QString kPlus = QStringLiteral("+");
const QString kMinus = QStringLiteral("-");
const QString kMultiply = QStringLiteral("x");
const QString kDivide = QStringLiteral("÷");
const QString kPercent = QStringLiteral("%");
const QString kLeftPair = QStringLiteral("(");
const QString kRightPair = QStringLiteral(")");
const QString kEnter = QStringLiteral("=");
const QString kPoint = QStringLiteral(".");
const QString kZero = QStringLiteral("0");
const QString kPointedZeroStart = QStringLiteral("0.");
// The multiplication sign the themed screen counts among its operators; no key types it.
const QString kMultiplicationSign = QStringLiteral("×");
// Key sounds of the keys that type no token of their own.
const QString kAllClearSound = QStringLiteral("ac");
const QString kBackspaceSound = QStringLiteral("←");

// A store kept out by another program's lock is tried this often, this many times in all
// (about ten seconds), before the person is told that history is not being saved.
constexpr double kStoreRetryDelay = 0.25;
// The first try counts as attempt 1, so 40 attempts mean 39 waits of 0.25 s, which is 9.75 s.
constexpr int kStoreAttempts = 40;

using CalculatorKeys::kFirstDigitTag;
using CalculatorKeys::kPointTag;
constexpr double kResultSpeechDelay = 0.25;

bool isBasicOperator(const QString& token) {
    return token == kPlus || token == kMinus || token == kMultiply || token == kDivide;
}

// Where a new number may start after an operator.
bool startsOperand(const QString& token) {
    // After "%" or ")" a digit or a point is ignored; an operator has to come first.
    return isBasicOperator(token) || token == kLeftPair;
}

// A number token reads as zero the way a 32-bit float reads it.
bool isZeroNumber(const QString& token) {
    using platform::NumberText;
    // "0", "0." and "0.00" all count as zero, and so does text that cannot be read as a number.
    return float(NumberText::toDouble(token, NumberText::OutOfRange::AsC).value_or(0)) == 0.0f;
}

// True for "0." and "0.00", which are still being typed, but not for "0.5". Several handlers
// shorten such a token to "0" before anything follows it.
bool isPointedZero(const QString& token) {
    return isZeroNumber(token) && token.contains(kPoint);
}

// A lone "0" is replaced by the next digit instead of being extended, so numbers get no leading
// zeros.
bool isPlainZero(const QString& token) {
    return isZeroNumber(token) && !token.contains(kPoint);
}

// The guards are static, so all models of one screen kind share one, while the two kinds are kept
// apart.
platform::OnceGuard& processOfflineTipGuard(QVCalculatorInputModel::Screen screen) {
    static platform::OnceGuard colourSkin, themed;
    return screen == QVCalculatorInputModel::Screen::Themed ? themed : colourSkin;
}

} // namespace

std::shared_ptr<QVCalculatorInputModel> QVCalculatorInputModel::create(Screen screen) {
    return create(screen, processOfflineTipGuard(screen));
}

std::shared_ptr<QVCalculatorInputModel>
QVCalculatorInputModel::create(Screen screen, platform::OnceGuard& offlineTipGuard) {
    // The model has to be owned by a shared_ptr: the delayed speech and the store retries call
    // shared_from_this to keep it alive until they run.
    return std::shared_ptr<QVCalculatorInputModel>(
        new QVCalculatorInputModel(screen, offlineTipGuard));
}

// The result starts as "0", so an operator pressed first gives a line such as "0+".
QVCalculatorInputModel::QVCalculatorInputModel(Screen screen, platform::OnceGuard& offlineTipGuard)
    : screen_(screen), offlineTipGuard_(offlineTipGuard), resultStr_(kZero) {}

void QVCalculatorInputModel::setOutputs(Outputs outputs) {
    outputs_ = std::move(outputs);
    // The callbacks get the current line and result at once, so a newly attached screen does not
    // stay blank until the next key.
    show();
}

// Keys --------------------------------------------------------------------------------------

void QVCalculatorInputModel::onNumberParluneButtonTouched(int tag) {
    // The digit is the tag's distance from kFirstDigitTag, and the point's tag closes the range. A
    // tag outside the range types nothing and makes no sound.
    if (tag >= kFirstDigitTag && tag <= kPointTag) {
        // After "=" a digit or point starts a new line. This has to happen before the top token is
        // looked at, or the "=" would be taken as the place to type after.
        cleanParluneInputDataIfNeeded();
        if (tag == kPointTag) {
            dealWithParluneInputNumberPoint();
            playKeySound(kPoint);
        } else {
            dealWithParluneInputNumber(tag - kFirstDigitTag);
            playKeySound(QString::number(tag - kFirstDigitTag));
        }
    }
    updateParluneResultDisplay();
}

void QVCalculatorInputModel::onAcParluneButtonTouched() {
    // The formula ended last is not forgotten here, so typing the same line again after AC does
    // not store it twice.
    cleanParluneInputData();
    cleanParluneOutputData();
    updateParluneResultDisplay();
    playKeySound(kAllClearSound);
}

void QVCalculatorInputModel::onLeftPairParluneButtonTouched() {
    cleanParluneInputDataIfNeeded();
    // "(" is taken only at the start of a line or right after one of the four basic operators.
    if (inputStack_.isEmpty() || isBasicOperator(lastParluneInputString()))
        pushToken(kLeftPair);
    updateParluneResultDisplay();
    playKeySound(kLeftPair);
}

void QVCalculatorInputModel::onRightPairParluneButtonTouched() {
    cleanParluneInputDataIfNeeded();
    // With no open "(" the key adds nothing. That is also the case right after "=", because the
    // ended line has just been cleared.
    if (countOfParluneLackRightPair() > 0) {
        const QString top = lastParluneInputString();
        // Only a number or "%" can be closed, so "()" and "(5+)" cannot be typed. Pairs still open
        // are closed when the line ends.
        if (lastParluneInputStringType() == InputStringTypeNumber) {
            if (isPointedZero(top))
                replaceTop(kZero);
            pushToken(kRightPair);
        } else if (top == kPercent) {
            pushToken(kRightPair);
        }
    }
    updateParluneResultDisplay();
    playKeySound(kRightPair);
}

void QVCalculatorInputModel::onDivideParluneButtonTouched() {
    dealWithInputArithmeticOperate(kDivide);
}

void QVCalculatorInputModel::onMutiplyParluneButtonTouched() {
    dealWithInputArithmeticOperate(kMultiply);
}

void QVCalculatorInputModel::onSubtractParluneButtonTouched() {
    dealWithInputArithmeticOperate(kMinus);
}

void QVCalculatorInputModel::onPlusParluneButtonTouched() {
    dealWithInputArithmeticOperate(kPlus);
}

void QVCalculatorInputModel::onEnterParluneButtonTouched() {
    // The sound comes first because the update at the end may draw and store the line, and the
    // sound would otherwise wait for that.
    playKeySound(kEnter);
    const QString top = lastParluneInputString();
    switch (lastParluneInputStringType()) {
    case InputStringTypeOperator:
        if (startsOperand(top)) {
            // "5 + =" reads 5+5=: the shown result stands in for the missing operand.
            if (typeForParluneString(resultStr_) == InputStringTypeNumber)
                pushToken(resultStr_);
            // If the shown result is no number, nothing stands in and the line ends as it is.
            automaticParluneAddEnterOperation();
        } else if (top == kPercent || top == kRightPair) {
            automaticParluneAddEnterOperation();
        }
        // "=" on an already ended line adds no token. The update below computes and speaks it
        // again, but finishLine sees the same formula and does not store it twice.
        break;
    case InputStringTypeNumber:
        // "0." becomes "0" first; the next "=" ends the line.
        if (isPointedZero(top))
            replaceTop(kZero);
        else
            automaticParluneAddEnterOperation();
        break;
    case InputStringTypeEmpty:
    case InputStringTypeOther:
        break;
    }
    updateParluneResultDisplay();
}

void QVCalculatorInputModel::onPercentParluneButtonTouched() {
    cleanParluneInputDataIfNeeded();
    switch (lastParluneInputStringType()) {
    case InputStringTypeEmpty:
        // After an ended line the cleaning above leaves the stack empty but keeps the result:
        // "20+30=" followed by "%" gives "50%=". An error text is no number, so then nothing is
        // typed.
        if (typeForParluneString(resultStr_) == InputStringTypeNumber) {
            pushToken(resultStr_);
            pushToken(kPercent);
            automaticParluneAddEnterOperation();
        }
        break;
    case InputStringTypeNumber:
        // "%" after an ordinary number also ends the line: "8+5" becomes "8+5%=". A pointed zero
        // becomes "0%" and the line stays open.
        if (isPointedZero(lastParluneInputString())) {
            replaceTop(kZero);
            pushToken(kPercent);
        } else {
            pushToken(kPercent);
            automaticParluneAddEnterOperation();
        }
        break;
    case InputStringTypeOperator:
    case InputStringTypeOther:
        break;
    }
    updateParluneResultDisplay();
    playKeySound(kPercent);
}

void QVCalculatorInputModel::onInputDeleteParluneButtonTouched() {
    // One token goes, not one character: a number is a single token, so "12+345" becomes "12+". On
    // an ended line just the "=" goes, and any ")" added with it stays.
    popToken();
    updateParluneResultDisplay();
    if (screen_ == Screen::Themed)
        playKeySound(kBackspaceSound);
}

// Rules -------------------------------------------------------------------------------------

void QVCalculatorInputModel::dealWithParluneInputNumber(int digit) {
    const QString d = QString::number(digit);
    const QString top = lastParluneInputString();
    switch (lastParluneInputStringType()) {
    case InputStringTypeEmpty:
        pushToken(d);
        break;
    case InputStringTypeNumber:
        // "12" and 3 give "123", and "0." and 0 give "0.0". A lone "0" becomes "5" when 5 is typed
        // and stays "0" when 0 is typed.
        if (!isPlainZero(top))
            replaceTop(top + d);
        else if (digit != 0)
            replaceTop(d);
        break;
    case InputStringTypeOperator:
        if (startsOperand(top))
            pushToken(d);
        break;
    case InputStringTypeOther:
        break;
    }
}

void QVCalculatorInputModel::dealWithParluneInputNumberPoint() {
    const QString top = lastParluneInputString();
    switch (lastParluneInputStringType()) {
    // A point with no number before it starts "0.", and a second point in the same number is
    // ignored.
    case InputStringTypeEmpty:
        pushToken(kPointedZeroStart);
        break;
    case InputStringTypeNumber:
        if (!top.contains(kPoint))
            replaceTop(top + kPoint);
        break;
    case InputStringTypeOperator:
        if (startsOperand(top))
            pushToken(kPointedZeroStart);
        break;
    case InputStringTypeOther:
        break;
    }
}

void QVCalculatorInputModel::dealWithInputArithmeticOperate(const QString& operation) {
    // This empties just the line, not the result, so "2+3=" followed by "x" continues as "5x".
    cleanParluneInputDataIfNeeded();
    const QString top = lastParluneInputString();
    switch (lastParluneInputStringType()) {
    case InputStringTypeEmpty:
        pushToken(implicitOperand());
        pushToken(operation);
        break;
    case InputStringTypeNumber:
        if (isPointedZero(top))
            replaceTop(kZero);
        pushToken(operation);
        break;
    case InputStringTypeOperator:
        // A second operator replaces the first: "5+" and "-" give "5-". After "(" an operator is
        // ignored, so a bracket cannot begin with a sign.
        if (isBasicOperator(top))
            replaceTop(operation);
        else if (top == kPercent || top == kRightPair)
            pushToken(operation);
        break;
    case InputStringTypeOther:
        break;
    }
    updateParluneResultDisplay();
    playKeySound(operation);
}

void QVCalculatorInputModel::automaticParluneAddEnterOperation() {
    // The brackets have to be closed before "=" is pushed, because an ended line is recognised by
    // "=" being its last token.
    addMissingParluneRightPair();
    pushToken(kEnter);
}

void QVCalculatorInputModel::addMissingParluneRightPair() {
    // The count is taken once, before any push. For "(1+(2" it is 2, and the line becomes
    // "(1+(2))".
    for (qsizetype missing = countOfParluneLackRightPair(); missing > 0; --missing)
        pushToken(kRightPair);
}

void QVCalculatorInputModel::cleanParluneInputDataIfNeeded() {
    if (lastParluneInputString() == kEnter)
        cleanParluneInputData();
}

void QVCalculatorInputModel::cleanParluneInputData() {
    // The stack and its joined text are emptied together; popToken cuts the text by token length
    // and relies on the two matching.
    inputStack_.popAll();
    typedLine_.clear();
}

void QVCalculatorInputModel::cleanParluneOutputData() {
    resultStr_ = kZero;
    textToDisplay_ = QString();
}

// The line stays as it is. On an empty line the new result then serves as the first operand: with
// "7" set here, "+" gives "7+".
void QVCalculatorInputModel::setResultStr(const QString& result) {
    resultStr_ = result;
    show();
}

// Numbers grow this way: each digit swaps the top token for a longer one, so a number stays one
// token. On an empty stack this is a plain push.
void QVCalculatorInputModel::replaceTop(const QString& token) {
    popToken();
    pushToken(token);
}

void QVCalculatorInputModel::pushToken(const QString& token) {
    inputStack_.push(token);
    typedLine_ += token;
}

void QVCalculatorInputModel::popToken() {
    // The text loses exactly the characters of the removed token. An empty stack gives no token,
    // and nothing changes.
    if (const std::optional<QString> top = inputStack_.pop())
        typedLine_.chop(top->size());
}

// After a failed computation the result holds the error text, which must not enter a formula, so
// "0" is used instead.
QString QVCalculatorInputModel::implicitOperand() const {
    return typeForParluneString(resultStr_) == InputStringTypeNumber ? resultStr_ : kZero;
}

// Computing and display ---------------------------------------------------------------------

// Both are null when no character is left, as a join of the tokens is.
QString QVCalculatorInputModel::displayStrFromParluneCurrentInputStack() const {
    return typedLine_.isEmpty() ? QString() : typedLine_;
}

QString QVCalculatorInputModel::computeStrFromParluneCurrentInputStatck() const {
    const QString top = lastParluneInputString();
    // A trailing basic operator is left out so that an unfinished line can be computed: "12+3x" is
    // cut from 5 characters to 4, "12+3". A final "=" stays in the text.
    const qsizetype length = typedLine_.size() - (isBasicOperator(top) ? top.size() : 0);
    if (length == typedLine_.size())
        return displayStrFromParluneCurrentInputStack();
    return length > 0 ? typedLine_.first(length) : QString();
}

// Returns the value, or nothing when the check rejects the text or the value is infinite or not a
// number. The display update passes null for the error because it needs only the value.
std::optional<double>
QVCalculatorInputModel::computeParluneInputText(const QString& text,
                                                std::optional<NSError>* error) {
    // The check computes the line; its value is the result.
    std::optional<double> value;
    const bool computable = MSExpressionHelper::helperCheckParluneExpression(
        text,
        [error](const NSError& failure, NSRange range) {
            qCDebug(lcInput).noquote()
                << "error:" << failure.localizedDescription()
                << QStringLiteral(", rang: {%1, %2}").arg(range.location).arg(range.length);
            MSStoreError(error, failure);
        },
        &value, lineParser_);
    if (!computable)
        return std::nullopt;
    qCDebug(lcInput).noquote() << "compute result:"
                               << platform::NumberText::fixed(value.value_or(0), 6);
    // An overflow has no digits to show; it fails like any other computation.
    if (value && !std::isfinite(*value)) {
        MSStoreError(error, NSError::errorWithReason(MSReasonComputeFailed));
        return std::nullopt;
    }
    return value;
}

void QVCalculatorInputModel::updateParluneResultDisplay() {
    // Set before anything else because storeCalculation later builds the history row from this
    // text.
    textToDisplay_ = displayStrFromParluneCurrentInputStack();
    bool storesLine = false;
    std::optional<double> lineValue;
    switch (lastParluneInputStringType()) {
    case InputStringTypeEmpty:
        resultStr_ = kZero;
        break;
    case InputStringTypeNumber:
        // While a number is being typed, the result line shows that number and not the sum so far:
        // "12+3" shows "3", and the "x" in "12+3x" brings up 15.
        resultStr_ = lastParluneInputString();
        break;
    case InputStringTypeOperator: {
        const QString formula = computeStrFromParluneCurrentInputStatck();
        const std::optional<double> value = computeParluneInputText(formula, nullptr);
        if (lastParluneInputString() == kEnter) {
            storesLine = finishLine(value, formula);
            lineValue = value;
        } else if (value)
            // An unfinished line keeps showing its last good result.
            resultStr_ = NSString::decimalNumberParluneWithNSNumber(*value);
        break;
    }
    case InputStringTypeOther:
        break;
    }
    show();
    // Storing and listing the line take longer than a frame: the person sees the result first.
    if (storesLine) {
        if (outputs_.drawNow)
            outputs_.drawNow();
        // Runs after show, so the row gets the same line and result that the screen was given.
        storeCalculation(lineValue);
    }
}

// A line ended by "=": its result or the error text, the result speech and the offline tip;
// the line is to be stored unless it repeats the line ended last.
bool QVCalculatorInputModel::finishLine(std::optional<double> value, const QString& formula) {
    if (value) {
        resultStr_ = NSString::decimalNumberParluneWithNSNumber(*value);
        // Speech and the offline tip both depend on the sound setting, and a failed line gets
        // neither.
        if (soundSwitchAllows()) {
            // Whatever a key typed within the delay is what gets spoken.
            platform::Scheduler::shared().runAfter(kResultSpeechDelay, [self = shared_from_this()] {
                QVSoundManager::shareInstance().speechForParluneResultStr(self->resultStr_);
            });
            if (outputs_.resultSpeechScheduled)
                outputs_.resultSpeechScheduled();
            if (!KelvorQVSettingsAppConfig::shareInstance().internetConnected())
                offlineTipGuard_.run([this] {
                    if (outputs_.showTip)
                        outputs_.showTip(KelvorOxloLocalizeUtil::localizedStringForKey(
                            kUnableToPlayAudioTip, kUnableToPlayAudioTip));
                });
        }
    } else {
        // This text is typed as Other, so a following "%" finds no number to work on and an
        // operator starts from "0".
        resultStr_ = NSString::kResultErrorText;
    }
    // Formulas are compared as text, including the "=", and with the last one only. A failed line
    // is stored too, unless it is a repeat.
    const bool stores = formula != lastFormulaStr_;
    lastFormulaStr_ = formula;
    return stores;
}

void QVCalculatorInputModel::storeCalculation(const std::optional<double>& value) {
    // The clock is read once, so the row's date and its milliseconds cannot fall on different
    // days.
    const QDateTime now = platform::Scheduler::shared().now();
    ComputeHistory row;
    // The displayed line already ends in "=", so "1+2=" and "3" give "1+2=3".
    row.setCaculationFormula(textToDisplay_ + resultStr_);
    row.setCaculationDate(computeDateFormatter().string(now));
    row.setCaculationTime(qint64(getMillisecondForDate(now)));
    // A failed line keeps its error text in the formula, but its numeric result stays unset.
    if (value)
        row.setCalcResult(resultStr_);
    saveRow(row, 1);
    QVRateForAskManager& rating = QVRateForAskManager::shareInstance();
    // Counted here and not in saveRow, so retries do not add to it.
    rating.setCalculationCount(rating.calculationCount() + 1);
}

void QVCalculatorInputModel::saveRow(const ComputeHistory& row, int attempt) {
    DBRecordHelper& store = DBRecordHelper::sharedHelper();
    // The insert works on a copy that is then announced to the listeners, while a retry starts
    // again from the untouched row.
    ComputeHistory stored = row;
    if (stored.insertRecord()) {
        platform::NotificationCenter::defaultCenter().post(kComputeHistoryDidChangeNotification,
                                                           nullptr, storedRowInfo(stored));
    } else if (store.lastFailureIsPassing() && attempt < kStoreAttempts) {
        // The row keeps the time of its "=", so it lands in its place in the list however
        // late it is stored.
        platform::Scheduler::shared().runAfter(
            kStoreRetryDelay,
            [self = shared_from_this(), row, attempt] { self->saveRow(row, attempt + 1); });
    } else {
        qCWarning(lcInput).noquote()
            << "calculation not stored:" << row.caculationFormula().left(80);
        // No tip is shown from here: the notice is left with the store, and tellHistoryNotices
        // shows the ones it takes from there.
        store.report(DBRecordHelper::Notice::NotSaving);
    }
}

void QVCalculatorInputModel::tellHistoryNotices() const {
    DBRecordHelper& store = DBRecordHelper::sharedHelper();
    for (const DBRecordHelper::Notice notice : store.takeNotices()) {
        // The set-aside text carries a "%ld" placeholder, which is replaced as plain text by the
        // number of kept rows.
        const QString tip =
            notice == DBRecordHelper::Notice::SetAside
                ? KelvorOxloLocalizeUtil::localizedStringForKey(kHistorySetAsideTip)
                      .replace(QLatin1String("%ld"), QString::number(store.keptRows()))
                : KelvorOxloLocalizeUtil::localizedStringForKey(kHistoryNotSavedTip);
        if (outputs_.showTip)
            outputs_.showTip(tip);
    }
}

void QVCalculatorInputModel::show() const {
    // Each callback is optional. The line shown is the text of the last update, so tokens pushed
    // since then do not appear before the next one.
    if (outputs_.showTypedLine)
        outputs_.showTypedLine(textToDisplay_);
    if (outputs_.showResult)
        outputs_.showResult(resultStr_);
}

quint64 QVCalculatorInputModel::getMillisecondForDate(const QDateTime& date) {
    return quint64(date.toMSecsSinceEpoch());
}

// Sounds ------------------------------------------------------------------------------------

bool QVCalculatorInputModel::soundSwitchAllows() const {
    // A model that does not follow the switch may always play. Key sounds, result speech and the
    // offline tip all ask here.
    return !followsSoundSwitch() || QVSoundManager::shareInstance().isSoundEnable();
}

void QVCalculatorInputModel::playKeySound(const QString& key) const {
    if (soundSwitchAllows())
        QVSoundManager::shareInstance().playSoundForParluneButtonStr(key);
}

// Tokens ------------------------------------------------------------------------------------

QVCalculatorInputModel::InputStringType
QVCalculatorInputModel::typeForParluneString(const QString& text) const {
    if (text.isEmpty())
        return InputStringTypeEmpty;
    // This test has to come before the length test, which takes any text of two or more characters
    // for a number.
    if (text == NSString::kResultErrorText)
        return InputStringTypeOther;
    // All operator tokens are one character long, so longer text such as "12", "0." or a result
    // like "-5" can be taken as a number without parsing it.
    if (text.size() > 1 || numberTypeStrs().contains(text))
        return InputStringTypeNumber;
    if (operationTypeStrs().contains(text))
        return InputStringTypeOperator;
    return InputStringTypeOther;
}

QString QVCalculatorInputModel::lastParluneInputString() const {
    // An empty stack gives an empty string, which the type check reports as Empty.
    return inputStack_.peek().value_or(QString());
}

QVCalculatorInputModel::InputStringType QVCalculatorInputModel::lastParluneInputStringType() const {
    return typeForParluneString(lastParluneInputString());
}

qsizetype QVCalculatorInputModel::countOfParluneLackRightPair() const {
    const QStringList& tokens = inputStack_.stack();
    // For "(1+(2)" this is 2 - 1 = 1, so one bracket is still open.
    return tokens.count(kLeftPair) - tokens.count(kRightPair);
}

const QStringList& QVCalculatorInputModel::numberTypeStrs() {
    static const QStringList strs{"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", kPoint};
    return strs;
}

const QStringList& QVCalculatorInputModel::operationTypeStrs() const {
    static const QStringList colourSkin{kPlus,    kMinus,    kMultiply,  kDivide,
                                        kPercent, kLeftPair, kRightPair, kEnter};
    // The themed list is the other one plus "×". Both are built once and shared by all models.
    static const QStringList themed = colourSkin + QStringList{kMultiplicationSign};
    return screen_ == Screen::Themed ? themed : colourSkin;
}

const platform::DateFormatter& QVCalculatorInputModel::computeDateFormatter() const {
    // Made on first use and then kept for later rows. It writes only the day; the exact moment
    // goes into the row separately as milliseconds.
    if (!computeDateFormatter_)
        computeDateFormatter_ =
            std::make_unique<platform::DateFormatter>(QStringLiteral("yyyy-MM-dd"));
    return *computeDateFormatter_;
}

const platform::DateFormatter& QVCalculatorInputModel::clearTimeFormatter() const {
    // Also made on first use and kept, but its text goes down to the second.
    if (!clearTimeFormatter_)
        clearTimeFormatter_ =
            std::make_unique<platform::DateFormatter>(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return *clearTimeFormatter_;
}
