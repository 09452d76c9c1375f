/*
 * Checks the strings parser on bytes in memory and on files. One parameterized suite feeds each
 * input to parse() and compares the table and the start of the error text. Two file tests then
 * call readFile(), where the log takes the place of the error string. In both forms, entries
 * completed before a fault are kept.
 */
#include "platform/foundation/StringsTable.h"

#include "LogCapture.h"
#include "support/QtPrinters.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using platform::StringsTable;
using Table = QHash<QString, QString>;

namespace {

// The mark has to be asked for, since the encoder writes none by default and the rows using this
// need one.
QByteArray utf16(const QString& text, QStringConverter::Encoding encoding) {
    QStringEncoder encoder(encoding, QStringConverter::Flag::WriteBom);
    return encoder(text);
}

struct Case {
    const char* name;
    QByteArray input;
    Table expected;
    QString errorLine; // empty: no fault
};

// GoogleTest finds this by argument lookup and prints the name in failures instead of the raw
// bytes of the struct.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class StringsParsing : public ::testing::TestWithParam<Case> {};

TEST_P(StringsParsing, GivesTheEntriesUpToAnyFault) {
    const Case& c = GetParam();
    QString error;
    const Table table = StringsTable::parse(c.input, &error);
    EXPECT_EQ(table, c.expected);
    // Only the start of the message is compared, so the wording after the line number is free to
    // change.
    if (c.errorLine.isEmpty())
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    else
        EXPECT_TRUE(error.startsWith(c.errorLine)) << error.toStdString();
}

const QString kZhong = QString::fromUtf8("中");
// One code point beyond 16 bits, so two QChars: the pair D83D DE00 that the escapes row spells
// out.
const QString kGrin = QString::fromUtf8("\xF0\x9F\x98\x80");

INSTANTIATE_TEST_SUITE_P(
    Cases, StringsParsing,
    ::testing::Values(
        Case{"empty", "", {}, {}},
        Case{"entries",
             "\"Copy\" = \"Copier\";\n\"Paste\"=\"Coller\" ;",
             {{"Copy", "Copier"}, {"Paste", "Coller"}},
             {}},
        Case{"comments",
             "/* header\n \"x\" = \"no\"; */\n// \"y\" = \"no\";\n\"a\" /* mid */ = \"b\"; // end",
             {{"a", "b"}},
             {}},
        Case{"escapes",
             R"("q" = "say \"hi\"\\ \n\t\r\'";  "u" = "\u4e2d\U4E2D\uD83D\uDE00";)",
             {{"q", "say \"hi\"\\ \n\t\r'"}, {"u", kZhong + kZhong + kGrin}},
             {}},
        Case{"percent formats and raw newlines stay",
             "\"k\" = \"%@ of %d\nline\";",
             {{"k", "%@ of %d\nline"}},
             {}},
        Case{"key alone is its own value", "\"Done\";", {{"Done", "Done"}}, {}},
        Case{"unquoted words", "plain_key = value.1;", {{"plain_key", "value.1"}}, {}},
        Case{"later entry wins", "\"k\" = \"1\"; \"k\" = \"2\";", {{"k", "2"}}, {}},
        Case{"utf-8 with bom", "\xEF\xBB\xBF\"k\" = \"\xE4\xB8\xAD\";", {{"k", kZhong}}, {}},
        Case{"utf-16le with bom",
             utf16("\"k\" = \"" + kZhong + "\";", QStringConverter::Utf16LE),
             {{"k", kZhong}},
             {}},
        Case{"utf-16be with bom",
             utf16("\"k\" = \"" + kZhong + "\";", QStringConverter::Utf16BE),
             {{"k", kZhong}},
             {}},
        Case{"missing semicolon",
             "\"a\" = \"1\";\n\"b\" = \"2\"\n\"c\" = \"3\";",
             {{"a", "1"}},
             "line 3"},
        Case{"missing value", "\"a\" = \"1\";\n\"b\" = ;", {{"a", "1"}}, "line 2"},
        Case{"unterminated string", "\"a\" = \"1\";\n\"b\" = \"2;\n", {{"a", "1"}}, "line 3"},
        Case{"unterminated comment", "\"a\" = \"1\"; /* never closed", {{"a", "1"}}, "line 1"},
        Case{"bad unicode escape", "\"a\" = \"1\";\n\"b\" = \"\\u12G4\";", {{"a", "1"}}, "line 2"},
        Case{"stray text", "garbage!", {}, "line 1"},
        Case{"not utf-8", "\"k\" = \"\xC3\x28\";", {}, "line 1"}),
    [](const ::testing::TestParamInfo<Case>& info) {
        // GoogleTest allows only letters, digits and underscores here, so "utf-8 with bom" becomes
        // "utf_8_with_bom". Names must still differ after the replacement.
        QString name = QString::fromLatin1(info.param.name);
        name.replace(QRegularExpression("[^A-Za-z0-9]"), "_");
        return name.toStdString();
    });

TEST(StringsFile, FaultIsLoggedWithThePathAndKeepsWhatWasRead) {
    QTemporaryDir dir;
    const QString path = dir.filePath("Localizable.strings");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The second entry has no semicolon, so only "a" is complete.
    file.write("\"a\" = \"1\";\n\"b\" = \"2\"");
    file.close();

    LogCapture log;
    EXPECT_EQ(StringsTable::readFile(path), Table({{"a", "1"}}));
    EXPECT_TRUE(log.contains("parlune.strings")) << log.lines().join("\n").toStdString();
    EXPECT_TRUE(log.contains(path));
}

// An empty input also parses to an empty table, so the log line is what shows that the file was
// missing.
TEST(StringsFile, MissingFileGivesAnEmptyTableAndALogLine) {
    LogCapture log;
    EXPECT_TRUE(StringsTable::readFile("/nonexistent/x.strings").isEmpty());
    EXPECT_TRUE(log.contains("/nonexistent/x.strings"));
}

} // namespace
