/*
 * Checks the helpers over the settings store and over plain variant maps. A getter falls back to
 * the given default when the key is absent, while a present value is converted even if its type
 * differs. The store tests compare two views: defaults() is the state in memory, storedOnDisk()
 * what has been written. The save, store, add and reset helpers write at once, whereas setObjects
 * and the remove helpers change memory until something else writes.
 */
#include "shell/NSUserDefaults+Additions.h"

#include "ShellFixture.h"
#include "shell/NSDictionary+Additions.h"
#include "support/QtPrinters.h"

#include <QSet>

#include <limits>

namespace {

using UserDefaultsAdditions = ShellTest;

TEST_F(UserDefaultsAdditions, GettersAnswerTheStoredValueWhenPresentAndTheDefaultOtherwise) {
    EXPECT_EQ(NSUserDefaults::integerForKey(defaults(), "keySelectSkinType", 2), 2);
    // A stored 0 must count as present, so the default of 2 may not replace it.
    defaults().setInteger("keySelectSkinType", 0);
    EXPECT_EQ(NSUserDefaults::integerForKey(defaults(), "keySelectSkinType", 2), 0);
    defaults().remove("keySelectSkinType");
    EXPECT_EQ(NSUserDefaults::integerForKey(defaults(), "keySelectSkinType", 2), 2);

    EXPECT_EQ(NSUserDefaults::floatForKey(defaults(), "Key_Speed_Rate", 1.0), 1.0);
    defaults().setFloat("Key_Speed_Rate", 0.75f);
    EXPECT_EQ(NSUserDefaults::floatForKey(defaults(), "Key_Speed_Rate", 1.0), 0.75);
    // 0.75 is exact as a float and could not show the narrowing; 0.1 is not, so it comes back as
    // about 0.100000001.
    defaults().setDouble("Key_Speed_Rate", 0.1);
    EXPECT_EQ(NSUserDefaults::floatForKey(defaults(), "Key_Speed_Rate", 1.0), double(0.1f))
        << "read as a 32-bit float";
    // A damaged file is the only source of these; no setting has a use for them.
    for (const double unusable : {std::numeric_limits<double>::quiet_NaN(),
                                  std::numeric_limits<double>::infinity(), -1e300}) {
        // NaN and infinity are no usable numbers, and -1e300 is finite as a double but far outside
        // the range of a float, so the default answers for all three although the key is present.
        defaults().setDouble("Key_Speed_Rate", unusable);
        EXPECT_EQ(NSUserDefaults::floatForKey(defaults(), "Key_Speed_Rate", 1.0), 1.0) << unusable;
    }

    EXPECT_TRUE(NSUserDefaults::boolForKey(defaults(), "keyCalcSoundEnable", true));
    defaults().setBool("keyCalcSoundEnable", false);
    EXPECT_FALSE(NSUserDefaults::boolForKey(defaults(), "keyCalcSoundEnable", true));

    // A value of another type is present: the store's conversion wins over the default.
    defaults().setString("keySelectButtonSound", "loud");
    // The text "loud" converts to 0, and that 0 is the answer, not the default 4.
    EXPECT_EQ(NSUserDefaults::integerForKey(defaults(), "keySelectButtonSound", 4), 0);
    EXPECT_TRUE(NSUserDefaults::hasValueForKey(defaults(), "keySelectButtonSound"));
    EXPECT_FALSE(NSUserDefaults::hasValueForKey(defaults(), "missing"));

    EXPECT_EQ(NSUserDefaults::objectForKey(defaults(), "missing", 5), QVariant(5));
    EXPECT_EQ(NSUserDefaults::stringForKey(defaults(), "missing", "x"), "x");
    EXPECT_EQ(NSUserDefaults::stringForKey(defaults(), "keySelectButtonSound", "x"), "loud");
    EXPECT_EQ(NSUserDefaults::arrayForKey(defaults(), "missing", {1, 2}), QVariantList({1, 2}));
    EXPECT_EQ(NSUserDefaults::dictionaryForKey(defaults(), "missing", {{"a", 1}}),
              QVariantMap({{"a", 1}}));
    EXPECT_EQ(NSUserDefaults::dataForKey(defaults(), "missing", "bytes"), QByteArray("bytes"));
    // The explicit length keeps both bytes; read as a C string the data would end at its leading
    // zero byte.
    defaults().setData("blob", QByteArray("\0\1", 2));
    EXPECT_EQ(NSUserDefaults::dataForKey(defaults(), "blob", "bytes"), QByteArray("\0\1", 2));
}

TEST_F(UserDefaultsAdditions, SavingWritersReachTheDiskAtOnce) {
    NSUserDefaults::saveInteger(defaults(), 9, "i");
    NSUserDefaults::saveFloat(defaults(), 0.1, "f");
    NSUserDefaults::saveBool(defaults(), true, "b");
    NSUserDefaults::saveObject(defaults(), QStringList{"x"}, "o");
    EXPECT_EQ(storedOnDisk("i"), QVariant(qint64(9)));
    EXPECT_EQ(storedOnDisk("f").toFloat(), 0.1f);
    EXPECT_EQ(storedOnDisk("b"), QVariant(true));
    EXPECT_EQ(storedOnDisk("o").toStringList(), QStringList{"x"});

    // The list runs value first, then key: "value1" goes under "key1" and 2 under "key2". The
    // fifth item is a value with no key after it and is dropped.
    NSUserDefaults::addObjectsAndKeys(defaults(), {"value1", "key1", 2, "key2", "dangling"});
    EXPECT_EQ(storedOnDisk("key1"), QVariant("value1"));
    EXPECT_EQ(storedOnDisk("key2").toInt(), 2);
    EXPECT_FALSE(defaults().contains("dangling"));

    NSUserDefaults::addObjectsAndKeysFromDictionary(defaults(), {{"d1", 1}, {"d2", "two"}});
    EXPECT_EQ(storedOnDisk("d2"), QVariant("two"));

    // Values and keys are paired by position, so 1 goes to "s1" and nothing is left for "s2".
    NSUserDefaults::setObjects(defaults(), {1}, {"s1", "s2"});
    EXPECT_EQ(defaults().integer("s1"), 1);
    EXPECT_FALSE(defaults().contains("s2")) << "a key without a value is left alone";
    EXPECT_FALSE(storedOnDisk("s1").isValid()) << "setObjects does not write";
}

TEST_F(UserDefaultsAdditions, StoredValuesGetFreshPrintableKeys) {
    QSet<QString> keys;
    for (int i = 0; i < 200; ++i) {
        const QString key = NSUserDefaults::randomKey();
        ASSERT_GE(key.size(), 10);
        ASSERT_LE(key.size(), 31);
        // The range 33 to 125 leaves out the space, 32, and the tilde, 126.
        for (QChar c : key)
            ASSERT_TRUE(c.unicode() >= 33 && c.unicode() <= 125) << key.toStdString();
        keys.insert(key);
    }
    // The keys are random, so a few repeats are tolerated: more than 190 distinct keys out of 200
    // allows up to nine collisions.
    EXPECT_GT(keys.size(), 190);

    // The store helpers choose the key themselves and return it; the caller must keep it to find
    // the value again.
    const QString key = NSUserDefaults::storeFloat(defaults(), 2.5);
    EXPECT_EQ(storedOnDisk(key).toDouble(), 2.5);
    EXPECT_NE(NSUserDefaults::storeBool(defaults(), true), key);
}

TEST_F(UserDefaultsAdditions, RemovalWritesOnlyInItsResetForms) {
    NSUserDefaults::addObjectsAndKeysFromDictionary(defaults(), {{"a", 1}, {"b", 2}, {"c", 3}});
    NSUserDefaults::removeValuesForKeys(defaults(), {"a", "missing"});
    EXPECT_FALSE(defaults().contains("a"));
    // The removal is in memory so far, and the unknown key in the list did no harm.
    EXPECT_TRUE(storedOnDisk("a").isValid());
    NSUserDefaults::resetValuesForKeys(defaults(), {"b"});
    // Resetting "b" writes the whole store, so the earlier unsaved removal of "a" reaches the disk
    // with it.
    EXPECT_FALSE(storedOnDisk("a").isValid());
    EXPECT_FALSE(storedOnDisk("b").isValid());

    NSUserDefaults::removeAllValues(defaults());
    EXPECT_TRUE(defaults().keys().isEmpty());
    EXPECT_TRUE(storedOnDisk("c").isValid());
    // "d" exists in memory alone, while "c" is left on disk alone; the full reset has to clear
    // both.
    defaults().setInteger("d", 4);
    NSUserDefaults::resetAllValues(defaults());
    EXPECT_FALSE(storedOnDisk("c").isValid());
    EXPECT_FALSE(storedOnDisk("d").isValid());
}

TEST_F(UserDefaultsAdditions, CloudMirroringIsUnavailable) {
    for (const auto& call :
         {NSUserDefaults::startSyncingWithiCloud, NSUserDefaults::stopSyncingWithiCloud}) {
        // Caught by hand because EXPECT_THROW would check the type but not the message.
        try {
            call();
            ADD_FAILURE() << "expected CannotSyncException";
        } catch (const NSUserDefaults::CannotSyncException& e) {
            EXPECT_STREQ(e.what(), "Class NSUbiquitousKeyValueStore does not exist.");
        }
    }
    // Even the plain question throws; it does not answer false.
    EXPECT_THROW(NSUserDefaults::isiCloudEnabled(), NSUserDefaults::CannotSyncException);
}

TEST(DictionaryAdditions, TypedGettersAndSetters) {
    QVariantMap map{{"n", "12"}, {"f", 0.75}, {"yes", true}};
    NSMutableDictionary::setInt(map, -3, "i");
    NSMutableDictionary::setFloat(map, 1.5f, "x");
    NSMutableDictionary::setBool(map, false, "no");
    // The exact type is checked because a float kept as a double would still compare equal after
    // conversion.
    EXPECT_EQ(map.value("i").typeId(), QMetaType::Int);
    EXPECT_EQ(map.value("x").typeId(), QMetaType::Float);
    EXPECT_EQ(map.value("no").typeId(), QMetaType::Bool);

    // The text "12" is converted on the way out, whereas objectForKey below hands back the same
    // entry unconverted.
    EXPECT_EQ(NSDictionary::intForKey(map, "n"), 12);
    EXPECT_EQ(NSDictionary::intForKey(map, "i"), -3);
    EXPECT_EQ(NSDictionary::intForKey(map, "missing"), 0);
    EXPECT_EQ(NSDictionary::intForKey(map, "missing", 7), 7);
    EXPECT_EQ(NSDictionary::intForKey(map, "i", 7), -3);
    EXPECT_EQ(NSDictionary::floatForKey(map, "f"), 0.75f);
    EXPECT_EQ(NSDictionary::floatForKey(map, "missing"), 0.0f);
    EXPECT_EQ(NSDictionary::floatForKey(map, "missing", 2.5f), 2.5f);
    EXPECT_TRUE(NSDictionary::boolForKey(map, "yes"));
    // A stored false wins over a default of true.
    EXPECT_FALSE(NSDictionary::boolForKey(map, "no", true));
    EXPECT_TRUE(NSDictionary::boolForKey(map, "missing", true));
    EXPECT_FALSE(NSDictionary::boolForKey(map, "missing"));
    EXPECT_EQ(NSDictionary::objectForKey(map, "missing", "d"), QVariant("d"));
    EXPECT_EQ(NSDictionary::objectForKey(map, "n", "d"), QVariant("12"));
}

} // namespace
