/*
 * Pins down how locale identifiers are parsed and how Environment settles on languages, locale,
 * country, device and system version. Parsing is checked through tables of inputs. The other
 * behaviour is checked by a fixture that rewrites process-wide variables, calls reset() and then
 * queries static getters. Because that state is shared by the whole process, the order within a
 * test matters: set the variables, reset, then ask. Command-line arguments and direct setters are
 * layered on top afterwards, and the fixture's closing reset() drops them. Where input is
 * rejected, a LogCapture shows whether it was reported.
 */
#include "platform/foundation/Environment.h"

#include "LogCapture.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <optional>

using platform::Environment;

namespace {

// Each test sets the locale variables it needs and gets the machine's back afterwards.
class EnvironmentTest : public ::testing::Test {
protected:
    // The position in this array is also the index into saved_, so both must keep the same order.
    // These are the variables cleared before each fixture test; a test that sets a different one
    // would leave it changed for the tests that follow.
    static constexpr const char* kVariables[] = {"LANG", "LANGUAGE", "LC_ALL", "LC_MESSAGES"};

    // Starts each test with none of the four variables set, so the machine's own language cannot
    // leak into an expectation. The reset comes last so that Environment answers from the cleared
    // variables and not from values of an earlier test.
    void SetUp() override {
        for (const char* name : kVariables) {
            saved_.push_back(qEnvironmentVariableIsSet(name)
                                 ? std::optional<QByteArray>(qgetenv(name))
                                 : std::nullopt);
            qunsetenv(name);
        }
        Environment::reset();
    }
    // Restores by index and tells unset from empty: an empty optional removes the variable, while
    // a saved empty string is put back as set. The reset follows so that later tests do not see
    // answers based on this test's values.
    void TearDown() override {
        for (size_t i = 0; i < saved_.size(); ++i) {
            if (saved_[i])
                qputenv(kVariables[i], *saved_[i]);
            else
                qunsetenv(kVariables[i]);
        }
        Environment::reset();
    }

    // Filled by SetUp in kVariables order. GoogleTest builds a new fixture object for each test,
    // so the vector starts empty and never holds entries from a previous run.
    std::vector<std::optional<QByteArray>> saved_;
};

TEST(LocaleComponents, SplitsIdentifiersAndTags) {
    struct Row {
        const char* id;
        const char* language;
        const char* script;
        const char* country;
    };
    // Separators and letter case may be mixed: "zh-hant_tw" splits into zh, Hant and TW. An
    // encoding or an @ modifier is dropped, so "sr_RS@latin" gets no script from its modifier. A
    // region may be three digits, as in "es-419". An unknown language empties the whole result:
    // "xx-YY" loses its country too.
    const Row rows[] = {
        {"zh-Hans-CN", "zh", "Hans", "CN"},
        {"zh_CN.UTF-8", "zh", "", "CN"},
        {"pt-BR", "pt", "", "BR"},
        {"en", "en", "", ""},
        {"EN-us", "en", "", "US"},
        {"sr_RS@latin", "sr", "", "RS"},
        {"es-419", "es", "", "419"},
        {"zh-hant_tw", "zh", "Hant", "TW"},
        {"C", "", "", ""},
        {"", "", "", ""},
        {"xx-YY", "", "", ""},
        {"english", "", "", ""},
    };
    for (const Row& row : rows) {
        const platform::LocaleComponents c = Environment::components(row.id);
        EXPECT_EQ(c.language, row.language) << row.id;
        EXPECT_EQ(c.script, row.script) << row.id;
        EXPECT_EQ(c.country, row.country) << row.id;
    }
}

// For Chinese a missing script is derived from the country: CN gives Hans, TW and HK give Hant,
// and a bare "zh" gives Hans. Other languages get no script added. Names that hold no language,
// such as "POSIX" or "12", give an empty tag.
TEST(LocaleComponents, LanguageTagsAreCanonicalAndChineseCarriesItsScript) {
    EXPECT_EQ(Environment::languageTag("zh_CN.UTF-8"), "zh-Hans-CN");
    EXPECT_EQ(Environment::languageTag("zh_TW"), "zh-Hant-TW");
    EXPECT_EQ(Environment::languageTag("zh_HK"), "zh-Hant-HK");
    EXPECT_EQ(Environment::languageTag("zh"), "zh-Hans");
    EXPECT_EQ(Environment::languageTag("en_US.UTF-8"), "en-US");
    EXPECT_EQ(Environment::languageTag("de"), "de");
    EXPECT_EQ(Environment::languageTag("POSIX"), "");
    EXPECT_EQ(Environment::languageTag("12"), "");
}

TEST_F(EnvironmentTest, ReadsLanguagesAndLocaleFromTheMachine) {
    qputenv("LANG", "de_AT.UTF-8");
    qputenv("LANGUAGE", "fr_CA:zh_CN:fr_CA");
    Environment::reset();
    // LANGUAGE entries come first in their own order, and the language from LANG follows. The
    // second fr_CA is dropped as a duplicate, which leaves fr-CA, zh-Hans-CN and de-AT. The
    // locale, in contrast, comes from LANG alone.
    EXPECT_EQ(Environment::preferredLanguages(), QStringList({"fr-CA", "zh-Hans-CN", "de-AT"}));
    EXPECT_EQ(Environment::localeIdentifier(), "de_AT");
    EXPECT_EQ(Environment::languageCode(), "de");
    EXPECT_EQ(Environment::countryCode(), "AT");

    // LC_ALL wins over LANG, which still says de_AT. The last language shows this as well: de-AT
    // is gone, and zh-Hans-CN ends the list.
    qputenv("LC_ALL", "zh_CN.UTF-8");
    Environment::reset();
    EXPECT_EQ(Environment::countryCode(), "CN");
    EXPECT_EQ(Environment::preferredLanguages().last(), "zh-Hans-CN");
}

// The C locale names no language, but it is a normal setting and not a mistake, so the fallback to
// "en" and "en_US" must not log anything.
TEST_F(EnvironmentTest, NoLanguageOnTheMachineGivesEnglishQuietly) {
    qputenv("LANG", "C.UTF-8");
    Environment::reset();
    LogCapture log;
    EXPECT_EQ(Environment::preferredLanguages(), QStringList({"en"}));
    EXPECT_EQ(Environment::localeIdentifier(), "en_US");
    EXPECT_TRUE(log.lines().isEmpty());
}

TEST_F(EnvironmentTest, UnknownMachineLanguageIsLoggedAndReplaced) {
    qputenv("LANG", "xx_YY.UTF-8");
    qputenv("LANGUAGE", "qq:pt_BR");
    Environment::reset();
    // The capture starts after reset() and must still see both messages, so the variables have to
    // be evaluated when a getter first asks, not inside reset().
    LogCapture log;
    // One usable entry is enough, so "en" is not added behind pt-BR. The locale does not borrow
    // from LANGUAGE: with xx_YY unusable it falls back to en_US and not to pt_BR.
    EXPECT_EQ(Environment::preferredLanguages(), QStringList({"pt-BR"}));
    EXPECT_EQ(Environment::localeIdentifier(), "en_US");
    EXPECT_TRUE(log.contains("xx_YY"));
    EXPECT_TRUE(log.contains("qq"));
}

TEST_F(EnvironmentTest, CommandLinePutsTheLanguageFirstAndSetsTheDevice) {
    qputenv("LANG", "en_US.UTF-8");
    Environment::reset();
    // The list begins with the program name and contains an option that has no effect on these
    // results, so the parser has to step over both. A value may follow its option as the next
    // argument or after an equals sign.
    Environment::applyArguments(
        {"parlune", "--data-dir", "/tmp/x", "--language", "zh-Hant-TW", "--device=tablet"});
    EXPECT_EQ(Environment::preferredLanguages(), QStringList({"zh-Hant-TW", "en-US"}));
    EXPECT_EQ(Environment::deviceIdiom(), Environment::DeviceIdiom::Tablet);

    // A second call builds on the first. en-US was already in the list, so it moves to the front
    // without being repeated, and zh-Hant-TW slides to second place.
    Environment::applyArguments({"--language=en_US"});
    EXPECT_EQ(Environment::preferredLanguages(), QStringList({"en-US", "zh-Hant-TW"}));
    EXPECT_EQ(Environment::localeIdentifier(), "en_US") << "the language leaves the locale";
}

TEST_F(EnvironmentTest, BadCommandLineValuesAreLoggedAndIgnored) {
    qputenv("LANG", "it_IT.UTF-8");
    Environment::reset();
    LogCapture log;
    // Four bad inputs give the four lines counted below: an empty language, an unknown language,
    // an unknown device, and, in the second call, an option at the end with no value. The language
    // from LANG and the Phone idiom stay as they were.
    Environment::applyArguments({"--language", "", "--language=klingon", "--device", "watch"});
    Environment::applyArguments({"--language"});
    EXPECT_EQ(Environment::preferredLanguages(), QStringList({"it-IT"}));
    EXPECT_EQ(Environment::deviceIdiom(), Environment::DeviceIdiom::Phone);
    EXPECT_TRUE(log.contains("klingon"));
    EXPECT_TRUE(log.contains("watch"));
    EXPECT_EQ(log.lines().size(), 4);
}

TEST_F(EnvironmentTest, TestsSetValuesDirectly) {
    LogCapture log;
    // Values set directly are made canonical before duplicates are removed, so "pt_BR" and "pt-BR"
    // become one entry.
    Environment::setPreferredLanguages({"pt_BR", "nonsense-language", "pt-BR", "he"});
    EXPECT_EQ(Environment::preferredLanguages(), QStringList({"pt-BR", "he"}));
    EXPECT_TRUE(log.contains("nonsense-language"));
    // An explicitly empty list stays empty; the "en" fallback for a machine without a language
    // does not apply here.
    Environment::setPreferredLanguages({});
    EXPECT_TRUE(Environment::preferredLanguages().isEmpty());

    // The identifier is kept exactly as given, mixed separators included, unlike a language tag.
    // The empty string that follows is ignored, so the earlier value remains.
    Environment::setLocaleIdentifier("zh-Hans_CN");
    EXPECT_EQ(Environment::localeIdentifier(), "zh-Hans_CN");
    Environment::setLocaleIdentifier("");
    EXPECT_EQ(Environment::localeIdentifier(), "zh-Hans_CN");

    Environment::setSystemVersion("14.5");
    EXPECT_EQ(Environment::systemVersion(), "14.5");
    Environment::setTimeZone(QTimeZone("Asia/Shanghai"));
    EXPECT_EQ(Environment::timeZone().id(), "Asia/Shanghai");

    Environment::reset();
    EXPECT_NE(Environment::systemVersion(), "14.5");
    EXPECT_EQ(Environment::timeZone(), QTimeZone::systemTimeZone());
}

TEST(EnvironmentBundleValues, ComeFromTheMainBundle) {
    EXPECT_EQ(Environment::displayName(), "Parlune");
    EXPECT_FALSE(Environment::bundleIdentifier().isEmpty());
    EXPECT_FALSE(Environment::version().isEmpty());
    EXPECT_FALSE(Environment::build().isEmpty());
}

} // namespace

TEST_F(EnvironmentTest, CountryFromTheCommandLineKeepsTheLanguage) {
    qputenv("LANG", "zh_CN.UTF-8");
    Environment::reset();
    // Only the country part changes, and it is raised to upper case: zh_CN with "us" becomes
    // zh_US.
    Environment::applyArguments({"--country", "us"});
    EXPECT_EQ(Environment::localeIdentifier(), "zh_US");
    Environment::applyArguments({"--country=CN"});
    EXPECT_EQ(Environment::countryCode(), "CN");
    LogCapture log;
    // Neither value has the form of a country code. Each is logged once, and the CN set before
    // stays in force.
    Environment::applyArguments({"--country", "china", "--country=1x"});
    EXPECT_EQ(Environment::countryCode(), "CN");
    EXPECT_EQ(log.lines().size(), 2);
}

TEST_F(EnvironmentTest, SystemVersionIsTheDeploymentsAndComparesNumberByNumber) {
    EXPECT_EQ(Environment::systemVersion(), "17.0") << "not the machine's own release";
    // Missing parts count as zero, so "17" equals "17.0", and parts compare as numbers, so 14.10
    // is above 14.5. Text after a number is ignored, as in "18.0beta". Empty or non-numeric text
    // ranks below the versions it meets here.
    const struct {
        const char* left;
        const char* right;
        int order;
    } cases[] = {
        {"14.10", "14.5", 1}, {"14.5", "14.5", 0},   {"14.4.1", "14.5", -1},
        {"17", "17.0", 0},    {"17.0.1", "17", 1},   {"16.7.9", "17.0", -1},
        {"", "14.5", -1},     {"nonsense", "1", -1}, {"18.0beta", "18", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Environment::compareVersions(c.left, c.right), c.order)
            << c.left << " vs " << c.right;
        // Swapping the sides must flip the sign, so each row also checks the opposite order.
        EXPECT_EQ(Environment::compareVersions(c.right, c.left), -c.order)
            << c.right << " vs " << c.left;
        // The empty row needs its value to take effect: if it were ignored, 16.7.9 from the row
        // before would remain and would count as at least 14.5.
        Environment::setSystemVersion(c.left);
        EXPECT_EQ(Environment::isSystemVersionAtLeast(c.right), c.order >= 0) << c.left;
    }
}
