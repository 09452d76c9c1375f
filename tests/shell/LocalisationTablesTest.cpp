/*
 * Holds the shipped string tables against the keys the program looks up and against their English
 * counterparts. The lists families() and kLanguages drive the checks: allTables() crosses them
 * into parameterised cases, tablePath() turns each case into a file path, and StringsTable reads
 * the file. Plain tests then compare the English keys with the listed ones, the row texts within a
 * screen, and the language folders on disk. The last tests feed inline text to the reader and the
 * placeholder parser, on which the table checks depend.
 */
#include "platform/foundation/Bundle.h"
#include "platform/services/ConsentForm.h"
#include "platform/services/TrackingAuthorization.h"
#include "support/StringsTable.h"

#include <QDir>
#include <QSet>
#include <gtest/gtest.h>

namespace {

// These names double as the <lang>.lproj folder names. A language added here needs a folder and a
// file in each family, or the tests below fail.
const QStringList kLanguages = {"en", "zh-Hans", "zh-Hant", "ja", "ko", "de",
                                "fr", "es",      "pt",      "ru", "it"};

// One string table that exists once per language. A folder of "." puts the language folders
// directly under resources/, so such families share them.
struct TableFamily {
    const char* name;
    const char* folder; // below resources/, holding one <lang>.lproj folder per language
    const char* file;
    QStringList keys; // every key the program looks up in this table
};

// Built on the first call and then shared by reference. TableCase stores positions in this list,
// and the screen test takes the first entry, so Localize has to stay in front.
const QList<TableFamily>& families() {
    static const QList<TableFamily> list = {
        {"Localize",
         "Localize.bundle",
         "Localizable.strings",
         {"Turn on wireless data in settings",
          "Set up",
          "cancel",
          "OK",
          "Unable to play audio, please turn on wireless data.",
          "Settings",
          "Sounds",
          "History record",
          "Change skin",
          "Feedback",
          "Rate Us",
          "Suggections",
          "Share",
          "Tell a friend",
          "Share a useful app",
          "Mail",
          "Open in Browser",
          "Open the network settings of your desktop and turn on Wi-Fi or a wired connection.",
          "The history file was damaged and has been kept aside. Calculations carried into the "
          "new history: %ld",
          "send email successful",
          "send email failed",
          "Could not open %@",
          "Insert notes&segments",
          "Edit",
          "Segmented summation",
          "All summation",
          "Copy this line",
          "Copy all",
          "Delete this line",
          "Clean",
          "Copy",
          "Take notes",
          "Delete",
          "Restore",
          "The name can not be null",
          "All clear",
          "(",
          ")",
          "Divided by",
          "Multiplied by",
          "Minus",
          "Plus",
          "Equals",
          "%",
          "Silent",
          "sound_dada",
          "sound_dongdong",
          "Piano sound",
          "Voice broadcast",
          "Sound One",
          "Sound Two",
          "Piano Sound",
          "Speech",
          "History",
          "Sound",
          "Back",
          "Close",
          "Point",
          "Multiply",
          "Divide",
          "Open parenthesis",
          "Close parenthesis",
          "Percent",
          "Typed line",
          "Result",
          "Skin %1$ld of %2$ld",
          "Save",
          "Insert date and time",
          "Insert result",
          "The recycle bin is empty",
          "Write a note. The keys below add the date and time or the current result."}},
        {"CalculatorLocalize",
         ".",
         "CalculatorLocalize.strings",
         {"Speech rate", "Reset defaults"}},
        {"System",
         ".",
         "System.strings",
         {"Back", "Close", "Delete", "Your privacy", platform::ConsentForm::kMessage, "Accept",
          "Decline", platform::TrackingAuthorization::kTitle,
          platform::TrackingAuthorization::kMessage, "Ask App Not to Track", "Allow"}},
        {"Plaudo",
         "Plaudo.bundle",
         "Localizable.strings",
         {"PlaudoMessageTitle", "PlaudoAppMessage", "PlaudoGameMessage", "PlaudoUpdateMessage",
          "PlaudoRateButton", "PlaudoRemindButton"}},
        {"UpdateChecker",
         "UpdateChecker.bundle",
         "Localizable.strings",
         {"Update Available", "A new version of %@ is available. Please update to version %@ now.",
          "Skip this version", "Next time", "Update"}},
    };
    return list;
}

// Localize with "de" gives <root>/Localize.bundle/de.lproj/Localizable.strings. Passing the four
// values in one arg() call keeps a percent sign inside one of them from being taken as a
// placeholder.
QString tablePath(const TableFamily& family, const QString& language) {
    return QStringLiteral("%1/%2/%3.lproj/%4")
        .arg(platform::Bundle::resourcesRoot(), family.folder, language, family.file);
}

// Drops order and repetition so that two tables can be subtracted from each other in both
// directions.
QSet<QString> keySet(const StringsTable& table) {
    const QStringList keys = table.entries.keys();
    return {keys.begin(), keys.end()};
}

// One table in one language; family is an index into families() and must stay within its size.
struct TableCase {
    int family;
    QString language;
};

// GoogleTest finds this through the argument's namespace and prints a case as, for example,
// Localize/de instead of its raw bytes.
void PrintTo(const TableCase& c, std::ostream* os) {
    *os << families()[c.family].name << "/" << c.language.toStdString();
}

class LocalisationTable : public testing::TestWithParam<TableCase> {
protected:
    const TableFamily& family() const { return families()[GetParam().family]; }
    QString language() const { return GetParam().language; }
};

// Duplicates are taken from duplicateKeys, because the set built by keySet() would silently merge
// them.
TEST_P(LocalisationTable, ParsesAsUtf8WithoutDuplicates) {
    const StringsTable table = StringsTable::read(tablePath(family(), language()));
    EXPECT_TRUE(table.error.isEmpty()) << table.error.toStdString();
    EXPECT_TRUE(table.validUtf8);
    EXPECT_TRUE(table.duplicateKeys.isEmpty()) << table.duplicateKeys.join(", ").toStdString();
}

TEST_P(LocalisationTable, HasExactlyTheEnglishKeys) {
    // Both differences are joined into text and compared with an empty string, so a failure lists
    // the keys concerned. For "en" the table is compared with itself.
    const QSet<QString> english = keySet(StringsTable::read(tablePath(family(), "en")));
    const QSet<QString> own = keySet(StringsTable::read(tablePath(family(), language())));
    EXPECT_EQ(QStringList((english - own).values()).join(" | ").toStdString(), "") << "missing";
    EXPECT_EQ(QStringList((own - english).values()).join(" | ").toStdString(), "") << "extra";
}

TEST_P(LocalisationTable, ValuesAreTrimmedNonEmptyAndKeepThePlaceholders) {
    const StringsTable english = StringsTable::read(tablePath(family(), "en"));
    const StringsTable table = StringsTable::read(tablePath(family(), language()));
    for (auto it = table.entries.cbegin(); it != table.entries.cend(); ++it) {
        const std::string key = it.key().toStdString();
        EXPECT_FALSE(it.value().trimmed().isEmpty()) << key;
        EXPECT_EQ(it.value(), it.value().trimmed()) << key;
        // Placeholders are compared by position and type, so a translation may reorder them: "%2$@
        // before %1$@" matches an English "%@ of %@". A key absent from English has no
        // placeholders to match; the key test above reports it by name.
        EXPECT_EQ(formatPlaceholders(it.value()).join(' ').toStdString(),
                  formatPlaceholders(english.entries.value(it.key())).join(' ').toStdString())
            << key << " = " << it.value().toStdString();
    }
}

// Five families times eleven languages give 55 cases, each running the three tests above.
std::vector<TableCase> allTables() {
    std::vector<TableCase> cases;
    for (int f = 0; f < families().size(); ++f)
        for (const QString& language : kLanguages)
            cases.push_back({f, language});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Resources, LocalisationTable, testing::ValuesIn(allTables()),
                         [](const testing::TestParamInfo<TableCase>& info) {
                             // GoogleTest accepts only letters, digits and underscores in a case
                             // name, so zh-Hans becomes Localize_zh_Hans.
                             return QStringLiteral("%1_%2")
                                 .arg(families()[info.param.family].name, info.param.language)
                                 .replace(u'-', u'_')
                                 .toStdString();
                         });

// Checks both directions: a listed key without an English text, and an English text that no listed
// key uses. Together with HasExactlyTheEnglishKeys this extends to the other languages.
TEST(LocalisationTables, EnglishTablesHoldExactlyTheKeysTheProgramLooksUp) {
    for (const TableFamily& family : families()) {
        const QSet<QString> english = keySet(StringsTable::read(tablePath(family, "en")));
        const QSet<QString> wanted(family.keys.begin(), family.keys.end());
        EXPECT_EQ(QStringList((wanted - english).values()).join(" | ").toStdString(), "")
            << family.name << ": missing";
        EXPECT_EQ(QStringList((english - wanted).values()).join(" | ").toStdString(), "")
            << family.name << ": not looked up";
    }
}

// Screens tell their rows apart by the shown text, so each screen's rows need distinct texts.
TEST(LocalisationTables, RowsOfOneScreenReadDifferentlyInEveryLanguage) {
    // Each inner list holds the keys of one screen's rows, all looked up in the Localize table.
    const QStringList screens[] = {
        {"Sounds", "History record", "Change skin", "Rate Us", "Suggections", "Tell a friend"},
        {"Silent", "sound_dada", "sound_dongdong", "Piano sound", "Voice broadcast"},
    };
    for (const QString& language : kLanguages) {
        const StringsTable table = StringsTable::read(tablePath(families().first(), language));
        for (const QStringList& rows : screens) {
            QSet<QString> texts;
            for (const QString& key : rows)
                texts.insert(table.entries.value(key));
            // Equal texts collapse in the set, so a smaller size means that two rows read alike.
            // Two missing keys would collapse as well, since both read as an empty string.
            EXPECT_EQ(texts.size(), rows.size())
                << language.toStdString() << ": " << rows.join(", ").toStdString();
        }
    }
}

TEST(LocalisationTables, EveryTableFolderIsAShippedLanguage) {
    for (const TableFamily& family : families()) {
        // A language counts only if its folder holds this family's own file. CalculatorLocalize
        // and System share their folders, so a folder alone would not show which of the two is
        // there.
        const QDir dir(platform::Bundle::resourcesRoot() + u'/' + family.folder);
        QStringList shipped;
        for (const QString& folder : dir.entryList({"*.lproj"}, QDir::Dirs))
            if (QFileInfo::exists(dir.filePath(folder + "/" + family.file)))
                shipped << folder.chopped(6);
        // Folder order and kLanguages order differ, so both lists are sorted before the
        // comparison. The six characters chopped above are ".lproj".
        shipped.sort();
        QStringList expected = kLanguages;
        expected.sort();
        EXPECT_EQ(shipped, expected) << family.name;
    }
}

TEST(StringsTableReader, ReadsEscapesAndCommentsAndReportsFaults) {
    // C++ uses up one level of backslashes first. The reader then sees the escapes for a quote, a
    // line break, a backslash and a Unicode character, in a key as well as in values.
    const StringsTable table = StringsTable::parse("/* block */ \"a\" = \"x\\\"y\";\n"
                                                   "// line\n\"b\\n\" = \"1\\\\2\\u00e9\";");
    EXPECT_TRUE(table.error.isEmpty()) << table.error.toStdString();
    EXPECT_EQ(table.entries.value("a"), "x\"y");
    EXPECT_EQ(table.entries.value("b\n"), QString::fromUtf8("1\\2é"));

    EXPECT_EQ(StringsTable::parse("\"a\" = \"1\";\n\"b\" = \"2\"\n").error, "line 3: expected ';'");
    EXPECT_TRUE(StringsTable::parse("\"a\" = \"1;").error.startsWith("line 1: "));
    EXPECT_EQ(StringsTable::parse("\"a\" = \"1\"; \"a\" = \"2\";").duplicateKeys, QStringList{"a"});
    // The byte 0xff cannot occur in UTF-8.
    EXPECT_FALSE(StringsTable::parse("\"a\" = \"\xff\";").validUtf8);
}

// Each placeholder becomes position, "$" and type, ordered by position. Unnumbered ones count from
// 1, the length stays ("3$ld") and the precision goes ("%.1f" gives "1$f"). Neither "%%" nor the
// percent sign in "5 % off" counts.
TEST(StringsTableReader, PlaceholdersFollowArgumentPositions) {
    const struct {
        const char* text;
        QStringList expected;
    } cases[] = {
        {"Rate %@", {"1$@"}},
        {"%@ of %d and %ld", {"1$@", "2$d", "3$ld"}},
        {"%2$@ before %1$@", {"1$@", "2$@"}},
        {"100%% done, 5 % off", {}},
        {"%.1fKB", {"1$f"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatPlaceholders(QString::fromUtf8(c.text)), c.expected) << c.text;
}

} // namespace
