/*
 * Tests the calculator's input model without a screen. Key strings are turned into calls of the
 * model's key handlers, what it reports is collected in Seen, and the outcome is compared with the
 * rows in the history store. Two tables cover the keypad and the keyboard; the other tests cover
 * the running result, storing under locks and on full disks, the rating count, and sound. Delays
 * and retries are driven by a manual clock, so a test decides exactly how much time has passed.
 * The fixture's model is made on first use and shared by the rest of the test.
 */
#include "calculator/QVCalculatorInputModel.h"

#include "calculator/CalculatorKeys.h"
#include "calculator/CalculatorNotifications.h"
#include "calculator/history/ComputeHistory.h"
#include "calculator/history/DBRecordHelper.h"
#include "calculator/sound/QVSoundManager.h"
#include "calculator/sound/QVSounds.h"
#include "calculator/sound/SoundTestSupport.h"
#include "history/HistoryStoreFixture.h"
#include "history/SmallDisk.h"
#include "shell/KelvorOxloLocalizeUtil.h"
#include "shell/QVRateForAskManager.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include <sqlite3.h>

namespace {

using Screen = QVCalculatorInputModel::Screen;

// A model on a fresh data folder and manual clock, driven by key strings: digits, ".", "+",
// "-", "x", "÷", "(", ")", "%", "=", "C" for AC and "<" for backspace.
class InputModelTest : public SoundTest {
protected:
    void SetUp() override {
        SoundTest::SetUp();
        // The rating manager is a shared object that outlives a test, so its counter and flag are
        // put back to the state of a new launch.
        QVRateForAskManager::shareInstance().setCalculationCount(0);
        QVRateForAskManager::shareInstance().setHaveAskForRate(false);
        platform::NotificationCenter& center = platform::NotificationCenter::defaultCenter();
        center.addObserver(this, kComputeHistoryDidChangeNotification,
                           [this](const platform::Notification&) { ++seen.historyChanges; });
        // As a screen in view does, the model shows what the history store has to tell.
        center.addObserver(this, kHistoryNoticesNotification,
                           [this](const platform::Notification&) {
                               // The model is made on first use, so a notice can arrive before
                               // there is one to tell it.
                               if (model_)
                                   model_->tellHistoryNotices();
                           });
    }
    void TearDown() override {
        // Both observers capture this fixture, so they are removed before the base class takes its
        // own parts down.
        platform::NotificationCenter::defaultCenter().removeObserver(this);
        SoundTest::TearDown();
    }

    // What the outputs were told, and the stored lines announced.
    struct Seen {
        QString line, result;
        int historyChanges = 0;
        int speechScheduled = 0;
        QStringList tips;
    };

    // The outputs hold a reference to the given Seen, which must therefore live as long as the
    // model can still report. Tests with a second model pass their own guard and Seen, or share
    // the guard to act as a second screen.
    std::shared_ptr<QVCalculatorInputModel> makeModel(Screen screen, platform::OnceGuard& guard,
                                                      Seen& seen) {
        auto made = QVCalculatorInputModel::create(screen, guard);
        // drawNow is left empty, so the tests run without that output.
        made->setOutputs({
            .showTypedLine = [&seen](const QString& line) { seen.line = line; },
            .showResult = [&seen](const QString& result) { seen.result = result; },
            .showTip = [&seen](const QString& tip) { seen.tips.append(tip); },
            .resultSpeechScheduled = [&seen] { ++seen.speechScheduled; },
            .drawNow = {},
        });
        return made;
    }
    // The screen argument counts on the first call of a test and is ignored afterwards, so a
    // themed test has to ask for its screen before it presses a key.
    QVCalculatorInputModel& model(Screen screen = Screen::ColourSkin) {
        if (!model_)
            model_ = makeModel(screen, guard, seen);
        return *model_;
    }

    // Digits are sent as tag 100 plus their value, so "7" is 107, and the point is 110. A
    // character with no key fails the test, so a typing slip in a sequence does not pass
    // unnoticed.
    static void press(QVCalculatorInputModel& m, const QString& keys) {
        for (const QChar key : keys) {
            if (key.isDigit())
                m.onNumberParluneButtonTouched(100 + key.digitValue());
            else if (key == u'.')
                m.onNumberParluneButtonTouched(110);
            else if (key == u'+')
                m.onPlusParluneButtonTouched();
            else if (key == u'-')
                m.onSubtractParluneButtonTouched();
            else if (key == u'x')
                m.onMutiplyParluneButtonTouched();
            else if (key == u'÷')
                m.onDivideParluneButtonTouched();
            else if (key == u'(')
                m.onLeftPairParluneButtonTouched();
            else if (key == u')')
                m.onRightPairParluneButtonTouched();
            else if (key == u'%')
                m.onPercentParluneButtonTouched();
            else if (key == u'=')
                m.onEnterParluneButtonTouched();
            else if (key == u'C')
                m.onAcParluneButtonTouched();
            else if (key == u'<')
                m.onInputDeleteParluneButtonTouched();
            else
                ADD_FAILURE() << "no key " << QString(key).toStdString();
        }
    }
    void press(const QString& keys) { press(model(), keys); }

    static QList<ComputeHistory> storedRows() {
        return ComputeHistory::findRecordsWithClause(ComputeHistory::kOldestFirstClause, {0});
    }
    // The stored formula includes its result, as in "12+3=15", so these lists also check what was
    // computed.
    static QStringList storedFormulas() {
        QStringList formulas;
        for (const ComputeHistory& row : storedRows())
            formulas.append(row.caculationFormula());
        return formulas;
    }
    // One field of the audio events of one kind ("speech" texts, "file" names), in order.
    QStringList audio(const char* kind, const char* field) const {
        QStringList values;
        // Each logged line is a JSON object. Lines of another kind are skipped, so spoken results
        // can be checked without regard to other audio events.
        for (const QByteArray& line : events->lines) {
            const QJsonObject event = QJsonDocument::fromJson(line).object();
            if (event.value("event") == QLatin1String(kind))
                values.append(event.value(QLatin1String(field)).toString());
        }
        return values;
    }
    QStringList spoken() const { return audio("speech", "text"); }

    // Declared before model_ and so destroyed after it, which keeps seen alive for the outputs
    // that write to it.
    platform::OnceGuard guard;
    Seen seen;

private:
    std::shared_ptr<QVCalculatorInputModel> model_;
};

// The decision table of the keys, one sequence per row, each on a fresh screen and database.
struct KeyCase {
    // The keys are UTF-8 because of the division sign. The line and the result are those after the
    // last key, and the stored formulas are listed oldest first.
    const char* keys;
    const char* line;
    const char* result;
    QStringList stored;
};

// GoogleTest finds this by the argument's type and prints the keys of a failing case instead of
// its raw bytes.
void PrintTo(const KeyCase& c, std::ostream* out) {
    *out << '"' << c.keys << '"';
}

class InputModelKeys : public InputModelTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(InputModelKeys, LineResultAndStoredRows) {
    QVSounds::selectSound(QVSoundTypeSilent);
    const KeyCase& c = GetParam();
    press(QString::fromUtf8(c.keys));
    EXPECT_EQ(model().textToDisplay(), QString::fromUtf8(c.line));
    EXPECT_EQ(model().resultStr(), QString::fromUtf8(c.result));
    // The first two checks ask the model; these ask what it told its outputs, so a changed value
    // that was not passed on is caught.
    EXPECT_EQ(seen.line, model().textToDisplay()) << "the typed line is shown";
    EXPECT_EQ(seen.result, model().resultStr()) << "the result is shown";
    EXPECT_EQ(storedFormulas(), c.stored);
    // One notification for each stored row: a repeated line that is not stored must not announce a
    // change either.
    EXPECT_EQ(seen.historyChanges, c.stored.size());
}

// In "1-3=x2=" the result -2 becomes the first operand, giving -4. In "5+(=" the missing operand
// is the 5 shown so far. In "50+10%" the percentage is taken of the 50, so 5 is added. A lone "0."
// loses its point to the next operator, and "0.=" does no more than that: a second equals is
// needed to store "0=0", whereas "12.+3" keeps its point. After a closed bracket, digits and the
// point are ignored.
const KeyCase kKeyCases[] = {
    // A fresh screen shows 0; "=" on it stores nothing, "%" computes 0%=.
    {"", "", "0", {}},
    {"=", "", "0", {}},
    {"%", "0%=", "0", {"0%=0"}},
    // Digits and the point.
    {"00", "0", "0", {}},
    {"05", "5", "5", {}},
    {"007", "7", "7", {}},
    {".", "0.", "0.", {}},
    {"0.0", "0.0", "0.0", {}},
    {"1.2.3", "1.23", "1.23", {}},
    {"5x.", "5x0.", "0.", {}},
    {"(1)2", "(1)", "1", {}},
    {"(1).", "(1)", "1", {}},
    {"0.%5", "0%", "0", {}},
    {"50%2", "2", "2", {"50%=0.5"}},
    {"12.+3=", "12.+3=", "15", {"12.+3=15"}},
    // Brackets: "(" only opens a line or follows a basic operator; ")" closes after a number
    // or "%" while a bracket is open.
    {"5(", "5", "5", {}},
    {"((", "(", "0", {}},
    {"(1)(", "(1)", "1", {}},
    {")", "", "0", {}},
    {"5)", "5", "5", {}},
    {"(2))", "(2)", "2", {}},
    {"(1+(2)x3)", "(1+(2)x3)", "7", {}},
    {"(1+(2)x3=", "(1+(2)x3)=", "7", {"(1+(2)x3)=7"}},
    {"(.)", "(0)", "0", {}},
    {"(0.%)", "(0%)", "0", {}},
    {"(50%)", "", "0", {"(50%)=0.5"}},
    // Basic operators.
    {"+", "0+", "0", {}},
    {"7+x", "7x", "7", {}},
    {"(+", "(", "0", {}},
    {"0.+", "0+", "0", {}},
    {"2+3x", "2+3x", "5", {}},
    {"2+(", "2+(", "2", {}},
    {"3=+", "3+", "3", {"3=3"}},
    {"3=+2=", "3+2=", "5", {"3=3", "3+2=5"}},
    {"3=-1=", "3-1=", "2", {"3=3", "3-1=2"}},
    {"1-3=x2=", "-2x2=", "-4", {"1-3=-2", "-2x2=-4"}},
    {"1-3=.", "0.", "0.", {"1-3=-2"}},
    {"1-3=(=", "(-2)=", "-2", {"1-3=-2", "(-2)=-2"}},
    // "=": a missing operand is the result, missing brackets are closed.
    {"5+=", "5+5=", "10", {"5+5=10"}},
    {"2x=", "2x2=", "4", {"2x2=4"}},
    {"5+(=", "5+(5)=", "10", {"5+(5)=10"}},
    {"(5+=", "(5+5)=", "10", {"(5+5)=10"}},
    {"(=", "(0)=", "0", {"(0)=0"}},
    {"(2+3=", "(2+3)=", "5", {"(2+3)=5"}},
    {"0.=", "0", "0", {}},
    {"0.==", "0=", "0", {"0=0"}},
    {"12+3===", "12+3=", "15", {"12+3=15"}},
    {"1÷3=", "1÷3=", "0.333333", {"1÷3=0.333333"}},
    {"10÷4=", "10÷4=", "2.5", {"10÷4=2.5"}},
    {".1+.2=", "0.1+0.2=", "0.3", {"0.1+0.2=0.3"}},
    // "%" ends the line, so it works as percent and equals; a new digit starts afresh. It
    // follows only a number: after an operator, ")" included, it is ignored.
    {"50+10%", "50+10%=", "55", {"50+10%=55"}},
    {"200=%", "200%=", "2", {"200=200", "200%=2"}},
    {"0.%=", "0%=", "0", {"0%=0"}},
    {"5+%", "5+", "5", {}},
    {"(2+3)%", "(2+3)", "5", {}},
    // After "=" a digit, point or "(" starts a new line.
    {"3=5", "5", "5", {"3=3"}},
    {"3=.", "0.", "0.", {"3=3"}},
    {"3=(", "(", "3", {"3=3"}},
    {"3=)", "", "0", {"3=3"}},
    // A failed line shows and stores Error; the next line starts from 0.
    {"1÷0=", "1÷0=", "Error", {"1÷0=Error"}},
    {"1÷0=+", "0+", "0", {"1÷0=Error"}},
    {"1÷0=%", "", "0", {"1÷0=Error"}},
    {"1÷0=5", "5", "5", {"1÷0=Error"}},
    // Backspace removes one token; after "=" only the "=", so the line is open again.
    {"12<", "", "0", {}},
    {"<", "", "0", {}},
    {"12+3=<", "12+3", "3", {"12+3=15"}},
    {"12+3=<=", "12+3=", "15", {"12+3=15"}},
    // AC clears the line and the result but not the last stored line.
    {"1+2C", "", "0", {}},
    {"1+1=C1+1=", "1+1=", "2", {"1+1=2"}},
    {"1+1=2+2=1+1=", "1+1=", "2", {"1+1=2", "2+2=4", "1+1=2"}},
    // The result follows a line taken back and typed on, into where a number was.
    {"12+3x<4x", "12+34x", "46", {}},
    {"12+345+<<6+", "12+6+", "18", {}},
    {"123+4567x<<45x", "123+45x", "168", {}},
    {"50+10%<<x2=", "50+10x2=", "70", {"50+10%=55", "50+10x2=70"}},
    {"9x9+C8+", "8+", "8", {}},
};

INSTANTIATE_TEST_SUITE_P(DecisionTable, InputModelKeys, ::testing::ValuesIn(kKeyCases));

// Keyboard presses, each character the key that types it ("\n" Enter, "\b" Backspace, "\x1b"
// Escape), go to the keys they stand for; other presses type nothing.
class InputModelKeyboard : public InputModelTest, public ::testing::WithParamInterface<KeyCase> {
protected:
    // For digits, signs and letters the Qt key code equals the code of the upper-case character,
    // so "x" becomes Key_X. Enter, Backspace and Escape have codes of their own and are mapped by
    // hand. Characters that stand for no key are passed over in silence, unlike in press().
    void type(const QString& text) {
        for (const QChar character : text) {
            int key = character.toUpper().unicode();
            if (character == u'\n')
                key = Qt::Key_Return;
            else if (character == u'\b')
                key = Qt::Key_Backspace;
            else if (character == u'\x1b')
                key = Qt::Key_Escape;
            if (const auto which = CalculatorKeys::keyForKeyboard(key, QString(character), false))
                CalculatorKeys::press(model(), *which);
        }
    }
};

TEST_P(InputModelKeyboard, LineResultAndStoredRows) {
    QVSounds::selectSound(QVSoundTypeSilent);
    const KeyCase& c = GetParam();
    type(QString::fromUtf8(c.keys));
    EXPECT_EQ(model().textToDisplay(), QString::fromUtf8(c.line));
    EXPECT_EQ(model().resultStr(), QString::fromUtf8(c.result));
    EXPECT_EQ(storedFormulas(), c.stored);
}

// A comma types the point, "*", "x" and "X" all multiply, and "/" divides. In the third row
// 4x2x3x1÷4 is 6, and 9-6 is 3. In the fourth, 250 plus 10% of it is 275. The leading zero of the
// first row is dropped as on the keypad.
const KeyCase kKeyboardCases[] = {
    {"0123456789", "123456789", "123456789", {}},
    {"1.5+2,5=", "1.5+2.5=", "4", {"1.5+2.5=4"}},
    {"9-4*2x3X1/4\n", "9-4x2x3x1÷4=", "3", {"9-4x2x3x1÷4=3"}},
    {"(2+3)x50+10%", "(2+3)x50+10%=", "275", {"(2+3)x50+10%=275"}},
    {"12+3\b4=", "12+4=", "16", {"12+4=16"}},
    {"12+3\x1b", "", "0", {}},
    // Letters, blanks and other signs press nothing.
    {"1 a;2", "12", "12", {}},
};

INSTANTIATE_TEST_SUITE_P(Keyboard, InputModelKeyboard, ::testing::ValuesIn(kKeyboardCases));

// With the last argument true even a digit types nothing. The letter "c" is no shortcut for AC;
// Escape is. Enter on the number pad and the equals sign both give the Enter key.
TEST(CalculatorKeysTest, CommandKeysAndUnknownPressesTypeNothing) {
    EXPECT_EQ(CalculatorKeys::keyForKeyboard(Qt::Key_1, "1", true), std::nullopt);
    EXPECT_EQ(CalculatorKeys::keyForKeyboard(Qt::Key_C, "c", false), std::nullopt);
    EXPECT_EQ(CalculatorKeys::keyForKeyboard(Qt::Key_Enter, "\r", false),
              CalculatorKeys::Key::Enter);
    EXPECT_EQ(CalculatorKeys::keyForKeyboard(Qt::Key_Equal, "=", false),
              CalculatorKeys::Key::Enter);
    EXPECT_EQ(CalculatorKeys::keyForKeyboard(Qt::Key_Escape, "\x1b", false),
              CalculatorKeys::Key::AC);
}

// The two screens differ here in "×", an operator on the themed screen and Other on the
// colour-skin one. Of the listed tokens longer than one character, "Error" is Other and the rest
// count as numbers, even "ab". A null and an empty string are treated alike.
TEST_F(InputModelTest, TokensAreTypedByTheListsOfTheirScreen) {
    platform::OnceGuard themedGuard;
    Seen themedSeen;
    const auto themed = makeModel(Screen::Themed, themedGuard, themedSeen);
    using T = QVCalculatorInputModel::InputStringType;
    const struct {
        QString text;
        T colourSkin, themed;
    } cases[] = {
        {QString(), T::InputStringTypeEmpty, T::InputStringTypeEmpty},
        {"", T::InputStringTypeEmpty, T::InputStringTypeEmpty},
        {"7", T::InputStringTypeNumber, T::InputStringTypeNumber},
        {".", T::InputStringTypeNumber, T::InputStringTypeNumber},
        {"12", T::InputStringTypeNumber, T::InputStringTypeNumber},
        {"-1.25", T::InputStringTypeNumber, T::InputStringTypeNumber},
        {"ab", T::InputStringTypeNumber, T::InputStringTypeNumber},
        {"Error", T::InputStringTypeOther, T::InputStringTypeOther},
        {"÷", T::InputStringTypeOperator, T::InputStringTypeOperator},
        {"=", T::InputStringTypeOperator, T::InputStringTypeOperator},
        {"×", T::InputStringTypeOther, T::InputStringTypeOperator},
        {"a", T::InputStringTypeOther, T::InputStringTypeOther},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(model().typeForParluneString(c.text), c.colourSkin) << c.text.toStdString();
        EXPECT_EQ(themed->typeForParluneString(c.text), c.themed) << c.text.toStdString();
    }
}

TEST_F(InputModelTest, AnOverflowingLineFailsLikeAnyOther) {
    // Forty factors of nearly 10^9 make a product near 10^360, beyond the largest double of about
    // 1.8 x 10^308.
    const QString line = QStringList(40, "999999999").join("x");
    press(line + "=");
    EXPECT_EQ(model().resultStr(), "Error");
    EXPECT_EQ(storedFormulas(), QStringList{line + "=Error"});
    // Removes the equals sign, which opens the failed line again. The result must leave Error and
    // go back to the last number.
    press("<");
    EXPECT_EQ(model().resultStr(), "999999999") << "the last number, as typed";
    press("x");
    EXPECT_EQ(model().resultStr(), "999999999") << "an unfinished line keeps its last result";
}

// A line far longer than the stretch near its end that the engine keeps most of its state for.
TEST_F(InputModelTest, TheResultFollowsEditsOfALongLine) {
    // The line is 301 ones. Two backspaces take the equals sign and the last one, leaving 300 ones
    // and a trailing plus.
    press(QStringLiteral("1+").repeated(300) + "1=");
    EXPECT_EQ(model().resultStr(), "301");
    press("<<");
    EXPECT_EQ(model().resultStr(), "300");
    // Two hundred backspaces take away a hundred ones with their plus signs. The "x" then replaces
    // the trailing plus, so the last of the 200 ones is multiplied: 199+3=202.
    press(QStringLiteral("<<").repeated(100) + "x3=");
    EXPECT_EQ(model().resultStr(), "202") << "200 ones, the last times three";
    press("C7+");
    EXPECT_EQ(model().resultStr(), "7");
}

// A sum of history rows continued, and two screens typing in turn.
TEST_F(InputModelTest, TheResultFollowsASumAndAnotherScreen) {
    press("5+6=");
    // These calls put the model in the state of a shown sum: no typed line, and 40 as the result.
    // The next operator must continue from 40 and not from the 11 of the line before.
    model().cleanParluneInputData();
    model().cleanParluneOutputData();
    model().updateParluneResultDisplay();
    model().setResultStr("40");
    press("+2=");
    EXPECT_EQ(model().resultStr(), "42");

    platform::OnceGuard otherGuard;
    Seen otherSeen;
    auto other = makeModel(Screen::Themed, otherGuard, otherSeen);
    // The keys of both models alternate, so one line's partial result must not leak into the
    // other: 1+2+3 is 6 here and 1+5+5 is 11 there.
    press("C1+2+");
    press(*other, "1+5+");
    press("3+");
    press(*other, "5+");
    EXPECT_EQ(model().resultStr(), "6");
    EXPECT_EQ(other->resultStr(), "11");
}

TEST_F(InputModelTest, TagsOutsideTheKeypadOnlyRefresh) {
    press("3=");
    // One below and one above the accepted tags 100 to 110. A real digit would have started a new
    // line after "3=", so the unchanged line shows that neither was taken.
    model().onNumberParluneButtonTouched(99);
    model().onNumberParluneButtonTouched(111);
    EXPECT_EQ(model().textToDisplay(), "3=") << "the ended line stays";
}

TEST_F(InputModelTest, AStoredRowCarriesTheLineItsDayAndTime) {
    // Fixed in UTC with odd milliseconds, to show that the stored time keeps its full precision.
    // The stored date is the local day, hence the conversion below.
    const QDateTime now(QDate(2024, 5, 1), QTime(10, 30, 15, 123), QTimeZone::utc());
    clock->setNow(now);
    press("12+3=");
    press("1÷0=");
    const QList<ComputeHistory> rows = storedRows();
    ASSERT_EQ(rows.size(), 2);
    const QString day = now.toLocalTime().toString("yyyy-MM-dd");
    for (const ComputeHistory& row : rows) {
        EXPECT_EQ(row.caculationDate(), day);
        // The clock does not move between the two lines, so both rows carry the same time and
        // their order has to come from something else.
        EXPECT_EQ(row.caculationTime(), now.toMSecsSinceEpoch());
        EXPECT_FALSE(row.isNote());
        EXPECT_FALSE(row.isCleared());
        EXPECT_TRUE(row.clearTime().isEmpty());
        EXPECT_TRUE(row.noteStr().isEmpty());
        // The numeric field stays at zero; the result is kept as text in calcResult.
        EXPECT_EQ(row.caculationResult(), 0);
    }
    EXPECT_EQ(rows[0].caculationFormula(), "12+3=15");
    EXPECT_EQ(rows[0].calcResult(), "15");
    EXPECT_EQ(rows[1].caculationFormula(), "1÷0=Error");
    EXPECT_TRUE(rows[1].calcResult().isEmpty()) << "a failed line has no result";
}

TEST_F(InputModelTest, ALineKeptOutByALockIsStoredOnceTheLockGoes) {
    press("1+1=");
    const QString file = DBRecordHelper::sharedHelper().databasePath();
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.toUtf8().constData(), &other), SQLITE_OK);
    // Takes the write lock from a second connection. Reading is still possible, so the stored rows
    // can be checked while the model's insert is held up.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    press("2+2=");
    EXPECT_EQ(storedFormulas(), QStringList{"1+1=2"});
    EXPECT_EQ(seen.line, "2+2=") << "the line stays on screen";
    // Three seconds of retries must neither store the line nor give it up.
    clock->advance(3);
    EXPECT_EQ(storedFormulas(), QStringList{"1+1=2"});
    ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    // A quarter of a second after the lock is gone the waiting line is stored, and it is announced
    // once like the first.
    clock->advance(0.25);
    EXPECT_EQ(storedFormulas(), (QStringList{"1+1=2", "2+2=4"}));
    EXPECT_EQ(seen.historyChanges, 2);
    EXPECT_TRUE(seen.tips.isEmpty());
}

TEST_F(InputModelTest, HistoryThatCannotBeSavedIsToldOncePerLaunch) {
    press("1+1=");
    // A column this version does not fill: no row can be stored, however often it is tried.
    const QString file = DBRecordHelper::sharedHelper().databasePath();
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.toUtf8().constData(), &other), SQLITE_OK);
    // The trigger refuses every insert while reading goes on as before, so this failure does not
    // pass with time as a lock does.
    ASSERT_EQ(sqlite3_exec(other,
                           "ALTER TABLE ComputeHistory ADD COLUMN f INTEGER NOT NULL"
                           " DEFAULT 0; CREATE TRIGGER t BEFORE INSERT ON ComputeHistory"
                           " BEGIN SELECT RAISE(ABORT, 'refused'); END",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(other);
    press("2+2=");
    press("3+3=");
    // Long enough for the retries of both lines to run out. Two lines are lost, yet a single tip
    // is shown, and the display goes on working.
    clock->advance(60);
    EXPECT_EQ(storedFormulas(), QStringList{"1+1=2"});
    EXPECT_EQ(seen.tips, QStringList{kHistoryNotSavedTip});
    EXPECT_EQ(seen.line, "3+3=");
    EXPECT_EQ(seen.result, "6");
}

TEST_F(InputModelTest, ALockThatOutlastsTheRetriesIsTold) {
    press("1+1=");
    sqlite3* other = nullptr;
    ASSERT_EQ(
        sqlite3_open(DBRecordHelper::sharedHelper().databasePath().toUtf8().constData(), &other),
        SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    press("2+2=");
    // Nothing is told while retries are still running at 5 seconds; by 15 seconds the model has
    // given up and says so.
    clock->advance(5);
    EXPECT_TRUE(seen.tips.isEmpty()) << "still trying";
    clock->advance(10);
    EXPECT_EQ(seen.tips, QStringList{kHistoryNotSavedTip});
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
}

// The folder of the history file, made when missing.
QString historyFolder() {
    return QFileInfo(DBRecordHelper::sharedHelper().databasePath()).absolutePath();
}

// A history file on a disk with little room left: every line is stored while its row fits,
// and the person is told nothing. With less room than the journal beside the file takes before
// it is folded in, only cutting the journal back makes room.
class NearlyFullDisk : public InputModelTest, public ::testing::WithParamInterface<qint64> {};

TEST_P(NearlyFullDisk, StoresEveryLineThatFits) {
    // The table is made and the file closed before the room is limited, so the test starts with a
    // finished file and measures what the lines need.
    ASSERT_TRUE(ComputeHistory::createTableIfNeeded());
    closeHistoryFile(dir.path());
    SmallDisk disk(historyFolder(), GetParam());
    constexpr int kLines = 60;
    // Each line begins with AC and differs from the one before, since a repeat of the last line
    // would not be stored and would spoil the count.
    for (int n = 1; n <= kLines; ++n)
        press(QStringLiteral("C%1+1=").arg(n));
    // Passes the time by which a lost line would have been told, so the absence of a tip means
    // something.
    clock->advance(15);
    EXPECT_EQ(storedRows().size(), kLines);
    EXPECT_EQ(storedFormulas().value(kLines - 1),
              QStringLiteral("%1+1=%2").arg(kLines).arg(kLines + 1));
    EXPECT_TRUE(seen.tips.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Room, NearlyFullDisk, ::testing::Values(200 * 1024, 40 * 1024),
                         [](const ::testing::TestParamInfo<qint64>& info) {
                             // Names the cases 200KB and 40KB; GoogleTest allows no blanks or
                             // punctuation in such names.
                             return std::to_string(info.param / 1024) + "KB";
                         });

// No room at all: the line is lost and the person told, once; lines are stored again as soon as
// there is room.
TEST_F(InputModelTest, NoRoomForALineIsToldOnceAndLinesAreStoredAgainOnceThereIsRoom) {
    // There is no room from the start, so even the history file cannot be set up before the first
    // line.
    SmallDisk disk(historyFolder(), 0);
    press("1+1=");
    press("C2+2=");
    clock->advance(15);
    EXPECT_TRUE(storedFormulas().isEmpty());
    EXPECT_EQ(seen.tips, QStringList{kHistoryNotSavedTip});
    disk.setFree(1024 * 1024);
    press("C3+3=");
    clock->advance(15);
    // The two earlier lines are not made up for once there is room, and storing the third does not
    // bring a second tip.
    EXPECT_EQ(storedFormulas(), QStringList{"3+3=6"});
    EXPECT_EQ(seen.tips, QStringList{kHistoryNotSavedTip});
}

TEST_F(InputModelTest, EveryStoredLineCountsTowardsTheRatingAsk) {
    const QVRateForAskManager& rating = QVRateForAskManager::shareInstance();
    press("1+1=");
    // The two equals repeat the ended line, "<=" opens and closes it unchanged, and the rest types
    // it anew after AC.
    press("==<=C1+1="); // repeats of the last line are not stored, so not counted
    EXPECT_EQ(rating.calculationCount(), 1);
    // A failed line is stored as Error and counts like a successful one.
    press("1÷0=");
    EXPECT_EQ(rating.calculationCount(), 2);
    EXPECT_FALSE(rating.shouldAskForRate());
    press("2x2=");
    EXPECT_EQ(rating.calculationCount(), 3);
    EXPECT_TRUE(rating.shouldAskForRate()) << "the third finished calculation is enough";
}

TEST_F(InputModelTest, ResultIsSpokenAQuarterSecondAfterEnter) {
    QVSounds::selectSound(QVSoundTypeSpeech);
    press("12+3=");
    EXPECT_EQ(seen.speechScheduled, 1);
    // The two steps close in on the delay: silent at 0.24 seconds, spoken at 0.25.
    clock->advance(0.24);
    EXPECT_TRUE(spoken().isEmpty());
    clock->advance(0.01);
    EXPECT_EQ(spoken(), QStringList{"15"});
    finishPlaying();

    press("="); // the ended line again: not stored, but spoken again
    clock->advance(0.25);
    EXPECT_EQ(spoken(), QStringList({"15", "15"}));
    finishPlaying();
    EXPECT_EQ(storedFormulas(), QStringList{"12+3=15"});

    // What the result shows when the delay runs out is what is spoken.
    press("2x4=9");
    clock->advance(0.25);
    EXPECT_EQ(spoken(), QStringList({"15", "15", "9"}));

    press("1÷0=");
    clock->advance(1);
    EXPECT_EQ(seen.speechScheduled, 3) << "a failed line is not spoken";
}

TEST_F(InputModelTest, ResultSpeechAndOfflineTipFollowModeNetworkAndSoundSwitch) {
    const QString tip =
        KelvorOxloLocalizeUtil::localizedStringForKey(kUnableToPlayAudioTip, kUnableToPlayAudioTip);
    // The last three columns are the expectations. On the colour-skin screen a result is scheduled
    // whatever the mode or network; it is spoken in the speech mode while online, and being
    // offline brings the tip even in the silent mode. On the themed screen the sound switch comes
    // first: with it off there is no schedule, no speech and no tip.
    const struct {
        const char* name;
        Screen screen;
        qint64 mode;
        bool online;
        bool soundSwitch;
        bool scheduled, spoken, tip;
    } cases[] = {
        {"colour skin, speech, online", Screen::ColourSkin, QVSoundTypeSpeech, true, true, true,
         true, false},
        {"colour skin, piano, online", Screen::ColourSkin, QVSoundTypePiano, true, true, true,
         false, false},
        {"colour skin, speech, offline", Screen::ColourSkin, QVSoundTypeSpeech, false, true, true,
         false, true},
        {"colour skin, silent, offline", Screen::ColourSkin, QVSoundTypeSilent, false, true, true,
         false, true},
        {"colour skin ignores the switch", Screen::ColourSkin, QVSoundTypeSpeech, true, false, true,
         true, false},
        {"themed, switch on, online", Screen::Themed, QVSoundTypeSpeech, true, true, true, true,
         false},
        {"themed, switch on, offline", Screen::Themed, QVSoundTypeSpeech, false, true, true, false,
         true},
        {"themed, switch off, online", Screen::Themed, QVSoundTypeSpeech, true, false, false, false,
         false},
        {"themed, switch off, offline", Screen::Themed, QVSoundTypeSpeech, false, false, false,
         false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QVSounds::selectSound(c.mode);
        setOnline(c.online);
        QVSoundManager::shareInstance().setSoundEnable(c.soundSwitch);
        // The event log is shared by the cases, so what the previous one spoke is dropped first.
        events->lines.clear();
        // The tip comes once per guard, so a case that reused the guard of an earlier offline case
        // would see none.
        platform::OnceGuard caseGuard;
        Seen caseSeen;
        const auto m = makeModel(c.screen, caseGuard, caseSeen);
        press(*m, "2+3=");
        clock->advance(0.25);
        EXPECT_EQ(caseSeen.speechScheduled, c.scheduled ? 1 : 0);
        EXPECT_EQ(spoken(), c.spoken ? QStringList{"5"} : QStringList{});
        EXPECT_EQ(caseSeen.tips, c.tip ? QStringList{tip} : QStringList{});
        finishPlaying();
    }
}

TEST_F(InputModelTest, OfflineTipComesOncePerGuard) {
    setOnline(false);
    // The failed line must not use up the guard either: the next line with a value still brings
    // the tip.
    press("1÷0=");
    EXPECT_TRUE(seen.tips.isEmpty()) << "only a line with a value tells";
    press("2+3=4x5=");
    EXPECT_EQ(seen.tips.size(), 1);

    Seen another;
    // Shares the fixture's guard but has its own Seen, so a tip from this second model would be
    // seen separately.
    const auto second = makeModel(Screen::ColourSkin, guard, another);
    press(*second, "6+1=");
    EXPECT_TRUE(another.tips.isEmpty()) << "a second screen of the class shares the guard";
}

TEST_F(InputModelTest, TheThemedScreenSoundsKeysOnlyWithItsSwitchOn) {
    QVSounds::selectSound(QVSoundTypePiano);
    // Called for its effect: it makes the fixture's model a themed one, which the presses below
    // then use.
    model(Screen::Themed);
    QVSoundManager::shareInstance().setSoundEnable(false);
    press("7+<");
    clock->advance(1);
    // The log is empty altogether, so with the switch off no audio event of whatever kind was made
    // for a digit, an operator or backspace.
    EXPECT_TRUE(events->lines.isEmpty());

    QVSoundManager::shareInstance().setSoundEnable(true);
    press("7<C");
    finishPlaying();
    // One file for each of the three keys, in the order pressed: the digit, backspace and AC.
    EXPECT_EQ(audio("file", "name"),
              QStringList({"piano/P_7.mp3", "piano/P_d.mp3", "piano/P_c.mp3"}))
        << "backspace sounds on the themed screen";
}

} // namespace
