/*
 * Checks a list of observers that calls a slot, chosen by name, on its members in the order they
 * were added. Listener records the arguments it receives and can run a callback in the middle of a
 * notification, while Bystander has no slot of the requested name. The observers live outside the
 * list, which does not own them.
 */
#include "shell/KelvorObservable.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

class Listener : public QObject {
    Q_OBJECT
public:
    QVariantList received;
    std::function<void()> onChange;

public slots:
    void moduleDidChange(const QVariant& object) {
        received << object;
        if (onChange)
            onChange();
    }
};

class Bystander : public QObject {
    Q_OBJECT
public slots:
    void somethingElse(const QVariant&) {}
};

TEST(KelvorObservable, KeepsEachObserverOnceInOrder) {
    KelvorObservable list;
    Listener a, b;
    list.addObserver(&a);
    list.addObserver(&b);
    // The repeated add must neither move a to the end nor make it hear things twice.
    list.addObserver(&a);
    list.addObserver(nullptr);
    EXPECT_EQ(list.observers(), (QList<QObject*>{&a, &b}));

    Listener stranger;
    list.removeObserver(&stranger);
    EXPECT_EQ(list.observers().size(), 2);
    list.removeObserver(&a);
    EXPECT_EQ(list.observers(), (QList<QObject*>{&b}));
}

TEST(KelvorObservable, NotifiesThoseThatAnswerTheMethod) {
    KelvorObservable list;
    Listener a, b;
    Bystander c;
    list.addObserver(&a);
    list.addObserver(&c);
    list.addObserver(&b);

    list.notifyObservers("moduleDidChange", 7);
    EXPECT_EQ(a.received, QVariantList{7});
    EXPECT_EQ(b.received, QVariantList{7});

    list.notifyObservers("moduleDidChange");
    // Called without an argument, the list passes itself, wrapped in the variant as a QObject
    // pointer.
    EXPECT_EQ(a.received.last().value<QObject*>(), &list);
    list.notifyObservers("noSuchMethod", 1);
    EXPECT_EQ(a.received.size(), 2);
}

TEST(KelvorObservable, ObserversMayChangeTheListWhileBeingTold) {
    KelvorObservable list;
    Listener a, b, late;
    // Runs while a is being told and before b has had its turn, so both changes fall in the middle
    // of the walk.
    a.onChange = [&] {
        list.removeObserver(&b);
        list.addObserver(&late);
    };
    list.addObserver(&a);
    list.addObserver(&b);
    list.notifyObservers("moduleDidChange", 1);
    // The walk runs over the list as it was when it began.
    EXPECT_EQ(b.received.size(), 1);
    EXPECT_TRUE(late.received.isEmpty());
    EXPECT_EQ(list.observers(), (QList<QObject*>{&a, &late}));
}

TEST(KelvorObservable, PassesOverObserversThatEnded) {
    KelvorObservable list;
    Listener kept;
    auto gone = std::make_unique<Listener>();
    list.addObserver(gone.get());
    list.addObserver(&kept);
    // Destroyed without being removed first: the list has to notice by itself, or the notification
    // would call into freed memory.
    gone.reset();
    EXPECT_EQ(list.observers(), (QList<QObject*>{&kept}));
    list.notifyObservers("moduleDidChange", 3);
    EXPECT_EQ(kept.received, QVariantList{3});
}

} // namespace

#include "KelvorObservableTest.moc"
