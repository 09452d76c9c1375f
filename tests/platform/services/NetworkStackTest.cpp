/*
 * Loads a network stack from an empty folder and checks that the object it still returns acts as
 * if there were no network: requests give null and status is not reachable.
 */
#include "platform/services/NetworkStack.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using platform::NetworkStack;
using Status = platform::Reachability::NetworkStatus;

TEST(NetworkStackTest, AMissingModuleLeavesNoNetwork) {
    const QTemporaryDir empty;
    NetworkStack& stack = NetworkStack::load({empty.path()});
    // The tests' own stack is the module's, found beside the test program.
    EXPECT_NE(&stack, &NetworkStack::shared());
    bool called = false;
    EXPECT_EQ(
        stack.get(QUrl("http://127.0.0.1:9/"), 100, [&](NetworkStack::Reply) { called = true; }),
        nullptr);
    EXPECT_EQ(stack.status(), Status::NotReachable);
    QObject context;
    EXPECT_FALSE(stack.watchStatus(&context, [&] { called = true; }));
    // Runs queued events, so that a callback posted for later would be noticed too.
    QCoreApplication::processEvents();
    EXPECT_FALSE(called);
}

} // namespace
