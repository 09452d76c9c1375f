#include "KeyboardScreenFixture.h"
#include "calculator/OXLOHistoryTableViewCell.h"
#include "platform/foundation/Environment.h"
#include "platform/foundation/Pasteboard.h"
#include "platform/ui/SyntheticTouch.h"
#include "support/WindowKeyboard.h"

#include <QAccessible>

namespace {

using Idiom = platform::Environment::DeviceIdiom;

struct ScreenCase {
    bool themed;
    Idiom idiom;
};

std::string caseName(const ScreenCase& c) {
    return std::string(c.themed ? "Themed" : "ColourSkin") +
           (c.idiom == Idiom::Tablet ? "_tablet" : "_phone");
}

void PrintTo(const ScreenCase& c, std::ostream* os) {
    *os << caseName(c);
}

// The keys that type `factors` factors of `digits`, then "=".
QString product(const QString& digits, int factors) {
    QStringList line;
    for (int i = 0; i < factors; ++i)
        line << digits;
    return line.join(u'*') + u'=';
}

// Either calculator screen in a phone or a tablet window, typed into through the window.
class ResultFit : public KeyboardScreenTest, public testing::WithParamInterface<ScreenCase> {
protected:
    void SetUp() override {
        KeyboardScreenTest::SetUp();
        platform::Pasteboard::general().setString({});
        platform::Environment::setDeviceIdiom(GetParam().idiom);
        window->resize(GetParam().idiom == Idiom::Tablet ? platform::Window::kTabletSize
                                                         : platform::Window::kPhoneSize);
        showCalculator(GetParam().themed);
    }
    void TearDown() override {
        KeyboardScreenTest::TearDown();
        platform::Environment::reset();
    }
};

// Results from a few digits to hundreds shrink to fit down to their smallest size; past it they
// show their leading digits and power of ten, and never a shorter number. The stored row, the
// copy and the screen reader keep every digit.
TEST_P(ResultFit, AResultOnScreenReadsAsItsOwnNumber) {
    const struct {
        const char* name;
        QString keys;
        qsizetype digits; // of the result
        bool stored;
    } cases[] = {
        {"twelve digits", QStringLiteral("123456789*1000="), 12, true},
        {"four factors of twenty nines", product(QString(20, u'9'), 4), 81, true},
        {"ten to the 300th", product(QStringLiteral("1") + QString(100, u'0'), 3), 301, true},
        {"a typed number of forty digits", QStringLiteral("1234567890").repeated(4), 40, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        typeIntoWindow(window.get(), QStringLiteral("\x1b") + c.keys);
        clock->advance(1);
        platform::Label* result = resultLabel();
        ASSERT_EQ(result->text().size(), c.digits) << result->text().toStdString();
        expectDrawnAsItsNumber(result);
        if (c.digits <= 12) {
            EXPECT_EQ(result->displayedText(), result->text()) << "a short result stays whole";
        }
        QAccessibleInterface* read = QAccessible::queryAccessibleInterface(result);
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->text(QAccessible::Name), result->text());
        QTest::keyClick(window->windowHandle(), Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(platform::Pasteboard::general().string(), result->text());
        if (c.stored) {
            ASSERT_FALSE(stored().isEmpty());
            EXPECT_TRUE(stored().back().endsWith(u'=' + result->text()));
        }
    }
}

// The themed screen, whose history rows show each result on its own.
class ThemedResultFit : public ResultFit {};

// A long result in a themed history row shows as its leading digits and power of ten, not as its
// last digits.
TEST_P(ThemedResultFit, AHistoryRowReadsAsItsOwnResult) {
    typeIntoWindow(window.get(), product(QString(20, u'9'), 4));
    auto* themed = dynamic_cast<OXLOClassicCalcViewController*>(screen.get());
    ASSERT_NE(themed, nullptr);
    platform::SyntheticTouch::tap(themed->historyButton());
    clock->advance(OXLOClassicCalcViewController::kKeyboardSlideSeconds);
    auto* row = static_cast<OXLOHistoryTableViewCell*>(
        themed->historyTableView()->cellForRowAtIndexPath({0, 0}));
    ASSERT_NE(row, nullptr);
    ASSERT_TRUE(row->resultLabel()->isVisible());
    EXPECT_EQ(row->resultLabel()->text(), resultLabel()->text());
    expectDrawnAsItsNumber(row->resultLabel());
}

std::string paramName(const testing::TestParamInfo<ScreenCase>& info) {
    return caseName(info.param);
}

INSTANTIATE_TEST_SUITE_P(BothScreensBothDevices, ResultFit,
                         testing::Values(ScreenCase{false, Idiom::Phone},
                                         ScreenCase{false, Idiom::Tablet},
                                         ScreenCase{true, Idiom::Phone},
                                         ScreenCase{true, Idiom::Tablet}),
                         paramName);
INSTANTIATE_TEST_SUITE_P(BothDevices, ThemedResultFit,
                         testing::Values(ScreenCase{true, Idiom::Phone},
                                         ScreenCase{true, Idiom::Tablet}),
                         paramName);

} // namespace
