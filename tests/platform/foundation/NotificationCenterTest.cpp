/*
 * Checks which handlers a notification center calls, in what order, and what happens when
 * observers vanish or registrations change during delivery. Handlers append to a list as post()
 * reaches them, and the tests compare that list with the expected sequence. Delivery is
 * synchronous, so the list can be read as soon as post() returns. Each test but the last builds
 * its own center, so registrations do not carry over.
 */
#include "platform/foundation/NotificationCenter.h"

#include <QObject>
#include <gtest/gtest.h>

#include <memory>

using platform::Notification;
using platform::NotificationCenter;

namespace {

// The handlers made by as() hold a pointer to this recorder, so it must stay in place and alive
// for as long as the center may still call them.
struct Recorder {
    QStringList calls;
    NotificationCenter::Handler as(const QString& who) {
        return [this, who](const Notification& n) { calls << who + ":" + n.name; };
    }
};

TEST(NotificationCenter, DeliversInRegistrationOrderFilteredByNameAndSender) {
    NotificationCenter center;
    Recorder r;
    // Only the addresses of these integers matter; they stand for the identity of senders and
    // observers, and their values are not used.
    int senderA = 0, senderB = 0;
    int observer1 = 0, observer2 = 0, observer3 = 0, observer4 = 0;
    center.addObserver(&observer2, "ping", r.as("2"));
    center.addObserver(&observer1, "ping", r.as("1"));
    center.addObserver(&observer3, "ping", r.as("3-fromA"), &senderA);
    // An empty name matches every notification, and a registration without a sender accepts any
    // sender. That is why "4-all" also hears "pong", while "3-fromA" hears only what senderA
    // posts.
    center.addObserver(&observer4, "", r.as("4-all"));

    center.post("ping");
    EXPECT_EQ(r.calls, QStringList({"2:ping", "1:ping", "4-all:ping"}));
    r.calls.clear();
    center.post("ping", &senderA);
    EXPECT_EQ(r.calls, QStringList({"2:ping", "1:ping", "3-fromA:ping", "4-all:ping"}));
    r.calls.clear();
    center.post("ping", &senderB);
    center.post("pong");
    EXPECT_EQ(r.calls, QStringList({"2:ping", "1:ping", "4-all:ping", "4-all:pong"}));
}

TEST(NotificationCenter, HandsOverObjectAndUserInfo) {
    NotificationCenter center;
    int observer = 0, sender = 0;
    Notification seen;
    center.addObserver(&observer, "n", [&](const Notification& n) { seen = n; });
    center.post("n", &sender, {{"count", 3}});
    EXPECT_EQ(seen.name, "n");
    EXPECT_EQ(seen.object, &sender);
    EXPECT_EQ(seen.userInfo.value("count").toInt(), 3);
}

TEST(NotificationCenter, RemovesAllOrSomeRegistrationsOfOneObserver) {
    NotificationCenter center;
    Recorder r;
    int a = 0, b = 0, sender = 0;
    center.addObserver(&a, "x", r.as("a"));
    center.addObserver(&a, "y", r.as("a"));
    center.addObserver(&a, "y", r.as("a-sender"), &sender);
    center.addObserver(&b, "x", r.as("b"));

    // Naming both the notification and the sender removes just the "a-sender" registration. The
    // plain "y" registration of the same observer survives, so the next post records "a:y" once.
    center.removeObserver(&a, "y", &sender);
    center.post("y", &sender);
    EXPECT_EQ(r.calls, QStringList({"a:y"}));
    center.removeObserver(&a);
    center.post("x");
    center.post("y");
    EXPECT_EQ(r.calls, QStringList({"a:y", "b:x"}));
    EXPECT_EQ(center.observerCount(), 1);
}

TEST(NotificationCenter, GoneObserversAreNeverCalled) {
    NotificationCenter center;
    Recorder r;
    auto qtObserver = std::make_unique<QObject>();
    auto shared = std::make_shared<int>(0);
    center.addObserver(qtObserver.get(), "n", r.as("qt"));
    center.addObserver(shared, "n", r.as("weak"));
    // A weak pointer that has already expired is not registered at all, so the count below is two
    // and not three.
    center.addObserver(std::weak_ptr<int>(), "n", r.as("expired-at-start"));
    EXPECT_EQ(center.observerCount(), 2);

    center.post("n");
    EXPECT_EQ(r.calls, QStringList({"qt:n", "weak:n"}));
    // Neither observer is removed explicitly. The center has to notice that the QObject was
    // destroyed and that the weak pointer expired, then drop both registrations.
    qtObserver.reset();
    shared.reset();
    center.post("n");
    EXPECT_EQ(r.calls.size(), 2);
    EXPECT_EQ(center.observerCount(), 0);
}

TEST(NotificationCenter, ChangesDuringDeliveryAreSafe) {
    NotificationCenter center;
    Recorder r;
    int remover = 0, removed = 0, self = 0, adder = 0, late = 0;
    auto doomed = std::make_unique<QObject>();
    // The first handler removes one later observer and destroys another in the middle of delivery.
    // Both must be skipped in this same pass, although they were registered when it began.
    center.addObserver(&remover, "n", [&](const Notification&) {
        r.calls << "remover";
        center.removeObserver(&removed);
        doomed.reset();
    });
    center.addObserver(&removed, "n", r.as("removed"));
    center.addObserver(doomed.get(), "n", r.as("doomed"));
    center.addObserver(&self, "n", [&](const Notification&) {
        r.calls << "self";
        center.removeObserver(&self);
    });
    center.addObserver(&adder, "n", [&](const Notification&) {
        r.calls << "adder";
        // A registration added during delivery waits for the next post. "late" is therefore
        // missing from the first pass and appears once in the second, although the adder registers
        // it again then.
        center.addObserver(&late, "n", r.as("late"));
    });

    center.post("n");
    EXPECT_EQ(r.calls, QStringList({"remover", "self", "adder"}));
    r.calls.clear();
    center.post("n");
    EXPECT_EQ(r.calls, QStringList({"remover", "adder", "late:n"}));
}

TEST(NotificationCenter, NestedPostsAreDeliveredInside) {
    NotificationCenter center;
    QStringList calls;
    int a = 0, b = 0;
    center.addObserver(&a, "outer", [&](const Notification&) {
        calls << "outer-a";
        // The inner post finishes before this handler returns, so "b" records "inner" ahead of
        // "outer", even though the outer post began first.
        center.post("inner");
    });
    center.addObserver(&b, "", [&](const Notification& n) { calls << "b:" + n.name; });
    center.post("outer");
    EXPECT_EQ(calls, QStringList({"outer-a", "b:inner", "b:outer"}));
}

TEST(NotificationCenter, WeakObserverStaysAliveWhileItsHandlerRuns) {
    NotificationCenter center;
    auto owner = std::make_shared<QString>("alive");
    std::weak_ptr<QString> watch = owner;
    QString seen;
    center.addObserver(owner, "n", [&](const Notification&) {
        // The handler captures owner by reference; a captured copy would keep the string alive by
        // itself and prove nothing. The center must therefore hold a strong reference during the
        // call, and must release it afterwards for the weak pointer to expire.
        owner.reset(); // the last outside reference goes while the handler runs
        seen = watch.expired() ? "gone" : *watch.lock();
    });
    center.post("n");
    EXPECT_EQ(seen, "alive");
    EXPECT_TRUE(watch.expired());
}

TEST(NotificationCenter, DefaultCenterIsOneInstance) {
    EXPECT_EQ(&NotificationCenter::defaultCenter(), &NotificationCenter::defaultCenter());
}

} // namespace
