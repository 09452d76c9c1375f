/*
 * Checks the shared element table that turns pieces of text into operators, constants and numbers.
 * Operators are stored under their name followed by their level, so "-2" and "-4" are two readings
 * of one sign. A lookup returns the matching operators sorted by level, and a conflict rule then
 * picks one from the elements accepted so far. Further tests change, refill and archive the table.
 * They all work on the same object, and the fixture resets it after each test.
 */
#include "EngineTestSupport.h"

#include "engine/MSFunctionOperator.h"
#include "engine/MSPairOperator.h"
#include "engine/MSParser.h"
#include "engine/MSValueOperator.h"

#include <cmath>
#include <type_traits>

namespace {

using MSElementTableTest = EngineTableTest;

// Copying or default construction would allow a second table beside defaultTable(), so both are
// ruled out at compile time.
static_assert(!std::is_copy_constructible_v<MSElementTable>);
static_assert(!std::is_default_constructible_v<MSElementTable>);

// One expected operator. The uuid is the name followed by the level, so "atan21" is atan2 at level
// 1 and ",16" is the comma at level 16.
struct OperatorRow {
    const char* uuid;
    const char* className;
    qint64 level;
    qint64 argsCount; // -1: brackets take none
    // Compared for MSValueOperator only. In the other rows the 0 is a filler.
    qint32 direction;
    // Whether the operator has a counterpart for the script library.
    bool transfer;
};

TEST_F(MSElementTableTest, HoldsTheDefaultVocabulary) {
    const OperatorRow rows[] = {
        {"(0", "MSPairOperator", 0, -1, 0, false},
        {")0", "MSPairOperator", 0, -1, 0, false},
        {"abs1", "MSFunctionOperator", 1, 1, 0, true},
        {"acos1", "MSFunctionOperator", 1, 1, 0, true},
        {"asin1", "MSFunctionOperator", 1, 1, 0, true},
        {"atan1", "MSFunctionOperator", 1, 1, 0, true},
        {"atan21", "MSFunctionOperator", 1, 2, 0, true},
        {"ceil1", "MSFunctionOperator", 1, 1, 0, true},
        {"cos1", "MSFunctionOperator", 1, 1, 0, true},
        {"exp1", "MSFunctionOperator", 1, 1, 0, true},
        {"floor1", "MSFunctionOperator", 1, 1, 0, true},
        {"ln1", "MSFunctionOperator", 1, 1, 0, true},
        {"max1", "MSFunctionOperator", 1, 2, 0, true},
        {"min1", "MSFunctionOperator", 1, 2, 0, true},
        {"pow1", "MSFunctionOperator", 1, 2, 0, true},
        {"random1", "MSFunctionOperator", 1, 0, 0, true},
        {"round1", "MSFunctionOperator", 1, 1, 0, true},
        {"sin1", "MSFunctionOperator", 1, 1, 0, true},
        {"sqrt1", "MSFunctionOperator", 1, 1, 0, true},
        {"tan1", "MSFunctionOperator", 1, 1, 0, true},
        {"-2", "MSValueOperator", 2, 1, 1, false},
        {"*3", "MSValueOperator", 3, 2, 0, false},
        {"x3", "MSValueOperator", 3, 2, 0, false},
        {"/3", "MSValueOperator", 3, 2, 0, false},
        {"÷3", "MSValueOperator", 3, 2, 0, false},
        {"%2", "MSValueOperator", 2, 2, 0, false},
        {"+4", "MSValueOperator", 4, 2, 0, false},
        {"-4", "MSValueOperator", 4, 2, 0, false},
        {",16", "MSValueOperator", 16, 2, 0, false},
        {"=16", "MSValueOperator", 16, 1, 0, false},
    };
    // The size catches extra operators, and the loop below catches missing ones.
    EXPECT_EQ(table.operatorTable().size(), std::size(rows));
    for (const OperatorRow& row : rows) {
        SCOPED_TRACE(row.uuid);
        // The sign ÷ takes more than one byte in UTF-8, so the key is decoded as such.
        const auto op = table.operatorTable().value(QString::fromUtf8(row.uuid));
        ASSERT_TRUE(op);
        EXPECT_EQ(op->className(), QString::fromUtf8(row.className));
        EXPECT_EQ(op->level(), row.level);
        EXPECT_TRUE(op->showName().isNull());
        EXPECT_EQ(op->jsTransferOperator() != nullptr, row.transfer);
        if (row.transfer) {
            // The script library names the natural logarithm "log".
            const QString scriptName =
                op->name() == QStringLiteral("ln") ? QStringLiteral("log") : op->name();
            // sin becomes "Math.sin", while ln becomes "Math.log".
            EXPECT_EQ(op->jsTransferOperator()->name(), QStringLiteral("Math.") + scriptName);
        }
        // Argument count, direction and compute block are reached through the concrete class.
        // Brackets match neither cast, so their -1 is never compared.
        if (auto* value = dynamic_cast<MSValueOperator*>(op.get())) {
            EXPECT_EQ(value->argsCount(), row.argsCount);
            EXPECT_EQ(value->direction(), row.direction);
            // The comma is the one value operator without a compute block, and the next test shows
            // that computing it gives no result.
            EXPECT_EQ(value->computeBlock() == nullptr, value->name() == QStringLiteral(","));
        }
        if (auto* function = dynamic_cast<MSFunctionOperator*>(op.get())) {
            EXPECT_EQ(function->argsCount(), row.argsCount);
            EXPECT_TRUE(function->computeBlock());
        }
    }
    const std::pair<const char*, double> constants[] = {
        {"E", 2.718281828459045},        {"PI", 3.141592653589793},
        {"LN2", 0.6931471805599453},     {"LN10", 2.302585092994046},
        {"LOG2E", 1.4426950408889634},   {"LOG10E", 0.4342944819032518},
        {"SQRT1_2", 0.7071067811865476}, {"SQRT2", 1.4142135623730951},
    };
    EXPECT_EQ(table.constantTable().size(), std::size(constants));
    for (const auto& [name, value] : constants) {
        const auto constant = table.constantTable().value(QString::fromUtf8(name));
        ASSERT_TRUE(constant) << name;
        // Compared exactly, so even a difference in the last bit fails.
        EXPECT_EQ(constant->numberValue(), value) << name;
    }
    // 3 is SearchByName and SearchByShowName together, the setting that TearDown restores.
    EXPECT_EQ(table.operatorSearchType(), 3);
    EXPECT_EQ(&MSElementTable::defaultTable(), &table);
}

// An operator, its arguments and the expected value, where an empty optional means that it gives
// no result.
struct Computation {
    const char* uuid;
    std::vector<double> args;
    std::optional<double> result;
};

TEST_F(MSElementTableTest, OperatorsComputeTheirRows) {
    // Dividing by zero gives no value, even for -0.0. The percent row computes 200 * 10 / 100 =
    // 20. Halves round away from zero, so 2.5 gives 3 and -2.5 gives -3. The exponent of pow
    // passes through float, which is why the expected value uses 0.1f.
    const Computation cases[] = {
        {"+4", {2, 3}, 5},
        {"-4", {2, 3}, -1},
        {"-2", {2}, -2},
        {"*3", {2, 3}, 6},
        {"x3", {2, 3}, 6},
        {"/3", {7, 2}, 3.5},
        {"÷3", {7, 2}, 3.5},
        {"/3", {1, 0}, std::nullopt},
        {"÷3", {1, -0.0}, std::nullopt},
        {"÷3", {0, 5}, 0},
        {"%2", {200, 10}, 20},
        {"=16", {4}, 4},
        {",16", {1, 2}, std::nullopt},
        {"abs1", {-2}, 2},
        {"atan21", {1, -1}, std::atan2(1, -1)},
        {"ceil1", {1.2}, 2},
        {"floor1", {-1.2}, -2},
        {"ln1", {1}, 0},
        {"max1", {1, 2}, 2},
        {"min1", {1, 2}, 1},
        {"pow1", {2, 0.1}, std::pow(2.0, double(0.1f))},
        {"round1", {2.5}, 3},
        {"round1", {-2.5}, -3},
        {"sqrt1", {9}, 3},
        // A caller may change a count; a closure short of arguments gives none.
        {"+4", {2}, std::nullopt},
        {"sin1", {}, std::nullopt},
    };
    for (const Computation& c : cases) {
        SCOPED_TRACE(c.uuid);
        const auto op = table.operatorTable().value(QString::fromUtf8(c.uuid));
        ASSERT_TRUE(op);
        std::optional<double> result;
        // The static_cast in the else branch is valid because the cases name value and function
        // operators only. A bracket added to them would break it.
        if (auto* value = dynamic_cast<MSValueOperator*>(op.get()))
            result = value->computeParluneArgs(c.args);
        else
            result = static_cast<MSFunctionOperator&>(*op).computeParluneArgs(c.args);
        EXPECT_EQ(result, c.result);
    }
    // Shows that the two exponents lead to different results, so the pow row above really detects
    // the narrowing to float.
    EXPECT_NE(std::pow(2.0, double(0.1f)), std::pow(2.0, 0.1));
}

// Each value is a whole number of hundredths, from 0.01 to 0.99, so neither 0 nor 1 may appear.
TEST_F(MSElementTableTest, RandomGivesHundredthsFromOneTo99) {
    auto random = std::static_pointer_cast<MSFunctionOperator>(
        table.operatorTable().value(QStringLiteral("random1")));
    QSet<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const std::optional<double> value = random->computeParluneArgs({});
        ASSERT_TRUE(value);
        const double hundredths = *value * 100;
        // Multiplying by 100 is not exact in binary, so the result is compared with the nearest
        // whole number within a small tolerance.
        EXPECT_NEAR(hundredths, std::round(hundredths), 1e-9);
        EXPECT_GE(std::round(hundredths), 1);
        EXPECT_LE(std::round(hundredths), 99);
        seen.insert(int(std::round(hundredths)));
    }
    // 2000 draws from 99 possible values should reach nearly all of them. The low bound keeps
    // chance from failing the test while still catching a generator that repeats a few values.
    EXPECT_GT(seen.size(), 50);
}

// What one piece must yield, in order. The levels are collected from operators only, so the list
// is empty for numbers, constants and plain elements.
struct Lookup {
    QString piece;
    QList<QString> classes;
    QList<qint64> levels;
};

TEST_F(MSElementTableTest, LooksUpOnePiece) {
    // The minus sign yields two operators, levels 2 and 4. Names are case-sensitive: x and PI are
    // known, X and pi are not. "1.2.3" still counts as a number, so a lookup does not prove that
    // the number is well formed.
    const Lookup cases[] = {
        {QStringLiteral("-"), {"MSValueOperator", "MSValueOperator"}, {2, 4}},
        {QStringLiteral("x"), {"MSValueOperator"}, {3}},
        {QStringLiteral("÷"), {"MSValueOperator"}, {3}},
        {QStringLiteral("X"), {"MSElement"}, {}},
        {QStringLiteral("PI"), {"MSConstant"}, {}},
        {QStringLiteral("pi"), {"MSElement"}, {}},
        {QStringLiteral("π"), {"MSElement"}, {}},
        {QStringLiteral(" "), {"MSElement"}, {}},
        {QStringLiteral("  "), {"MSElement"}, {}},
        {QStringLiteral("12.5"), {"MSNumber"}, {}},
        {QStringLiteral("1.2.3"), {"MSNumber"}, {}},
        {QStringLiteral("Math.sin"), {"MSElement"}, {}},
        {QStringLiteral("sin"), {"MSFunctionOperator"}, {1}},
    };
    for (const Lookup& c : cases) {
        SCOPED_TRACE(c.piece.toStdString());
        const MSElementList found = table.elementsParluneFromString(c.piece);
        // The sizes must agree before the loop uses an index of one list in the other.
        ASSERT_EQ(found.size(), c.classes.size());
        QList<qint64> levels;
        for (qsizetype i = 0; i < found.size(); ++i) {
            EXPECT_EQ(found[i]->className(), c.classes[i]);
            EXPECT_EQ(found[i]->stringValue(), c.piece);
            if (auto* op = dynamic_cast<MSOperator*>(found[i].get()))
                levels.append(op->level());
        }
        EXPECT_EQ(levels, c.levels);
    }
    // One space and two spaces both give a plain MSElement, so elementType is what tells a blank
    // from unknown text.
    EXPECT_EQ(table.elementsParluneFromString(QStringLiteral(" "))[0]->elementType(),
              MSElement::Blank);
    EXPECT_EQ(table.elementsParluneFromString(QStringLiteral("  "))[0]->elementType(),
              MSElement::Unknown);
    const auto pi = table.elementsParluneFromString(QStringLiteral("PI"));
    EXPECT_EQ(static_cast<MSConstant&>(*pi[0]).numberValue(), 3.141592653589793);
    // Every lookup answers new elements.
    EXPECT_NE(table.elementsParluneFromString(QStringLiteral("+"))[0],
              table.elementsParluneFromString(QStringLiteral("+"))[0]);
}

// The two flags can be set apart or together. With neither set, operators and constants are both
// unknown.
TEST_F(MSElementTableTest, SearchTypeChoosesNamesOrShownNames) {
    // Works on a copy, then stores it. Name and level are unchanged, so the copy takes the place
    // of the original under "+4".
    auto plus = std::static_pointer_cast<MSOperator>(
        table.operatorTable().value(QStringLiteral("+4"))->copy());
    plus->setShowName(QStringLiteral("plus"));
    table.setParluneElement(plus);

    const auto kinds = [&](const char* piece) {
        return table.elementsParluneFromString(QString::fromUtf8(piece))[0]->elementType();
    };
    EXPECT_EQ(kinds("+"), MSElement::Operator);
    EXPECT_EQ(kinds("plus"), MSElement::Operator);
    // The element keeps the text that was looked up, not the operator's own name.
    EXPECT_EQ(table.elementsParluneFromString(QStringLiteral("plus"))[0]->stringValue(),
              QStringLiteral("plus"));
    table.setOperatorSearchType(0);
    EXPECT_EQ(kinds("+"), MSElement::Unknown);
    EXPECT_EQ(kinds("PI"), MSElement::Unknown);
    // With shown names alone, the plain "+" is no longer found even though its operator is still
    // in the table.
    table.setOperatorSearchType(MSElementTable::SearchByShowName);
    EXPECT_EQ(kinds("+"), MSElement::Unknown);
    EXPECT_EQ(kinds("plus"), MSElement::Operator);
    table.setOperatorSearchType(MSElementTable::SearchByName);
    EXPECT_EQ(kinds("plus"), MSElement::Unknown);
}

TEST_F(MSElementTableTest, LookupsSeeShownNamesChangedInPlace) {
    // Takes the operator object itself, not a copy, so the table is not told about the new name.
    const auto times = table.operatorTable().value(QStringLiteral("x3"));
    // This lookup before the renaming matters: an answer or index kept from it would make the next
    // lookup miss the new name.
    EXPECT_EQ(table.elementsParluneFromString(QStringLiteral("times"))[0]->elementType(),
              MSElement::Unknown);
    times->setShowName(QStringLiteral("times"));
    EXPECT_EQ(table.elementsParluneFromString(QStringLiteral("times"))[0]->elementType(),
              MSElement::Operator);
    // The parser sees the new name too, so "2times3" splits into 2, the operator and 3.
    EXPECT_EQ(MSParser::parserParluneComputeExpression(QStringLiteral("2times3"), nullptr), 6.0);
    // Takes the shown name off the same object again, since the change was made in place.
    times->setShowName(QString());
}

TEST_F(MSElementTableTest, AddedOperatorsSortByLevelAndTheMinusRuleTakesTheEnds) {
    // A third minus at level 3 falls between the two built-in ones. It is added last, so finding
    // it in the middle shows the sorting.
    auto middle = MSValueOperator::operatorWithParluneKeyValue(
        {{MSElementKey::name, QStringLiteral("-")}, {MSElementKey::level, 3}});
    table.setParluneElement(middle);
    const MSElementList found = table.elementsParluneFromString(QStringLiteral("-"));
    ASSERT_EQ(found.size(), 3);
    QList<qint64> levels;
    for (const auto& element : found)
        levels.append(static_cast<MSOperator&>(*element).level());
    EXPECT_EQ(levels, (QList<qint64>{2, 3, 4}));
    // At index 0 with nothing accepted, the rule picks the first candidate, the sign of level 2.
    // After the number 2 it picks the last, the subtraction of level 4.
    EXPECT_EQ(MSElementTable::minusConflictRule(found, 0, {}, {}), found.first());
    auto two = table.elementsParluneFromString(QStringLiteral("2"));
    EXPECT_EQ(MSElementTable::minusConflictRule(found, 1, two, {}), found.last());

    // Removing the added operator leaves the two built-in ones with the same name in place.
    table.removeParluneElement(middle);
    EXPECT_EQ(table.elementsParluneFromString(QStringLiteral("-")).size(), 2);
}

// An opening bracket or a value operator before the minus makes it a sign, level 2. After a
// number, a constant, a closing bracket, a function name or a blank it is a subtraction, level 4.
TEST_F(MSElementTableTest, MinusRuleReadsTheLastAcceptedElement) {
    const MSElementList minus = table.elementsParluneFromString(QStringLiteral("-"));
    // Gives the rule just one accepted element. For "-" that is the last match, level 4, and the
    // following minus then reads as a sign.
    const auto after = [&](const char* piece) {
        const MSElementList accepted = table.elementsParluneFromString(QString::fromUtf8(piece));
        return static_cast<MSOperator&>(
                   *MSElementTable::minusConflictRule(minus, 1, {accepted.last()}, {}))
            .level();
    };
    EXPECT_EQ(after("("), 2);
    EXPECT_EQ(after("+"), 2);
    EXPECT_EQ(after("x"), 2);
    EXPECT_EQ(after("%"), 2);
    EXPECT_EQ(after(","), 2);
    EXPECT_EQ(after("-"), 2);
    EXPECT_EQ(after("2"), 4);
    EXPECT_EQ(after("PI"), 4);
    EXPECT_EQ(after(")"), 4);
    EXPECT_EQ(after("sin"), 4);
    EXPECT_EQ(after(" "), 4);
    // Without candidates the rule returns null instead of reading a first element.
    EXPECT_FALSE(MSElementTable::minusConflictRule({}, 0, {}, {}));
}

TEST_F(MSElementTableTest, MapsAreRefilledOnlyWhenUnset) {
    // An empty map counts as set and stays empty, so even "+" is unknown. Setting nullopt brings
    // the 30 defaults back at the next read.
    table.setOperatorTable(MSElementTable::OperatorTable());
    EXPECT_TRUE(table.operatorTable().isEmpty());
    EXPECT_EQ(table.elementsParluneFromString(QStringLiteral("+"))[0]->elementType(),
              MSElement::Unknown);
    table.setOperatorTable(std::nullopt);
    EXPECT_EQ(table.operatorTable().size(), 30);
    EXPECT_EQ(table.elementsParluneFromString(QStringLiteral("+"))[0]->elementType(),
              MSElement::Operator);

    table.setConflictOperatorDict(std::nullopt);
    EXPECT_TRUE(table.conflictOperatorDict().contains(QStringLiteral("-")));
    // A null rule leaves no entry for the name, rather than an entry holding nothing.
    table.handleParluneConflictOperator(QStringLiteral("+"), nullptr);
    EXPECT_FALSE(table.conflictOperatorDict().contains(QStringLiteral("+")));
}

// The installers add to the current maps without clearing them. 30 defaults plus "^" less "+4"
// make 30, and putting "+4" back gives 31.
TEST_F(MSElementTableTest, InstallingDefaultsAgainKeepsOtherRows) {
    auto caret = MSValueOperator::operatorWithParluneKeyValue(
        {{MSElementKey::name, QStringLiteral("^")}, {MSElementKey::level, 2}});
    table.setParluneElement(caret);
    table.removeParluneElement(table.operatorTable().value(QStringLiteral("+4")));
    table.setDefauleOperatorTable();
    table.setDefauleConstantTable();
    table.setDefauleConflictOperator();
    EXPECT_EQ(table.operatorTable().size(), 31);
    EXPECT_TRUE(table.operatorTable().contains(QStringLiteral("^2")));
    EXPECT_TRUE(table.operatorTable().contains(QStringLiteral("+4")));
}

// The text lists operators before constants, and debugDescription gives exactly the same.
TEST_F(MSElementTableTest, DescriptionNamesBothMaps) {
    const QString text = table.description();
    EXPECT_TRUE(text.startsWith(QStringLiteral("operatorTable=")));
    EXPECT_TRUE(text.contains(QStringLiteral("\nconstantTable=")));
    EXPECT_TRUE(text.contains(QStringLiteral("SQRT1_2")));
    EXPECT_EQ(table.debugDescription(), text);
}

// Saves the table, removes one operator and one constant and changes the search type, then loads
// the archive. All three changes must be undone.
TEST_F(MSElementTableTest, ArchiveRoundTripRestoresTheOneTable) {
    table.setOperatorSearchType(MSElementTable::SearchByName);
    QVariantMap archive;
    table.encodeWithCoder(archive);
    table.removeParluneElement(table.operatorTable().value(QStringLiteral("+4")));
    table.removeParluneElement(table.constantTable().value(QStringLiteral("PI")));
    table.setOperatorSearchType(3);

    // Decoding fills the existing table and returns it, so references held elsewhere stay valid
    // and see the restored content.
    EXPECT_EQ(&MSElementTable::initWithCoder(archive), &table);
    EXPECT_EQ(table.operatorSearchType(), MSElementTable::SearchByName);
    EXPECT_EQ(table.operatorTable().size(), 30);
    EXPECT_EQ(table.constantTable().size(), 8);
    EXPECT_TRUE(table.conflictOperatorDict().contains(QStringLiteral("-")));
    // Needs the restored "+4" and PI as well as the minus rule, so it checks the table in use and
    // not just its counts.
    EXPECT_EQ(MSParser::parserParluneComputeExpression(QStringLiteral("1+2-PI"), nullptr),
              3 - 3.141592653589793);
}

} // namespace
