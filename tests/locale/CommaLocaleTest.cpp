// These tests run where the session's locale writes numbers with a decimal comma: ctest starts
// them with LC_ALL=de_DE.UTF-8, and QApplication hands that locale to the C library at start,
// as it does for the program. Words follow the person's language; digits never do.

#include "calculator/KeyboardScreenFixture.h"
#include "calculator/sound/QVSounds.h"
#include "platform/foundation/NumberText.h"
#include "platform/foundation/Pasteboard.h"
#include "platform/services/Analytics.h"
#include "platform/ui/SyntheticTouch.h"
#include "platform/ui/TableView.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <cstdio>

namespace {

// Fails each test at its start when the comma locale did not take, so that a machine without
// it cannot pass quietly; scripts/install-deps makes it available.
void requireCommaLocale() {
    const QByteArray session = qgetenv("LC_ALL");
    char printed[8];
    std::snprintf(printed, sizeof printed, "%.1f", 2.5);
    ASSERT_STREQ(printed, "2,5")
        << "the C library does not write a decimal comma (LC_ALL=" << session.constData()
        << "); run this suite through ctest after scripts/install-deps, which generates "
           "de_DE.UTF-8";
}

// A calculator screen typed on through the window, the person's language German and result
// speech on.
class CommaLocale : public KeyboardScreenTest {
protected:
    void SetUp() override {
        KeyboardScreenTest::SetUp();
        requireCommaLocale();
        platform::Environment::setLocaleIdentifier(QStringLiteral("de_DE"));
        setLanguage(QStringLiteral("de-DE"));
        QVSounds::selectSound(QVSoundTypeSpeech);
        platform::Pasteboard::general().setString({});
    }

    // Types the keys and lets the result speech start.
    void typeAndWait(const QString& text) {
        type(text);
        clock->advance(1);
    }
    QString copied() {
        keyPress(Qt::Key_C, QStringLiteral("c"), Qt::ControlModifier);
        return platform::Pasteboard::general().string();
    }

    QString lastSpoken() const {
        QString text;
        for (const QByteArray& line : events->lines) {
            const QJsonObject event = QJsonDocument::fromJson(line).object();
            if (event.value("event") == QLatin1String("speech"))
                text = event.value("text").toString();
        }
        return text;
    }

    // Taps what is on screen through the window, as a person does, and lets the screens that
    // come and go settle.
    void tap(QWidget* target) {
        ASSERT_NE(target, nullptr);
        platform::SyntheticTouch::tap(target);
        clock->advance(platform::ViewController::kTransitionDuration + 0.2);
    }
};

class BothScreens : public CommaLocale, public ::testing::WithParamInterface<bool> {};

TEST_P(BothScreens, ResultsCopiesSpeechAndStoredRowsKeepThePoint) {
    showCalculator(GetParam());
    const struct {
        const char* typed;
        const char* line;
        const char* result;
        const char* stored;
    } cases[] = {
        {"1+2\n", "1+2=", "3", "1+2=3"},
        {"5/2\n", "5÷2=", "2.5", "5÷2=2.5"},
        // The result goes on into the next line and is read back as the number it shows.
        {"*2\n", "2.5x2=", "5", "2.5x2=5"},
        {"7,25-1\n", "7.25-1=", "6.25", "7.25-1=6.25"},
        {"2/3\n", "2÷3=", "0.666667", "2÷3=0.666667"},
        {"1/128\n", "1÷128=", "0.007812", "1÷128=0.007812"},
        {"1000000*1000000\n", "1000000x1000000=", "1000000000000", "1000000x1000000=1000000000000"},
        {"0-1/4\n", "0-1÷4=", "-0.25", "0-1÷4=-0.25"},
        {"9%\n", "9%=", "0.09", "9%=0.09"},
    };
    for (const auto& c : cases) {
        typeAndWait(QString::fromUtf8(c.typed));
        const QString result = QString::fromUtf8(c.result);
        EXPECT_EQ(line(), QString::fromUtf8(c.line)) << c.typed;
        EXPECT_EQ(resultLabel()->text(), result) << c.typed;
        EXPECT_EQ(copied(), result) << c.typed;
        EXPECT_EQ(lastSpoken(), result) << c.typed;
        const QStringList rows = stored();
        EXPECT_EQ(rows.value(rows.size() - 1), QString::fromUtf8(c.stored)) << c.typed;
    }
}

INSTANTIATE_TEST_SUITE_P(CommaLocale, BothScreens, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Themed" : "ColourSkin"; });

// Rows stored while results were written with a decimal comma.
TEST_F(CommaLocale, ResultsStoredWithACommaAreSummedAndReusedAsTheNumbersTheyMeant) {
    qint64 time = 1'700'000'000'000;
    for (const char* text : {"4=4", "1+2.75=3,75", "7÷2=3,5"}) {
        ComputeHistory row;
        row.setCaculationTime(time += 1000);
        row.setCaculationFormula(QString::fromUtf8(text));
        row.setCalcResult(QString::fromUtf8(text).section(u'=', -1));
        ASSERT_TRUE(row.insertRecord());
    }
    showCalculator(false);
    auto* colourSkin = static_cast<QVCaculatorViewController*>(screen.get());
    tap(colourSkin->historyTableView()->cellForRowAtIndexPath({0, 1}));
    const auto sheet =
        std::dynamic_pointer_cast<platform::AlertController>(screen->presentedViewController());
    ASSERT_NE(sheet, nullptr) << "a tap on the row shows its actions";
    const QString allSummation =
        KelvorOxloLocalizeUtil::localizedStringForKey("All summation", "All summation");
    for (int i = 0; i < sheet->actions().size(); ++i)
        if (sheet->actions()[i].title == allSummation)
            tap(sheet->buttonForAction(i));
    EXPECT_EQ(screen->presentedViewController(), nullptr);

    const QString sum = QStringLiteral("11.25");
    EXPECT_EQ(resultLabel()->text(), sum);
    EXPECT_EQ(lastSpoken(), sum);
    EXPECT_EQ(copied(), sum);
    typeAndWait("*2\n");
    EXPECT_EQ(resultLabel()->text(), QStringLiteral("22.5"));
    EXPECT_EQ(stored(), (QStringList{"4=4", "1+2.75=3,75", "7÷2=3,5", "11.25x2=22.5"}))
        << "the stored rows stay as they were";
}

// The rest of what the program writes and reads as numbers.
class ProgramData : public SoundTest {
protected:
    void SetUp() override {
        SoundTest::SetUp();
        requireCommaLocale();
    }
};

TEST_F(ProgramData, PreferencesAnalyticsAndTheEngineToolKeepThePoint) {
    platform::UserDefaults& preferences = defaults();
    preferences.setDouble("rate", 2.5);
    preferences.setFloat("volume", 0.75f);
    ASSERT_TRUE(preferences.synchronize());
    QFile file(preferences.filePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray written = file.readAll();
    EXPECT_TRUE(written.contains("2.5") && written.contains("0.75")) << written.constData();
    platform::UserDefaults::resetStandard();
    EXPECT_EQ(defaults().doubleValue("rate"), 2.5);
    EXPECT_EQ(defaults().floatValue("volume"), 0.75f);

    platform::Analytics::shared().configure();
    platform::Analytics::shared().logEvent("Measured", {{"seconds", 1.5}});
    QFile events(platform::Analytics::shared().filePath());
    ASSERT_TRUE(events.open(QIODevice::ReadOnly));
    EXPECT_TRUE(events.readAll().contains("{\"seconds\":1.5}"));

    QProcess engineEval;
    engineEval.start(QCoreApplication::applicationDirPath() + "/engine-eval",
                     {"5÷2", "--js", "1/4", "0.1+0.2"});
    ASSERT_TRUE(engineEval.waitForFinished(30000));
    EXPECT_EQ(engineEval.readAllStandardOutput(),
              "value 2.5\nvalue 0.25\nvalue 0.30000000000000004\n");
}

TEST_F(ProgramData, NumberTextIgnoresTheLocale) {
    EXPECT_EQ(platform::NumberText::fixed(2.5, 2), "2.50");
    EXPECT_EQ(platform::NumberText::general(0.1, 17), "0.10000000000000001");
    EXPECT_EQ(platform::NumberText::toDouble(u"2.5"), 2.5);
    EXPECT_EQ(platform::NumberText::toDouble(u"2,5"), std::nullopt);
}

} // namespace
