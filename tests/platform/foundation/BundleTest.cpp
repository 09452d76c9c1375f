/*
 * Exercises lookup of resources, translated strings and app information in a folder tree, where
 * translations sit in .lproj folders. The fixture writes a small tree and points the bundle code
 * at it; tests then change the preferred languages and watch which file wins. Both the resources
 * root and the environment are process-wide, so they are put back after use. Files are rewritten
 * mid-test to show that changed and damaged content is handled, and a last test covers how the
 * root itself is chosen.
 */
#include "platform/foundation/Bundle.h"

#include "platform/foundation/Environment.h"

#include "LogCapture.h"
#include "support/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using platform::Bundle;
using platform::Environment;

namespace {

// A resources folder laid out as the program's is, in a scratch folder.
class BundleTest : public ::testing::Test {
protected:
    // Each voice file contains the name of its language folder, so a test can tell from the
    // content which one was found. The gaps matter as well: zh-Hans has no voice folder and pt has
    // no Localizable table, which forces the lookup on to the next language.
    void SetUp() override {
        write("Info.json", R"({"CFBundleDisplayName": "Test Calc", "CFBundleVersion": "42"})");
        write("sounds/dada.mp3", "top");
        write("en.lproj/Localizable.strings", R"x("Copy" = "Copy (en)"; "Only en" = "en";)x");
        write("en.lproj/voice/7.mp3", "en");
        write("zh-Hans.lproj/Localizable.strings", R"("Copy" = "复制";)");
        write("zh.lproj/voice/7.mp3", "zh");
        write("pt.lproj/voice/7.mp3", "pt");
        write("pt.lproj/CalculatorLocalize.strings", R"("Speech rate" = "Velocidade";)");
        write("Localize.bundle/de.lproj/Localizable.strings", R"("Copy" = "Kopieren";)");
        write("Localize.bundle/en.lproj/Localizable.strings", R"("Copy" = "Copy";)");
        Bundle::setResourcesRoot(root_.path());
    }
    // Both settings outlive the test object, and the scratch folder is deleted with it, so a root
    // left in place would point at nothing.
    void TearDown() override {
        Bundle::resetResourcesRoot();
        Environment::reset();
    }

    // Makes missing parent folders and replaces an existing file, which lets tests change a table
    // halfway through. A failed assertion here leaves only this helper; the calling test goes on.
    void write(const QString& relative, const QByteArray& content) {
        const QString path = root_.filePath(relative);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    // A path that cannot be opened, the empty one included, reads as an empty text and so fails
    // the comparison with a folder name.
    QString contentOf(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    QTemporaryDir root_;
};

TEST_F(BundleTest, ListsItsLocalizationsAndMatchesThePreferredLanguages) {
    const Bundle main = Bundle::main();
    EXPECT_EQ(main.path(), root_.path());
    // Only .lproj folders directly under the root count, in sorted order; the "de" inside
    // Localize.bundle is not among them.
    EXPECT_EQ(main.localizations(), QStringList({"en", "pt", "zh", "zh-Hans"}));

    // Each preference is tried as it stands and then shortened, so "zh-Hans-CN" gives zh-Hans and
    // then zh. "zh-Hant-TW" skips zh-Hans, whose script differs, and lands on zh. English closes
    // every list, and stands alone when nothing matches or nothing is preferred.
    const struct {
        QStringList preferred;
        QStringList expected;
    } rows[] = {
        {{"zh-Hans-CN"}, {"zh-Hans", "zh", "en"}},
        {{"zh-Hant-TW"}, {"zh", "en"}},
        {{"pt-BR", "zh-Hans"}, {"pt", "zh-Hans", "zh", "en"}},
        {{"he"}, {"en"}},
        {{}, {"en"}},
    };
    for (const auto& row : rows) {
        Environment::setPreferredLanguages(row.preferred);
        EXPECT_EQ(main.preferredLocalizations(), row.expected)
            << row.preferred.join(",").toStdString();
    }
}

TEST_F(BundleTest, FindsResourcesAtTheTopFirstThenInThePreferredLanguage) {
    const Bundle main = Bundle::main();
    Environment::setPreferredLanguages({"pt-BR"});
    EXPECT_EQ(contentOf(main.pathForResource("dada", "mp3", "sounds")), "top");
    // The extension may be part of the name when the type is empty.
    EXPECT_EQ(contentOf(main.pathForResource("dada.mp3", "", "sounds")), "top");
    EXPECT_EQ(contentOf(main.pathForResource("7", "mp3", "voice")), "pt");
    Environment::setPreferredLanguages({"zh-Hans-CN"});
    // zh-Hans is preferred but has no voice/7.mp3, so the search moves on to zh.
    EXPECT_EQ(contentOf(main.pathForResource("7", "mp3", "voice")), "zh");
    Environment::setPreferredLanguages({"he"});
    EXPECT_EQ(contentOf(main.pathForResource("7", "mp3", "voice")), "en");

    // Naming a localization limits the search to it: "pt" is found although Hebrew is preferred,
    // and "de" does not fall back to English.
    EXPECT_EQ(contentOf(main.pathForResource("7", "mp3", "voice", "pt")), "pt");
    EXPECT_TRUE(main.pathForResource("7", "mp3", "voice", "de").isEmpty());
    EXPECT_TRUE(main.pathForResource("missing", "mp3").isEmpty());
    // An empty name, and names or folders with "..", give the same empty path as a missing file.
    EXPECT_TRUE(main.pathForResource("", "mp3").isEmpty());
    EXPECT_TRUE(main.pathForResource("../outside", "txt").isEmpty());
    EXPECT_TRUE(main.pathForResource("x", "txt", "../..").isEmpty());
}

TEST_F(BundleTest, SubBundleIsABundleOfItsOwn) {
    const QString path = Bundle::main().pathForResource("Localize", "bundle");
    ASSERT_FALSE(path.isEmpty());
    const std::optional<Bundle> localize = Bundle::atPath(path);
    ASSERT_TRUE(localize);
    EXPECT_EQ(localize->localizations(), QStringList({"de", "en"}));
    Environment::setPreferredLanguages({"de-CH"});
    EXPECT_EQ(localize->localizedString("Copy", "Copy"), "Kopieren");

    const std::optional<Bundle> german = Bundle::atPath(localize->pathForResource("de", "lproj"));
    ASSERT_TRUE(german);
    // The German folder holds its table at its own top level, so switching the preference to
    // English does not change the answer.
    Environment::setPreferredLanguages({"en"});
    EXPECT_EQ(german->localizedString("Copy"), "Kopieren") << "an lproj folder read as a bundle";

    EXPECT_FALSE(Bundle::atPath(root_.filePath("nothing.bundle")));
    EXPECT_FALSE(Bundle::atPath(""));
}

TEST_F(BundleTest, LocalizedStringsFallBackToTheValueThenTheKey) {
    const Bundle main = Bundle::main();
    Environment::setPreferredLanguages({"zh-Hans-CN"});
    EXPECT_EQ(main.localizedString("Copy", "Copy"), QString::fromUtf8("复制"));
    // The table is chosen by file, not by key: zh-Hans has Localizable.strings, so the English
    // table that does hold this key is not consulted.
    EXPECT_EQ(main.localizedString("Only en", "fallback"), "fallback")
        << "the chosen table is the only one read";
    EXPECT_EQ(main.localizedString("Missing"), "Missing");

    // The choice is made for each table name separately. CalculatorLocalize comes from pt, while
    // the default table, absent there, comes from en.
    Environment::setPreferredLanguages({"pt-PT"});
    EXPECT_EQ(main.localizedString("Speech rate", "Speech rate", "CalculatorLocalize"),
              "Velocidade");
    EXPECT_EQ(main.localizedString("Copy", "Copy"), "Copy (en)") << "pt has no default table";
}

TEST_F(BundleTest, ChangedTableIsReadAgain) {
    Environment::setPreferredLanguages({"en"});
    EXPECT_EQ(Bundle::main().localizedString("Copy"), "Copy (en)");
    // The table has already been read once, so a copy kept from then without checking the file
    // would give the old text.
    write("en.lproj/Localizable.strings", R"("Copy" = "Copy it, changed";)");
    EXPECT_EQ(Bundle::main().localizedString("Copy"), "Copy it, changed");
}

TEST_F(BundleTest, MalformedTableGivesWhatCouldBeRead) {
    // The first entry is complete and survives; the second has an unquoted value and counts as
    // missing, so the caller's default is returned.
    write("en.lproj/Broken.strings", "\"a\" = \"1\";\n\"b\" = oops oops");
    Environment::setPreferredLanguages({"en"});
    LogCapture log;
    EXPECT_EQ(Bundle::main().localizedString("a", {}, "Broken"), "1");
    EXPECT_EQ(Bundle::main().localizedString("b", "default", "Broken"), "default");
    EXPECT_TRUE(log.contains("Broken.strings"));
}

TEST_F(BundleTest, InfoValuesComeFromInfoJson) {
    const Bundle main = Bundle::main();
    EXPECT_EQ(main.displayName(), "Test Calc");
    EXPECT_EQ(main.build(), "42");
    EXPECT_TRUE(main.bundleIdentifier().isEmpty());
    EXPECT_FALSE(main.infoValue(platform::kBundleNameKey).isValid());

    // Damaged JSON replaces a file that was already read well. The display name turns empty
    // instead of keeping "Test Calc", and the log names the file.
    write("Info.json", "{ damaged");
    LogCapture log;
    EXPECT_TRUE(Bundle::main().displayName().isEmpty());
    EXPECT_TRUE(log.contains("Info.json"));
}

TEST(BundleRoot, SetterWinsOverEnvironmentWhichWinsOverTheInstalledPlace) {
    // Clears both overrides first, since either one would hide the installed place tested below.
    Bundle::resetResourcesRoot();
    qunsetenv("PARLUNE_RESOURCES");
    // share/parlune beside the program's bin/ folder, as installed (linked in the build tree).
    const QDir program = QFileInfo(QFileInfo("/proc/self/exe").canonicalFilePath()).dir();
    EXPECT_EQ(Bundle::resourcesRoot(), QDir::cleanPath(program.filePath("../share/parlune")));
    EXPECT_EQ(Bundle::main().displayName(), "Parlune");

    QTemporaryDir fromEnv, fromSetter;
    qputenv("PARLUNE_RESOURCES", fromEnv.path().toUtf8());
    EXPECT_EQ(Bundle::resourcesRoot(), fromEnv.path());
    Bundle::setResourcesRoot(fromSetter.path());
    EXPECT_EQ(Bundle::resourcesRoot(), fromSetter.path());
    // The setter is undone before the variable is removed, leaving neither behind for later tests.
    Bundle::resetResourcesRoot();
    qunsetenv("PARLUNE_RESOURCES");
}

} // namespace
