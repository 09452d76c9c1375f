#include "EngineTestSupport.h"

#include "engine/MSIncrementalParser.h"
#include "engine/MSParser.h"
#include "engine/MSScaner.h"

#include <QRandomGenerator>
#include <cstring>

namespace {

using MSIncrementalParserTest = EngineTableTest;

// The parser's answer to each line in turn is the answer of a computation from the start:
// the same bits of the value, or the same failure at the same place.
void expectLinesComputeAsFromTheStart(MSIncrementalParser& parser, const QStringList& lines) {
    for (const QString& line : lines) {
        SCOPED_TRACE(line.toStdString());
        std::optional<NSError> resumedError, freshError;
        const std::optional<double> resumed = parser.compute(line, &resumedError);
        const std::optional<double> fresh =
            MSParser::parserParluneComputeExpression(line, &freshError);
        ASSERT_EQ(resumed.has_value(), fresh.has_value());
        if (fresh) {
            EXPECT_EQ(std::memcmp(&*resumed, &*fresh, sizeof(double)), 0) << *resumed;
        }
        ASSERT_EQ(resumedError.has_value(), freshError.has_value());
        if (freshError) {
            EXPECT_EQ(resumedError->code(), freshError->code());
            EXPECT_EQ(resumedError->localizedDescription(), freshError->localizedDescription());
            EXPECT_EQ(resumedError->errorRange(), freshError->errorRange());
        }
    }
}

TEST_F(MSIncrementalParserTest, EveryEditOfALineComputesAsFromTheStart) {
    const QStringList sequences[] = {
        // Growing, then taken back into the middle of a number and typed on.
        {"12", "12+3", "12+34", "12+345x6", "12+345x", "12+34", "12+3", "12+", "1", "19.5+1"},
        // The same line again, and a line that is the start of the one before.
        {"7+8x9", "7+8x9", "7+8", "7+8x9"},
        // A line cleared and an unrelated one typed.
        {"123x456", "", "9÷3", "0"},
        // What follows a percent sign decides how it reads.
        {"50+10%", "50+10%x2", "50+10%+1", "50+10%", "50+10%="},
        // A failure before the edit stays; one after it comes and goes.
        {"1÷0+2", "1÷0+2+3", "1÷1+2+3", "1+2)", "1+2", "(1+2", "(1+2)x3", "5#", "5+5"},
        // Unary minus, brackets with the multiplication they leave out, blanks.
        {"-5+3", "-5+3x-2", "2(3)", "2(3)(4", "2(3)(4)", "1 + 2", "1 + 2 x 3"},
        // Names of constants and functions, and characters that combine, are computed
        // from the start; the lines after them resume again.
        {"2PI", "2PI+1", "2+1", "2+1+sqrt(4)", "2+1", "1+2\u0301", "1+2", "1+23"},
        {"LOG10", "LOG10E+1", "2xSQRT1", "2xSQRT1_2", "atan", "atan2(1,1)"},
    };
    for (const QStringList& lines : sequences) {
        MSIncrementalParser parser;
        expectLinesComputeAsFromTheStart(parser, lines);
    }
}

// The state is kept at every piece near the end of a line and more sparsely before that.
TEST_F(MSIncrementalParserTest, ALongLineCutAnywhereComputesAsFromTheStart) {
    const QString line = QStringLiteral("12+3x45-6÷7+(8-9)x10%+").repeated(40);
    MSIncrementalParser parser;
    expectLinesComputeAsFromTheStart(parser, {line, line.first(700), line.first(650) + "1",
                                              line.first(300), line, line.first(9), line.first(400),
                                              line.first(399), line.first(398) + "5"});
}

// Random edits of the kinds a keypad makes, from one fixed seed so every run is the same.
TEST_F(MSIncrementalParserTest, RandomEditsComputeAsFromTheStart) {
    const QStringList tokens{"0", "1", "7", "9", "25", ".", "+", "-", "x", "÷", "%", "(", ")", "="};
    QRandomGenerator random(17);
    QStringList lines;
    QString line;
    for (int i = 0; i < 4000; ++i) {
        const quint32 edit = random.bounded(20);
        if (edit < 14)
            line += tokens.at(random.bounded(tokens.size()));
        else if (edit < 18)
            line.chop(random.bounded(1, 4));
        else if (edit < 19)
            line.truncate(random.bounded(line.size() + 1));
        else
            line.clear();
        lines.append(line);
    }
    MSIncrementalParser parser;
    expectLinesComputeAsFromTheStart(parser, lines);
}

TEST_F(MSIncrementalParserTest, AChangeOfTheTableBetweenLinesIsHeeded) {
    MSIncrementalParser parser;
    expectLinesComputeAsFromTheStart(parser, {"6-2", "6-2x3"});
    // Without its conflict rule the minus is ambiguous, and so the line fails.
    table.setConflictOperatorDict(MSElementTable::ConflictTable());
    expectLinesComputeAsFromTheStart(parser, {"6-2x3", "6-2x3+1"});
    table.setConflictOperatorDict(std::nullopt);
    // A rule that looks ahead, here to the end of the line: every line is computed from the
    // start.
    table.handleParluneConflictOperator(QStringLiteral("-"), [](const MSElementList& candidates,
                                                                qsizetype, const MSElementList&,
                                                                const QStringList& pieces) {
        return pieces.last() == QStringLiteral(")") ? candidates.first() : candidates.last();
    });
    expectLinesComputeAsFromTheStart(parser, {"6-2", "6-2+(1)", "6-2+(1", "6-2x(3)"});
    table.setConflictOperatorDict(std::nullopt);
    // Only what the table holds now is an operator.
    expectLinesComputeAsFromTheStart(parser, {"6x2", "6x2+1"});
    auto times = table.operatorTable().value(QStringLiteral("x3"));
    ASSERT_TRUE(times);
    table.removeParluneElement(times);
    expectLinesComputeAsFromTheStart(parser, {"6x2+1", "6x2+12"});
}

TEST_F(MSIncrementalParserTest, AnElementObserverSeesEveryPieceOfEveryLine) {
    MSIncrementalParser parser;
    parser.compute(QStringLiteral("1+2"), nullptr);
    QStringList seen;
    MSScaner::scanParluneElementsUsingBlock(
        [&seen](const std::shared_ptr<MSElement>& element, qsizetype) {
            seen.append(element->stringValue());
        });
    parser.compute(QStringLiteral("1+2+3"), nullptr);
    MSScaner::scanParluneElementsUsingBlock(nullptr);
    EXPECT_EQ(seen, QStringList({"1", "+", "2", "+", "3"}));
}

} // namespace
