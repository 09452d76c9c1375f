/*
 * Pins down how engine elements behave as values: what a fresh object answers, how an operator's
 * identity and equality follow from name and level, what a copy owns, and what survives an
 * archive. Elements come from constructors, from the key-value factories, or from the default
 * table, whose entries are shared, so a test copies such an entry before changing it. The archive
 * tests push an element's map through a byte stream, rebuild it through the base class and cast
 * down, which also proves that the class itself came back.
 */
#include "EngineTestSupport.h"

#include "engine/MSConstant.h"
#include "engine/MSFunctionOperator.h"
#include "engine/MSNumber.h"
#include "engine/MSPairOperator.h"
#include "engine/MSValueOperator.h"

#include <QDataStream>
#include <QIODevice>
#include <cmath>
#include <limits>

namespace {

// The style column is compared only for rows that cast to MSOperator, so the -1 on the other rows
// is never read.
struct FreshElement {
    const char* name;
    std::shared_ptr<MSElement> element;
    qint32 type;
    qint32 style;
};

TEST(MSElementTest, FreshElementsCarryTheirClassCodes) {
    const FreshElement cases[] = {
        {"element", std::make_shared<MSElement>(), 0, -1},
        {"number", std::make_shared<MSNumber>(), 1, -1},
        {"constant", std::make_shared<MSConstant>(), 1, -1},
        {"operator", std::make_shared<MSOperator>(), 2, 0},
        {"value operator", std::make_shared<MSValueOperator>(), 2, 1},
        {"pair operator", std::make_shared<MSPairOperator>(), 2, 2},
        {"function operator", std::make_shared<MSFunctionOperator>(), 2, 3},
    };
    for (const FreshElement& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.element->elementType(), c.type);
        EXPECT_FALSE(c.element->hidden());
        EXPECT_FALSE(c.element->originIndex().has_value());
        // The cast keeps one loop for all classes: an element that is no operator gives null and
        // skips the style check.
        if (const auto* op = dynamic_cast<const MSOperator*>(c.element.get())) {
            EXPECT_EQ(op->opStyle(), c.style);
        }
    }
    // These defaults belong to single subclasses and are out of reach through the base pointers
    // above, so temporaries are asked directly.
    EXPECT_EQ(MSValueOperator().argsCount(), 2);
    EXPECT_EQ(MSValueOperator().direction(), 0);
    EXPECT_EQ(MSFunctionOperator().argsCount(), 1);
    EXPECT_FALSE(MSConstant().isFromJS());
}

TEST(MSElementTest, IdentityIsMadeOnceFromNameAndLevel) {
    auto minus = MSValueOperator::operatorWithParluneKeyValue(
        {{MSElementKey::name, QStringLiteral("-")}, {MSElementKey::level, 2}});
    ASSERT_TRUE(minus);
    // This first request joins name and level into "-2" and fixes the result. The setLevel(5) that
    // follows changes level() alone; an identity built anew on each request would read "-5".
    EXPECT_EQ(minus->uuid(), QStringLiteral("-2"));
    minus->setLevel(5);
    EXPECT_EQ(minus->uuid(), QStringLiteral("-2"));
    EXPECT_EQ(minus->level(), 5);
    // The level is 5 by now, so the copy must have taken over the finished identity instead of
    // making its own.
    EXPECT_EQ(std::static_pointer_cast<MSOperator>(minus->copy())->uuid(), QStringLiteral("-2"));

    // A copy made before the first request answers the identity of the element copied.
    auto fresh = MSValueOperator::operatorWithParluneKeyValue(
        {{MSElementKey::name, QStringLiteral("+")}, {MSElementKey::level, 4}});
    auto copy = std::static_pointer_cast<MSOperator>(fresh->copy());
    // The level changes before either object has been asked for its uuid, so fresh would answer
    // "+9" if copying had not already settled the identity.
    fresh->setLevel(9);
    EXPECT_EQ(copy->uuid(), QStringLiteral("+4"));
    EXPECT_EQ(fresh->uuid(), QStringLiteral("+4"));
}

TEST(MSElementTest, OperatorsAreEqualByIdentity) {
    const QVariantMap plus{{MSElementKey::name, QStringLiteral("+")}, {MSElementKey::level, 4}};
    auto a = MSValueOperator::operatorWithParluneKeyValue(plus);
    auto b = MSValueOperator::operatorWithParluneKeyValue(plus);
    auto other = MSValueOperator::operatorWithParluneKeyValue(
        {{MSElementKey::name, QStringLiteral("+")}, {MSElementKey::level, 3}});
    // The number's text equals the uuid of a, "+4", so a comparison by text alone would wrongly
    // match. The check runs in both directions because each class answers isEqual for itself.
    MSNumber number;
    number.setStringValue(QStringLiteral("+4"));
    EXPECT_TRUE(a->isEqual(*b));
    // Equal operators must hash alike, or a hashed container would keep both as separate keys.
    EXPECT_EQ(a->hash(), b->hash());
    EXPECT_FALSE(a->isEqual(*other));
    EXPECT_FALSE(a->isEqual(number));
    EXPECT_FALSE(number.isEqual(*a));
    EXPECT_TRUE(number.isEqual(number));
}

TEST(MSElementTest, CompareOperatorAnswersByLevel) {
    const auto at = [](qint64 level) {
        MSOperator op;
        op.setLevel(level);
        return op;
    };
    // The sign runs against the order of the numbers: 3 against 4 gives 1 because the lower level
    // binds tighter, as with multiplication at level 3 and addition at level 4.
    EXPECT_EQ(at(3).compareOperator(at(4)), 1);
    EXPECT_EQ(at(3).compareOperator(at(3)), 0);
    EXPECT_EQ(at(3).compareOperator(at(2)), -1);
}

struct NumberText {
    QString text;
    double value;
};

TEST(MSElementTest, NumberTextSetsItsValue) {
    // The value is read from the longest leading part that forms a number, after skipping white
    // space: "1.2.3" stops at the second point and gives 1.2, "  12x" gives 12. Text with no such
    // part gives 0, not an absent value. Too many digits overflow to infinity, and a fraction too
    // small for a double becomes 0.
    const NumberText cases[] = {
        {QStringLiteral("007.50"), 7.5},
        {QStringLiteral("."), 0},
        {QStringLiteral("5."), 5},
        {QStringLiteral(".5"), 0.5},
        {QStringLiteral("1.2.3"), 1.2},
        {QStringLiteral("  12x"), 12},
        {QStringLiteral(""), 0},
        {QStringLiteral("x12"), 0},
        {QStringLiteral("0.1"), 0.1},
        // Correct rounding: halfway between two doubles goes to the even one.
        {QStringLiteral("9007199254740993"), 9007199254740992.0},
        {QString(400, u'9'), std::numeric_limits<double>::infinity()},
        {QStringLiteral("0.") + QString(400, u'0') + u'1', 0},
    };
    for (const NumberText& c : cases) {
        // Two rows are about 400 characters long, so the trace is cut to stay readable.
        SCOPED_TRACE(c.text.left(40).toStdString());
        MSNumber number;
        number.setStringValue(c.text);
        // The text is kept exactly as given, so "007.50" is not normalised even though its value
        // is 7.5.
        EXPECT_EQ(number.stringValue(), c.text);
        ASSERT_TRUE(number.numberValue());
        // The comparison is exact on purpose; a tolerance would hide a rounding error in the last
        // bit.
        EXPECT_EQ(*number.numberValue(), c.value);
    }
}

TEST(MSElementTest, ConstantKeepsItsValueWhateverItsText) {
    auto pi = MSElementTable::defaultTable().constantTable().value(QStringLiteral("PI"));
    ASSERT_TRUE(pi);
    // The table hands out its own shared object, so changing pi itself would alter PI for the
    // tests that run later.
    auto copy = std::static_pointer_cast<MSConstant>(pi->copy());
    copy->setStringValue(QStringLiteral("3"));
    EXPECT_EQ(copy->stringValue(), QStringLiteral("3"));
    // For an MSNumber the text "3" would set the value to 3; a constant treats its text as a
    // label.
    EXPECT_EQ(copy->numberValue(), 3.141592653589793);
    EXPECT_EQ(copy->name(), QStringLiteral("PI"));

    // A constant defined by a script has no value without a script context.
    copy->setIsFromJS(true);
    EXPECT_FALSE(copy->numberValue());
}

TEST(MSElementTest, UserInfoIsNeverAbsentAndCopiesOwnTheirMap) {
    MSNumber number;
    EXPECT_TRUE(number.userInfo().isEmpty());
    number.userInfo().insert(QStringLiteral("k"), 1);
    auto copy = number.copy();
    copy->userInfo().insert(QStringLiteral("k"), 2);
    // The copy was taken with k at 1 and then wrote 2, so a map shared between the two would show
    // 2 here.
    EXPECT_EQ(number.userInfo().value(QStringLiteral("k")), 1);
    EXPECT_EQ(copy->userInfo().value(QStringLiteral("k")), 2);
}

TEST(MSElementTest, BlankAppearanceClearsHidden) {
    auto op = std::make_shared<MSValueOperator>();
    ASSERT_TRUE(op->setValue(true, MSElementKey::hidden));
    // Checked first, so that the later false proves a change and not merely the default.
    ASSERT_TRUE(op->hidden());
    op->setParluneAppearance();
    EXPECT_EQ(op->elementType(), MSElement::Blank);
    EXPECT_FALSE(op->hidden());
}

TEST(MSElementTest, CopiesShareClosuresAndOwnTheirTransferOperator) {
    auto sin = std::static_pointer_cast<MSFunctionOperator>(
        MSElementTable::defaultTable().operatorTable().value(QStringLiteral("sin1")));
    ASSERT_TRUE(sin && sin->jsTransferOperator());
    auto copy = std::static_pointer_cast<MSFunctionOperator>(sin->copy());
    ASSERT_TRUE(copy->jsTransferOperator());
    // The pointers must differ, or renaming the transfer operator of a copy would rename it in the
    // table as well.
    EXPECT_NE(copy->jsTransferOperator(), sin->jsTransferOperator());
    EXPECT_EQ(copy->jsTransferOperator()->name(), QStringLiteral("Math.sin"));
    const double half = M_PI / 2;
    // The copy still computes, so the native closure came along. The span only refers to half,
    // which has to outlive the call.
    EXPECT_EQ(copy->computeParluneArgs(std::span(&half, 1)), 1.0);
    EXPECT_EQ(copy->description(), QStringLiteral("sin"));
}

TEST(MSElementTest, KeyValueCreationRejectsKeysTheClassDoesNotHave) {
    // A factory gives null as soon as one entry does not fit: a pair operator has no argsCount and
    // a function operator no direction. In the third case the key is known, but "high" cannot
    // become a level.
    EXPECT_FALSE(MSPairOperator::operatorWithParluneKeyValue({{MSElementKey::argsCount, 1}}));
    EXPECT_FALSE(MSFunctionOperator::operatorWithParluneKeyValue({{MSElementKey::direction, 1}}));
    EXPECT_FALSE(MSValueOperator::operatorWithParluneKeyValue(
        {{MSElementKey::level, QStringLiteral("high")}}));
    auto op = MSValueOperator::operatorWithParluneKeyValue(
        {{MSElementKey::name, QStringLiteral("^")},
         {MSElementKey::level, 2},
         {MSElementKey::argsCount, 1},
         {MSElementKey::direction, 1},
         {MSElementKey::showName, QStringLiteral("pow")}});
    ASSERT_TRUE(op);
    // The given 1 and 1 replace the defaults of a fresh value operator, 2 and 0.
    EXPECT_EQ(op->argsCount(), 1);
    EXPECT_EQ(op->direction(), 1);
    EXPECT_EQ(op->showName(), QStringLiteral("pow"));
    auto constant = MSConstant::constantWithParluneKeyValue(
        {{MSElementKey::name, QStringLiteral("G")}, {MSElementKey::numberValue, 9.81}});
    ASSERT_TRUE(constant);
    EXPECT_EQ(constant->numberValue(), 9.81);
}

// Archives through bytes, as a stored archive would be read back.
std::shared_ptr<MSElement> roundTrip(const MSElement& element) {
    QByteArray bytes;
    {
        // The inner scope ends the writing stream before the bytes are read.
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out << MSElement::archivedDataWithRootObject(element);
    }
    QDataStream in(bytes);
    QVariantMap data;
    in >> data;
    // The stored class name decides which class is built, and the result is a base pointer, so
    // callers cast it dynamically.
    return MSElement::unarchiveObjectWithData(data);
}

TEST(MSElementTest, ArchiveRoundTripKeepsEveryField) {
    auto& table = MSElementTable::defaultTable();
    auto plus = std::static_pointer_cast<MSValueOperator>(
        table.operatorTable().value(QStringLiteral("+4"))->copy());
    plus->setStringValue(QStringLiteral("+"));
    plus->setOriginIndex(7);
    plus->setShowName(QStringLiteral("plus"));
    plus->userInfo().insert(QStringLiteral("note"), QStringLiteral("kept"));
    auto back = std::dynamic_pointer_cast<MSValueOperator>(roundTrip(*plus));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->stringValue(), QStringLiteral("+"));
    EXPECT_EQ(back->originIndex(), 7);
    EXPECT_EQ(back->showName(), QStringLiteral("plus"));
    EXPECT_EQ(back->userInfo().value(QStringLiteral("note")), QStringLiteral("kept"));
    EXPECT_EQ(back->uuid(), QStringLiteral("+4"));
    EXPECT_EQ(back->level(), 4);
    EXPECT_EQ(back->argsCount(), 2);
    const double args[] = {2, 3};
    // A closure cannot be written as bytes, so 2 + 3 giving 5 shows that it was found again
    // through the table.
    EXPECT_EQ(back->computeParluneArgs(args), 5.0);

    auto sin = table.operatorTable().value(QStringLiteral("sin1"));
    auto sinBack = std::dynamic_pointer_cast<MSFunctionOperator>(roundTrip(*sin));
    ASSERT_TRUE(sinBack && sinBack->jsTransferOperator());
    EXPECT_EQ(sinBack->jsTransferOperator()->name(), QStringLiteral("Math.sin"));
    EXPECT_EQ(sinBack->argsCount(), 1);
    // The span covers only the first of the two values, since sin takes a single argument.
    EXPECT_EQ(sinBack->computeParluneArgs(std::span<const double>(args, 1)), std::sin(2.0));

    auto pi = table.constantTable().value(QStringLiteral("PI"));
    auto piBack = std::dynamic_pointer_cast<MSConstant>(roundTrip(*pi));
    ASSERT_TRUE(piBack);
    EXPECT_EQ(piBack->name(), QStringLiteral("PI"));
    // An unset text has to come back null, not as an empty string.
    EXPECT_TRUE(piBack->stringValue().isNull());
    EXPECT_EQ(piBack->numberValue(), 3.141592653589793);

    MSNumber number;
    number.setStringValue(QStringLiteral("12.5"));
    auto numberBack = std::dynamic_pointer_cast<MSNumber>(roundTrip(number));
    ASSERT_TRUE(numberBack);
    EXPECT_EQ(numberBack->numberValue(), 12.5);
    // An index that was never set stays absent and does not turn into 0.
    EXPECT_FALSE(numberBack->originIndex());
}

TEST(MSElementTest, ArchiveRestoresFieldsAsStoredNotAsCreated) {
    MSValueOperator op;
    // Zero differs from the default of 2, so a reader that treats zero as missing would bring back
    // 2.
    op.setArgsCount(0);
    op.setParluneAppearance();
    auto back = std::dynamic_pointer_cast<MSValueOperator>(roundTrip(op));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->argsCount(), 0);
    EXPECT_EQ(back->elementType(), MSElement::Blank);
    EXPECT_FALSE(back->computeBlock());

    // A closure whose operator the table does not know is left out.
    MSValueOperator custom;
    custom.setValue(QStringLiteral("@"), MSElementKey::name);
    custom.computeParluneWithBlock([](std::span<const double>) { return 1.0; });
    auto customBack = std::dynamic_pointer_cast<MSValueOperator>(roundTrip(custom));
    ASSERT_TRUE(customBack);
    EXPECT_FALSE(customBack->computeBlock());
}

TEST(MSElementTest, DamagedArchivesGiveNoElement) {
    EXPECT_FALSE(MSElement::unarchiveObjectWithData({}));
    // A class name that is no element class gives null, just as an empty map does.
    EXPECT_FALSE(MSElement::unarchiveObjectWithData(
        {{MSElementKey::archivedClass, QStringLiteral("NSObject")}}));
    QVariantMap nested{{MSElementKey::archivedClass, QStringLiteral("MSOperator")}};
    // Each pass wraps the previous map as the transfer operator of a new one, giving a chain 1000
    // deep.
    for (int i = 0; i < 1000; ++i) {
        nested = {{MSElementKey::archivedClass, QStringLiteral("MSOperator")},
                  {MSElementKey::jsTransferOperator, nested}};
    }
    auto op = std::dynamic_pointer_cast<MSOperator>(MSElement::unarchiveObjectWithData(nested));
    ASSERT_TRUE(op);
    int depth = 0;
    // Reading must cut the chain instead of recursing through all of it, yet the outermost
    // operator is still returned. Without a limit this count would reach 1000.
    for (auto t = op->jsTransferOperator(); t; t = t->jsTransferOperator())
        ++depth;
    EXPECT_LT(depth, 64);
}

} // namespace
