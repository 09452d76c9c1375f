/*
 * Checks how MSScaner turns a string into elements: it splits the text into pieces, looks them up
 * in the table, decides which minus is meant, adds hidden multiplication signs and hands the
 * elements to a block. The describe functions write elements as short text, so a whole scan can be
 * compared with one string. The strict scan stops at a bad piece, while the lenient one keeps
 * going. The splitting, joining and repair steps are also tested alone, and some tests change the
 * fixture's table first.
 */
#include "EngineTestSupport.h"

#include "engine/MSConstant.h"
#include "engine/MSScaner.h"
#include "engine/MSValueOperator.h"

#include <QTextBoundaryFinder>

namespace {

using MSScanerTest = EngineTableTest;

// One element as "text@offset", with "*h" for a hidden sign, "_" for a blank, "?" for an
// unknown element and the level after a minus sign.
QString describe(const MSElement& element) {
    QString text = element.stringValue();
    if (element.hidden())
        text += u'h';
    if (element.elementType() == MSElement::Blank)
        text = QStringLiteral("_");
    if (element.elementType() == MSElement::Unknown)
        text += u'?';
    // The level separates the two minus signs: 2 is the negation and 4 the subtraction. So "-4@9"
    // means a subtraction sign at offset 9, not the number -4.
    if (const auto* op = dynamic_cast<const MSOperator*>(&element); op && op->name() == u"-")
        text += QString::number(op->level());
    // An element whose offset is not set shows as @-1, which the observer test relies on.
    return text + u'@' + QString::number(element.originIndex().value_or(-1));
}

QString describe(const MSElementList& elements) {
    QStringList parts;
    for (const auto& element : elements)
        parts.append(describe(*element));
    return parts.join(u' ');
}

struct Scan {
    QString expression;
    QString elements;
};

QString scanned(const QString& expression, std::optional<NSError>* error) {
    MSElementList elements;
    MSScaner::scanParluneExpression(
        expression, error,
        [&](const std::shared_ptr<MSElement>& element, qsizetype index, bool, bool*) {
            // The index counts delivered elements, hidden signs included, so it has to rise from
            // zero without gaps.
            EXPECT_EQ(index, elements.size());
            elements.append(element);
        });
    return describe(elements);
}

TEST_F(MSScanerTest, ScansElementsWithTheirOffsets) {
    // A minus is a negation at the start, after "(" or after an operator; after a number, a ")" or
    // a blank it is a subtraction. A hidden sign goes between a number and a following bracket,
    // constant or function, even across a blank, and between a constant and "(". It takes the
    // offset of the element after it. Nothing is inserted after ")" or before a number. Offsets
    // count UTF-16 units, so the "+" after "1\r\n" is at 3.
    const Scan cases[] = {
        {QStringLiteral("12.5+3x(4-1)"),
         QStringLiteral("12.5@0 +@4 3@5 x@6 (@7 4@8 -4@9 1@10 )@11")},
        {QStringLiteral("-3"), QStringLiteral("-2@0 3@1")},
        {QStringLiteral("2*-3"), QStringLiteral("2@0 *@1 -2@2 3@3")},
        {QStringLiteral("5-3"), QStringLiteral("5@0 -4@1 3@2")},
        {QStringLiteral("(1)-3"), QStringLiteral("(@0 1@1 )@2 -4@3 3@4")},
        {QStringLiteral(" -3"), QStringLiteral("_@0 -4@1 3@2")},
        {QStringLiteral("(-3"), QStringLiteral("(@0 -2@1 3@2")},
        {QStringLiteral("2(3)"), QStringLiteral("2@0 *h@1 (@1 3@2 )@3")},
        {QStringLiteral("2 (3)"), QStringLiteral("2@0 _@1 *h@2 (@2 3@3 )@4")},
        {QStringLiteral("PI(2)"), QStringLiteral("PI@0 *h@2 (@2 2@3 )@4")},
        {QStringLiteral("2PI"), QStringLiteral("2@0 *h@1 PI@1")},
        {QStringLiteral("3 E"), QStringLiteral("3@0 _@1 *h@2 E@2")},
        {QStringLiteral("PI2"), QStringLiteral("PI@0 2@2")},
        {QStringLiteral("3sin(0)"), QStringLiteral("3@0 *h@1 sin@1 (@4 0@5 )@6")},
        {QStringLiteral("2max(1,2)"), QStringLiteral("2@0 *h@1 max@1 (@4 1@5 ,@6 2@7 )@8")},
        {QStringLiteral("2PI(1)"), QStringLiteral("2@0 *h@1 PI@1 *h@3 (@3 1@4 )@5")},
        {QStringLiteral("(1)(2)"), QStringLiteral("(@0 1@1 )@2 (@3 2@4 )@5")},
        {QStringLiteral("(1)2"), QStringLiteral("(@0 1@1 )@2 2@3")},
        {QStringLiteral("PI E"), QStringLiteral("PI@0 _@2 E@3")},
        {QStringLiteral("PI sin(1)"), QStringLiteral("PI@0 _@2 sin@3 (@6 1@7 )@8")},
        {QStringLiteral("1.2.3"), QStringLiteral("1.2.3@0")},
        {QStringLiteral("LN10+SQRT1_2"), QStringLiteral("LN10@0 +@4 SQRT1_2@5")},
        {QStringLiteral("atan2(1,1)"), QStringLiteral("atan2@0 (@5 1@6 ,@7 1@8 )@9")},
        {QStringLiteral("7÷2"), QStringLiteral("7@0 ÷@1 2@2")},
        {QStringLiteral("1\r\n+2"), QStringLiteral("1@0 _@1 +@3 2@4")},
        {QString(), QString()},
    };
    for (const Scan& c : cases) {
        SCOPED_TRACE(c.expression.toStdString());
        std::optional<NSError> error;
        EXPECT_EQ(scanned(c.expression, &error), c.elements);
        EXPECT_FALSE(error);
    }
}

struct ScanFailure {
    QString expression;
    quint32 code;
    QString description;
    std::optional<NSRange> range;
    bool element;
};

TEST_F(MSScanerTest, FailingPiecesStopTheScanWithACodedError) {
    // Adjacent letters form one piece, so "xsin" and "PIE" are looked up whole and are not split
    // into known names. The "×" in the second row is not the letter x, which is the sign the table
    // knows. An accented letter is one piece of two code units, hence the range {2,2}.
    const ScanFailure cases[] = {
        {QStringLiteral("2xsin(1)"), 19080630, QStringLiteral("未知元素'xsin'"), NSRange{1, 4},
         true},
        {QStringLiteral("2×3"), 19080630, QStringLiteral("未知元素'×'"), NSRange{1, 1}, true},
        {QStringLiteral("PIE"), 19080630, QStringLiteral("未知元素'PIE'"), NSRange{0, 3}, true},
        {QStringLiteral("2^3"), 19080630, QStringLiteral("未知元素'^'"), NSRange{1, 1}, true},
        {QStringLiteral("LN10+LN1+2"), 19080630, QStringLiteral("未知元素'LN1'"), NSRange{5, 3},
         true},
        {QStringLiteral("1+e\u0301"), 19080630, QStringLiteral("未知元素'e\u0301'"), NSRange{2, 2},
         true},
    };
    for (const ScanFailure& c : cases) {
        SCOPED_TRACE(c.expression.toStdString());
        std::optional<NSError> error;
        // With a slot, a failing scan delivers nothing at all, not even the good pieces before the
        // bad one.
        EXPECT_EQ(scanned(c.expression, &error), QString());
        ASSERT_TRUE(error);
        EXPECT_EQ(error->code(), c.code);
        EXPECT_EQ(error->localizedDescription(), c.description);
        EXPECT_EQ(error->errorRange(), c.range);
        EXPECT_EQ(error->errorElement() != nullptr, c.element);
    }
}

TEST_F(MSScanerTest, ConflictsWithoutADecisionAreAmbiguous) {
    // The minus has two candidates, and with an empty conflict table nothing chooses between them.
    // The error can still point at the sign, at offset 2.
    table.setConflictOperatorDict(MSElementTable::ConflictTable());
    std::optional<NSError> error;
    scanned(QStringLiteral("1 - 2"), &error);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code(), MSReasonAmbiguous);
    EXPECT_EQ(error->localizedDescription(), QStringLiteral("需要提供'-'的判定"));
    EXPECT_EQ(error->errorRange(), (NSRange{2, 1}));
    EXPECT_EQ(error->domain(), MSExpressionErrorDomain);

    // Now a decision exists but gives no answer. The code stays the same, while the message
    // differs and the error has neither range nor element.
    table.handleParluneConflictOperator(QStringLiteral("-"),
                                        [](const MSElementList&, qsizetype, const MSElementList&,
                                           const QStringList&) { return nullptr; });
    error.reset();
    scanned(QStringLiteral("1-2"), &error);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code(), MSReasonAmbiguous);
    EXPECT_EQ(error->localizedDescription(), QStringLiteral("不能判断'-'的含义"));
    EXPECT_FALSE(error->errorRange());
    EXPECT_FALSE(error->errorElement());
}

TEST_F(MSScanerTest, TwoConstantsSpelledAlikeAreUnknown) {
    auto k = MSConstant::constantWithParluneKeyValue(
        {{MSElementKey::name, QStringLiteral("K")}, {MSElementKey::numberValue, 1}});
    // K2 is shown as "K", so the piece "K" matches two constants. That counts as an unknown
    // element, not as an ambiguous one, and the error names no element because neither was chosen.
    auto other =
        MSConstant::constantWithParluneKeyValue({{MSElementKey::name, QStringLiteral("K2")},
                                                 {MSElementKey::numberValue, 2},
                                                 {MSElementKey::showName, QStringLiteral("K")}});
    table.setParluneElement(k);
    table.setParluneElement(other);
    std::optional<NSError> error;
    scanned(QStringLiteral("1+K"), &error);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code(), MSReasonUnknownElement);
    EXPECT_EQ(error->errorRange(), (NSRange{2, 1}));
    EXPECT_FALSE(error->errorElement());
    EXPECT_TRUE(error->localizedDescription().startsWith(QStringLiteral("未知元素'K")));
}

TEST_F(MSScanerTest, WithoutASlotTheAcceptedElementsAreStillDelivered) {
    QStringList delivered;
    QList<bool> last;
    MSScaner::scanParluneExpression(
        QStringLiteral("2+abc"), nullptr,
        [&](const std::shared_ptr<MSElement>& element, qsizetype, bool isLast, bool*) {
            delivered.append(element->stringValue());
            last.append(isLast);
        });
    EXPECT_EQ(delivered, (QStringList{"2", "+"}));
    // The last flag belongs to the final accepted element, here "+", even though the input goes on
    // with a piece that failed.
    EXPECT_EQ(last, (QList<bool>{false, true}));
}

TEST_F(MSScanerTest, AnEarlierErrorInTheSlotDoesNotStopAValidScan) {
    std::optional<NSError> error = NSError::errorWithReason(MSReasonNotFound);
    EXPECT_EQ(scanned(QStringLiteral("1+2"), &error), QStringLiteral("1@0 +@1 2@2"));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code(), MSReasonNotFound);
}

TEST_F(MSScanerTest, StopFlagEndsTheDelivery) {
    int calls = 0;
    MSScaner::scanParluneExpression(
        QStringLiteral("1+2+3"), nullptr,
        [&](const std::shared_ptr<MSElement>&, qsizetype index, bool, bool* stop) {
            ++calls;
            *stop = index == 1;
        });
    // The block sets the flag at index 1, so it runs for indexes 0 and 1 and the other three
    // elements are never delivered.
    EXPECT_EQ(calls, 2);
    int emptyCalls = 0;
    MSScaner::scanParluneExpression(
        QString(), nullptr,
        [&](const std::shared_ptr<MSElement>&, qsizetype, bool, bool*) { ++emptyCalls; });
    EXPECT_EQ(emptyCalls, 0);
}

TEST_F(MSScanerTest, ObserverSeesEachAcceptedPieceWithItsFirstCandidate) {
    QStringList seen;
    MSScaner::scanParluneElementsUsingBlock(
        [&](const std::shared_ptr<MSElement>& element, qsizetype piece) {
            seen.append(describe(*element) + u'#' + QString::number(piece));
        });
    scanned(QStringLiteral("2-3"), nullptr);
    MSScaner::scanParluneElementsFromExpression(QStringLiteral("2(x"));
    // The observer is registered on the class and outlives a single scan. It holds a reference to
    // the local list, so it must be removed before this test returns. The scan of "4" shows that
    // it is gone.
    MSScaner::scanParluneElementsUsingBlock(nullptr);
    scanned(QStringLiteral("4"), nullptr);
    // The observer runs before the minus is decided: it sees the first candidate, level 2 with no
    // offset, although "2-3" is a subtraction. Hidden signs are not pieces, so "2(x" reports three
    // entries.
    EXPECT_EQ(seen, (QStringList{"2@0#0", "-2@-1#1", "3@2#2", "2@0#0", "(@1#1", "x@2#2"}));
}

TEST_F(MSScanerTest, LenientScanKeepsUnknownPiecesAndGuesses) {
    EXPECT_EQ(describe(MSScaner::scanParluneElementsFromExpression(QStringLiteral("2+abc(1)"))),
              QStringLiteral("2@0 +@1 abc?@2 (@5 1@6 )@7"));
    EXPECT_EQ(describe(MSScaner::scanParluneElementsFromExpression(QStringLiteral("2(3"))),
              QStringLiteral("2@0 *h@1 (@1 3@2"));
    // The same empty conflict table makes the strict scan fail. The lenient scan takes the first
    // candidate instead, a negation of level 2.
    table.setConflictOperatorDict(MSElementTable::ConflictTable());
    EXPECT_EQ(describe(MSScaner::scanParluneElementsFromExpression(QStringLiteral("2-3"))),
              QStringLiteral("2@0 -2@1 3@2"));
}

struct Split {
    QString text;
    QStringList pieces;
};

TEST_F(MSScanerTest, SplitsByCharacterClassAndRejoinsNames) {
    // Digits and points run together, as do letters, while each other character stands alone, even
    // repeated blanks. A name is then joined again with its digits: "SQRT1_2" comes out whole.
    // "LN1" is joined too, although the table has no such element.
    const Split cases[] = {
        {QStringLiteral("12.5+3x(4-1)"), {"12.5", "+", "3", "x", "(", "4", "-", "1", ")"}},
        {QStringLiteral("LN10"), {"LN10"}},
        {QStringLiteral("SQRT1_2"), {"SQRT1_2"}},
        {QStringLiteral("atan2(1,1)"), {"atan2", "(", "1", ",", "1", ")"}},
        {QStringLiteral("LN10+LN1+2"), {"LN10", "+", "LN1", "+", "2"}},
        {QStringLiteral("LN"), {"LN"}},
        {QStringLiteral("1.2.3"), {"1.2.3"}},
        {QStringLiteral("a  b"), {"a", " ", " ", "b"}},
        {QStringLiteral("++"), {"+", "+"}},
        {QStringLiteral("x"), {"x"}},
        {QString(), {}},
        // Composed characters stay whole: a letter with an accent, a digit with a mark,
        // a pair of surrogates, an emoji sequence; a lone surrogate stands alone.
        {QStringLiteral("e\u0301+1"), {"e\u0301", "+", "1"}},
        {QStringLiteral("1\u20e32"), {"1\u20e3", "2"}},
        {QStringLiteral("1\U0001D7D82"), {"1", "\U0001D7D8", "2"}},
        {QStringLiteral("\U0001F469\u200D\U0001F4BB1"), {"\U0001F469\u200D\U0001F4BB", "1"}},
        {QString(QChar(0xD800)) + QStringLiteral("12"), {QString(QChar(0xD800)), "12"}},
        {QStringLiteral("\r\n"), {"\r\n"}},
        {QString(QChar(0)) + QStringLiteral("1"), {QString(QChar(0)), "1"}},
    };
    for (const Split& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(MSScaner::scanSplitString(c.text), c.pieces);
    }
}

TEST_F(MSScanerTest, CharactersBelowCombiningMarksNeverJoin) {
    // The splitter treats every code unit below U+0300 as a character of its own, except a
    // carriage return with its line feed; the boundary finder must agree for every pair.
    for (char16_t a = 0; a < 0x300; ++a) {
        QString text;
        // Alternating a with each b puts both orders, a before b and b before a, side by side in
        // one text. That needs one boundary finder for each a instead of one for each pair.
        for (char16_t b = 0; b < 0x300; ++b) {
            text += QChar(a);
            text += QChar(b);
        }
        QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
        for (qsizetype i = 1; i < text.size(); ++i) {
            const bool crlf = text[i - 1] == u'\r' && text[i] == u'\n';
            finder.setPosition(i);
            ASSERT_EQ(finder.isAtBoundary(), !crlf)
                << int(text[i - 1].unicode()) << " " << int(text[i].unicode());
        }
    }
}

TEST_F(MSScanerTest, CombinesRangesOfPieces) {
    QStringList pieces{"a", "b", "c", "d", "e"};
    // Ranges are {start, length} in the list as it was before any joining: {3,2} still means "d"
    // and "e" after "a" and "b" have become one piece.
    MSScaner::toolCombineArr(pieces, {{0, 2}, {3, 2}});
    EXPECT_EQ(pieces, (QStringList{"ab", "c", "de"}));

    QStringList unordered{"a", "b", "c", "d", "e"};
    // Ranges have to come in ascending order. Here {3,2} stands first and its pieces stay apart.
    MSScaner::toolCombineArr(unordered, {{3, 2}, {0, 2}});
    EXPECT_EQ(unordered, (QStringList{"ab", "c", "d", "e"}));

    QStringList damaged{"a", "b", "c"};
    // A range past the end, one with a negative start and an empty one are ignored, and the valid
    // {0,2} is still applied.
    MSScaner::toolCombineArr(damaged, {{2, 5}, {-1, 2}, {1, 0}, {0, 2}});
    EXPECT_EQ(damaged, (QStringList{"ab", "c"}));
}

TEST_F(MSScanerTest, RepairInsertsSignsOnAHandBuiltList) {
    MSElementList elements;
    for (const char* piece : {"2", "(", "3", ")", "PI"}) {
        auto element = table.elementsParluneFromString(QString::fromUtf8(piece)).first();
        // The repair copies the offset of the following element to the sign it inserts, so a list
        // built by hand needs offsets first. Here each is the piece's position in the list.
        element->setOriginIndex(elements.size());
        elements.append(element);
    }
    MSScaner::scanRepairSpellByInElements(elements);
    EXPECT_EQ(describe(elements), QStringLiteral("2@0 *h@1 (@1 3@2 )@3 PI@4"));
    EXPECT_TRUE(dynamic_cast<MSValueOperator*>(elements[1].get()));
}

} // namespace
