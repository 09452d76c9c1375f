/*
 * Pins down a last-in, first-out stack by checking what each call returns and what is left behind.
 * Requests that cannot be met come back as an empty optional and leave the stack untouched, while
 * a successful pop lists objects from the top down. The walks with a block read without removing,
 * and the popping walk removes down to a match. Strings serve for the general behaviour; doubles
 * and shared element pointers then show how values print and how null pointers are kept out.
 */
#include "engine/MSStack.h"
#include "engine/MSElement.h"

#include <gtest/gtest.h>

namespace {

// The last object listed ends on top, so stackOf({"1", "+", "2"}) pops "2" first.
MSStack<QString> stackOf(std::initializer_list<const char*> bottomToTop) {
    MSStack<QString> stack;
    for (const char* object : bottomToTop)
        stack.push(QString::fromUtf8(object));
    return stack;
}

TEST(MSStackTest, EmptyStackAnswersNone) {
    MSStack<QString> stack;
    EXPECT_FALSE(stack.pop());
    EXPECT_FALSE(stack.peek());
    // popAll differs from pops here: an empty stack gives it an empty list, not a missing one.
    EXPECT_TRUE(stack.popAll().isEmpty());
    EXPECT_FALSE(stack.pops(0));
    EXPECT_FALSE(stack.pops(1));
    EXPECT_TRUE(stack.isEmpty());
    EXPECT_EQ(stack.count(), 0);
    EXPECT_EQ(stack.description(), QStringLiteral("()"));
}

TEST(MSStackTest, PopsTakeObjectsTopFirst) {
    MSStack<QString> stack = stackOf({"1", "+", "2"});
    EXPECT_EQ(stack.peek(), QStringLiteral("2"));
    EXPECT_EQ(stack.description(), QStringLiteral("(2, +, 1)"));
    // Zero is refused like a count that is too large: the answer is none, not an empty list.
    EXPECT_FALSE(stack.pops(0));
    EXPECT_EQ(stack.count(), 3);
    // More than the stack holds takes nothing.
    EXPECT_FALSE(stack.pops(4));
    EXPECT_EQ(stack.count(), 3);
    EXPECT_EQ(stack.pops(2), (QList<QString>{"2", "+"}));
    EXPECT_EQ(stack.stack(), (QList<QString>{"1"}));

    MSStack<QString> all = stackOf({"1", "+", "2"});
    EXPECT_EQ(all.pops(3), (QList<QString>{"2", "+", "1"}));
    EXPECT_TRUE(all.isEmpty());

    MSStack<QString> emptied = stackOf({"1", "+", "2"});
    EXPECT_EQ(emptied.popAll(), (QList<QString>{"2", "+", "1"}));
    EXPECT_TRUE(emptied.isEmpty());
    EXPECT_EQ(emptied.pop(), std::nullopt);

    MSStack<QString> pushed;
    // The list is pushed front to back, which puts "b" on top. Popping it leaves "a", and the null
    // QString pushed next still counts as an object, hence 2.
    pushed.pushs({"a", "b"});
    EXPECT_EQ(pushed.pop(), QStringLiteral("b"));
    pushed.push(QString());
    EXPECT_EQ(pushed.count(), 2);
}

TEST(MSStackTest, EnumerationsNumberFromEitherEnd) {
    const MSStack<QString> stack = stackOf({"1", "+", "2"});
    QStringList seen;
    // The index counts steps of the walk, not a fixed place in the stack: "1" is 0 when walking up
    // from the bottom and 2 when walking down from the top.
    stack.stackParluneEnumerateObjectsPositiveUsingBlock(
        [&](const QString& object, qsizetype index, bool*) {
            seen.append(object + u'@' + QString::number(index));
        });
    EXPECT_EQ(seen, (QStringList{"1@0", "+@1", "2@2"}));
    seen.clear();
    stack.stackParluneEnumerateObjectsUsingBlock(
        [&](const QString& object, qsizetype index, bool*) {
            seen.append(object + u'@' + QString::number(index));
        });
    EXPECT_EQ(seen, (QStringList{"2@0", "+@1", "1@2"}));

    for (int positive = 0; positive < 2; ++positive) {
        int calls = 0;
        const auto stopAtOnce = [&](const QString&, qsizetype, bool* stop) {
            ++calls;
            *stop = true;
        };
        if (positive)
            stack.stackParluneEnumerateObjectsPositiveUsingBlock(stopAtOnce);
        else
            stack.stackParluneEnumerateObjectsUsingBlock(stopAtOnce);
        EXPECT_EQ(calls, 1);
    }
    // A null block is accepted and means no calls.
    stack.stackParluneEnumerateObjectsUsingBlock(nullptr);
    stack.stackParluneEnumerateObjectsPositiveUsingBlock(nullptr);
}

TEST(MSStackTest, PopsDownToAMatch) {
    const auto isOpen = [](const QString& object, qsizetype, bool*) { return object == u"("; };
    MSStack<QString> stack = stackOf({"(", "+", "(", "x"});
    // The walk goes down from the top and takes the match along with what lay above it. It ends at
    // the upper "(", so the lower one and its "+" stay.
    EXPECT_EQ(stack.stackParlunePopObjectsUsingBlock(isOpen), (QList<QString>{"x", "("}));
    EXPECT_EQ(stack.stack(), (QList<QString>{"(", "+"}));

    MSStack<QString> unmatched = stackOf({"1", "+"});
    EXPECT_FALSE(unmatched.stackParlunePopObjectsUsingBlock(isOpen));
    EXPECT_EQ(unmatched.count(), 2);
    EXPECT_FALSE(unmatched.stackParlunePopObjectsUsingBlock(nullptr));

    // The predicate may end the walk before a match.
    MSStack<QString> stopped = stackOf({"(", "1", "2"});
    // Stop is set while looking at "2", which does not match, so the "(" at the bottom is never
    // reached and nothing is removed.
    EXPECT_FALSE(
        stopped.stackParlunePopObjectsUsingBlock([](const QString& object, qsizetype, bool* stop) {
            *stop = true;
            return object == u"(";
        }));
    EXPECT_EQ(stopped.count(), 3);
}

TEST(MSStackTest, HoldsValuesAndElementsButNeverNone) {
    MSStack<double> values;
    values.pushs({1.5, 2});
    EXPECT_EQ(values.description(), QStringLiteral("(2, 1.5)"));

    MSStack<std::shared_ptr<MSElement>> elements;
    // A null pointer is dropped on push and also filtered out of a whole list given to setStack,
    // so the count below is 1.
    elements.push(nullptr);
    EXPECT_TRUE(elements.isEmpty());
    auto element = std::make_shared<MSElement>();
    element->setStringValue(QStringLiteral("x"));
    elements.setStack({element, nullptr});
    EXPECT_EQ(elements.count(), 1);
    EXPECT_EQ(elements.debugDescription(), QStringLiteral("(x)"));
}

} // namespace
