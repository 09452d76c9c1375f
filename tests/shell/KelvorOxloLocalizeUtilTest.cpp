/*
 * Checks which language folder and which table a text is read from, and what comes back when
 * either is missing. Most tests write small string tables into a temporary folder that stands in
 * as the resources root, then call lookUp(), which sets the preferred languages, forgets the
 * bundle chosen before and asks for the text. That reset matters because the first lookup fixes
 * the choice for those that follow. The last test reads the program's real tables instead.
 */
#include "shell/KelvorOxloLocalizeUtil.h"

#include "ShellFixture.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/LogCapture.h"
#include "shell/AppKelvorOxloLocalizeUtil.h"
#include "support/QtPrinters.h"
#include "support/StringsTable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

using platform::Bundle;
using platform::Environment;

// Lookups over a resources folder made for each test.
class LocalizeLookup : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        ASSERT_TRUE(resources.isValid());
        Bundle::setResourcesRoot(resources.path());
        // Drops a choice left by an earlier lookup, which would still point into another folder.
        KelvorOxloLocalizeUtil::resetLocalizeBundle();
    }
    void TearDown() override {
        // The choice made in this test refers to the temporary folder, which is deleted with the
        // fixture, so it must not outlive the test.
        KelvorOxloLocalizeUtil::resetLocalizeBundle();
        Bundle::resetResourcesRoot();
        ShellTest::TearDown();
    }

    void write(const QString& relativePath, const QByteArray& content) {
        const QString path = resources.path() + u'/' + relativePath;
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        // A failed assertion in a helper leaves just the helper; the test itself goes on and then
        // fails at its lookups.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    // A Localize folder for each language, its text for "Settings" naming the folder.
    void localizeFolders(const QStringList& languages) {
        // For "fr" this writes the entry "Settings" = "Settings-fr", so the text returned tells
        // which folder was used.
        for (const QString& language : languages)
            write("Localize.bundle/" + language + ".lproj/Localizable.strings",
                  "\"Settings\" = \"Settings-" + language.toUtf8() + "\";");
    }
    QString lookUp(const QStringList& preferred, const QString& key = "Settings") {
        Environment::setPreferredLanguages(preferred);
        KelvorOxloLocalizeUtil::resetLocalizeBundle();
        return KelvorOxloLocalizeUtil::localizedStringForKey(key, "default");
    }

    QTemporaryDir resources;
};

TEST_F(LocalizeLookup, ChoosesTheFolderOfThePreferredLanguage) {
    // The scripts have separate folders here. The region alone must lead zh-HK to the traditional
    // one, while pt-BR has no folder of its own and falls back to pt.
    localizeFolders({"en", "fr", "pt", "zh-Hans", "zh-Hant"});
    const struct {
        QStringList preferred;
        const char* text;
    } cases[] = {
        {{"zh-Hans-CN"}, "Settings-zh-Hans"},
        {{"zh-HK"}, "Settings-zh-Hant"},
        {{"pt-BR"}, "Settings-pt"},
        {{"fr-CA", "pt"}, "Settings-fr"},
        // No folder for the first language: the bundle's own choice over every preferred
        // language, English last.
        {{"de-DE", "fr"}, "Settings-fr"},
        {{"de-DE"}, "Settings-en"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(lookUp(c.preferred), c.text) << qPrintable(c.preferred.join(","));
    // The folder is found but the key is not, so the caller's default comes back and no other
    // language is tried.
    EXPECT_EQ(lookUp({"zh-Hans-CN"}, "Missing key"), "default");
}

TEST_F(LocalizeLookup, ShortensAScriptTheBundleDoesNotHave) {
    // No folder is named after a script, so zh-Hans-CN has to be cut down to zh, and zh-TW must
    // get there too.
    localizeFolders({"en", "zh"});
    EXPECT_EQ(lookUp({"zh-Hans-CN"}), "Settings-zh");
    EXPECT_EQ(lookUp({"zh-TW"}), "Settings-zh");
}

TEST_F(LocalizeLookup, KeepsTheChoiceOfTheFirstLookup) {
    localizeFolders({"en", "fr"});
    EXPECT_EQ(lookUp({"fr"}), "Settings-fr");
    // Calls the utility directly from here on, since lookUp() would reset the choice and hide what
    // is being checked.
    Environment::setPreferredLanguages({"en"});
    EXPECT_EQ(KelvorOxloLocalizeUtil::localizedStringForKey("Settings", "default"), "Settings-fr");
}

TEST_F(LocalizeLookup, NoPreferredLanguageMeansEnglish) {
    localizeFolders({"en", "fr"});
    LogCapture log;
    EXPECT_EQ(lookUp({}), "Settings-en");
    EXPECT_TRUE(log.contains("no preferred language"));
    // A tag that cannot be read as a language ends in English, just like an empty list.
    EXPECT_EQ(lookUp({"not a language"}), "Settings-en");
}

TEST_F(LocalizeLookup, MainBundleTextsWin) {
    localizeFolders({"en", "fr"});
    // Both bundles now have a French text and the main bundle's is used. It has no English one, so
    // the second lookup still reads the Localize bundle.
    write("fr.lproj/Localizable.strings", "\"Settings\" = \"Réglages\";");
    EXPECT_EQ(lookUp({"fr"}), "Réglages");
    EXPECT_EQ(lookUp({"en"}), "Settings-en");
}

TEST_F(LocalizeLookup, WithoutALocalizeBundleTheMainBundleServes) {
    write("en.lproj/Localizable.strings", "\"Settings\" = \"Main settings\";");
    LogCapture log;
    EXPECT_EQ(lookUp({"en"}), "Main settings");
    EXPECT_TRUE(log.contains("no Localize bundle"));
    EXPECT_EQ(lookUp({"en"}, "Missing key"), "default");
    // With no default given, the key itself is returned, so a missing text is still readable.
    EXPECT_EQ(KelvorOxloLocalizeUtil::localizedStringForKey("Missing key", {}), "Missing key");
}

TEST_F(LocalizeLookup, ADamagedTableKeepsTheTextsBeforeTheFault) {
    // The second entry has no value. Reading stops there: "Settings" before it survives, while
    // "Feedback" after it is lost although it is well formed itself.
    write("Localize.bundle/en.lproj/Localizable.strings",
          "\"Settings\" = \"Settings here\";\n\"Share\" = ;\n\"Feedback\" = \"Tell us\";");
    LogCapture log;
    EXPECT_EQ(lookUp({"en"}), "Settings here");
    EXPECT_EQ(lookUp({"en"}, "Feedback"), "default");
    EXPECT_TRUE(log.contains("Localizable.strings")) << qPrintable(log.lines().join("\n"));
}

TEST_F(LocalizeLookup, CalculatorTableFallsBackPerLanguageThenToTheDefault) {
    write("en.lproj/CalculatorLocalize.strings", "\"Speech rate\" = \"Speech rate\";");
    write("zh-Hans.lproj/CalculatorLocalize.strings", "\"Speech rate\" = \"语速\";");
    // These language folders exist but hold just a sound file. A choice made by folder name alone
    // would stop there and find no table, so the fallback has to look for the table itself.
    write("zh.lproj/0.mp3", "voice");
    write("ar.lproj/0.mp3", "voice");
    const struct {
        QStringList preferred;
        const char* key;
        const char* text;
    } cases[] = {
        {{"zh-Hans-CN"}, "Speech rate", "语速"},
        {{"zh-Hant-TW"}, "Speech rate", "Speech rate"}, // only voices for zh: English
        {{"ar"}, "Speech rate", "Speech rate"},
        {{"zh-Hans-CN"}, "Reset defaults", "Reset to defaults"},
    };
    for (const auto& c : cases) {
        Environment::setPreferredLanguages(c.preferred);
        // "Reset defaults" is in neither table, so it yields the default passed here; the other
        // keys must not.
        EXPECT_EQ(AppKelvorOxloLocalizeUtil::localizedStringForKey(c.key, "Reset to defaults"),
                  c.text)
            << qPrintable(c.preferred.join(","));
    }
}

// The tables shipped with the program, in every language they carry.
TEST(LocalizeShippedTables, EachLanguageReadsItsOwnTable) {
    const QString root = Bundle::main().path();
    const QStringList languages =
        QDir(root + "/Localize.bundle").entryList({"*.lproj"}, QDir::Dirs);
    // Without this check an empty folder list would let the test pass with nothing compared.
    ASSERT_FALSE(languages.isEmpty());
    for (QString folder : languages) {
        // The suffix ".lproj" has 6 characters, so "zh-Hans.lproj" gives "zh-Hans".
        const QString language = folder.chopped(6);
        Environment::setPreferredLanguages({language});
        KelvorOxloLocalizeUtil::resetLocalizeBundle();
        // Reads the file straight from its path, independently of the language choice, to have
        // something to compare the lookup with.
        const StringsTable table =
            StringsTable::read(root + "/Localize.bundle/" + folder + "/Localizable.strings");
        EXPECT_EQ(KelvorOxloLocalizeUtil::localizedStringForKey("Settings", "Settings"),
                  table.entries.value("Settings"))
            << qPrintable(language);
        const StringsTable calculator =
            StringsTable::read(root + u'/' + folder + "/CalculatorLocalize.strings");
        EXPECT_EQ(AppKelvorOxloLocalizeUtil::localizedStringForKey("Speech rate", "Speech rate"),
                  calculator.entries.value("Speech rate"))
            << qPrintable(language);
    }
    // There is no fixture here, so the test itself undoes the process-wide language and bundle
    // choice.
    KelvorOxloLocalizeUtil::resetLocalizeBundle();
    Environment::reset();
}

} // namespace
