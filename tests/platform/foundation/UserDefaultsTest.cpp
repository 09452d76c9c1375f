/*
 * Checks the ini-backed settings store against real files in a temporary folder. The usual pattern
 * is to write through one UserDefaults, synchronize or destroy it, and open a second one on the
 * same path, so that values are judged by what reached the disk. Other tests put damaged bytes, a
 * held lock or a killed child process in the way, then check which values survive and what lies
 * beside the file. The standard store, the data root and the first-paint hold outlive a single
 * store, so the tests that change them put them back.
 */
#include "platform/foundation/UserDefaults.h"

#include "platform/foundation/AfterFirstPaint.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/DataFolder.h"

#include "LogCapture.h"
#include "ManualClockFixture.h"
#include "support/QtPrinters.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMetaObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimeZone>
#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

using platform::UserDefaults;

namespace {

// GoogleTest builds a new fixture for each test, so every test starts with its own empty folder.
// The Preferences subfolder does not exist yet, and a store has to create it before its first
// write.
class UserDefaultsTest : public ::testing::Test {
protected:
    QString path() const { return dir_.filePath("Preferences/test.ini"); }
    // A file that cannot be opened gives the same empty array as an empty file, so compare the
    // result with bytes that are not empty.
    QByteArray fileBytes(const QString& file) const {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Replaces the whole content. A failed ASSERT leaves only this helper, not the calling test.
    void writeFile(const QByteArray& bytes) {
        QDir().mkpath(QFileInfo(path()).absolutePath());
        QFile f(path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    QTemporaryDir dir_;
};

// The odd milliseconds and the explicit UTC zone make a lost fraction or a shift to local time
// show up.
const QDateTime kDate(QDate(2023, 7, 8), QTime(9, 10, 11, 123), QTimeZone::utc());

// Values that a text file could easily confuse: the string "5" with a number, "@Variant(x)" with
// the marker of an encoded value, a list of one string with a bare string, and the largest qint64
// with a double, which cannot hold it exactly. The odd keys do the same for separators and
// escapes.
const QVariantMap& sampleValues() {
    static const QVariantMap values{
        {"int", QVariant(qint64(-42))},
        {"bigint", QVariant(std::numeric_limits<qint64>::max())},
        {"float", QVariant(0.1f)},
        {"double", QVariant(0.1)},
        {"bool", QVariant(false)},
        {"string", QVariant(QString("hello"))},
        {"numeric string", QVariant(QString("5"))},
        {"at string", QVariant(QString("@Variant(x)"))},
        {"empty string", QVariant(QString(""))},
        {"date", QVariant(kDate)},
        {"data", QVariant(QByteArray("\x00\x01\xff", 3))},
        {"empty list", QVariant(QVariantList())},
        {"one string list", QVariant(QVariantList{QString("only")})},
        {"mixed list", QVariant(QVariantList{1, QString("a"), true, 2.5, QVariantList{}})},
        {"map", QVariant(QVariantMap{{"n", 3}, {"l", QVariantList{QString("x")}}})},
        {"key/with\\odd%25 chars", QVariant(QString("kept"))},
        {QString::fromUtf8("工具"), QVariant(QString::fromUtf8("效率"))},
    };
    return values;
}

TEST_F(UserDefaultsTest, EveryTypeSurvivesTheFile) {
    {
        UserDefaults defaults(path());
        for (auto it = sampleValues().begin(); it != sampleValues().end(); ++it)
            defaults.setObject(it.key(), it.value());
        // Kept apart from the samples because the types differ: a QStringList goes in, and array()
        // gives a QVariantList with the same strings.
        defaults.setObject("string list", QStringList{"p", "q"});
        ASSERT_TRUE(defaults.synchronize());
    }
    UserDefaults reread(path());
    // The extra key is "string list".
    EXPECT_EQ(reread.keys().size(), sampleValues().size() + 1);
    for (auto it = sampleValues().begin(); it != sampleValues().end(); ++it) {
        const QVariant value = reread.object(it.key());
        // The type is checked on its own because QVariant compares numbers across types, so an
        // integer that came back as a double could still be equal.
        EXPECT_EQ(value.metaType(), it.value().metaType()) << it.key().toStdString();
        EXPECT_EQ(value, it.value()) << it.key().toStdString();
    }
    EXPECT_EQ(reread.array("string list"), QVariantList({"p", "q"}));
    EXPECT_EQ(reread.integer("bigint"), std::numeric_limits<qint64>::max());
    EXPECT_EQ(reread.floatValue("float"), 0.1f);
    EXPECT_EQ(reread.doubleValue("double"), 0.1);
    EXPECT_EQ(reread.date("date"), kDate);
    // The length is passed because the data begins with a zero byte, at which a plain C string
    // would end.
    EXPECT_EQ(reread.data("data"), QByteArray("\x00\x01\xff", 3));
    EXPECT_EQ(reread.dictionary("map").value("n").toInt(), 3);
}

TEST_F(UserDefaultsTest, TypedGettersConvertOtherValues) {
    UserDefaults d(path());
    d.setDouble("2.7", 2.7);
    d.setDouble("-2.7", -2.7);
    d.setDouble("huge", 1e300);
    d.setBool("yes", true);
    d.setString("12abc", "12abc");
    d.setString(" 3.5e1x", " 3.5e1x");
    d.setString("abc", "abc");
    d.setString("YES", "YES");
    d.setString("true", "true");
    d.setString(" +007", " +007");
    d.setString("0", "0");
    d.setString("no", "no");
    d.setArray("list", {1});
    // 0.75 is exact in binary, so the float widens to the same double and the comparison below can
    // be exact.
    d.setFloat("0.75", 0.75f);

    // Text is read by its leading number: " 3.5e1x" gives integer 3, where the digits stop at the
    // point, but double 35, where the exponent counts too. Doubles lose their fraction toward zero
    // (-2.7 gives -2) and are clamped to the qint64 range (1e300). A flag does not follow the
    // integer: 0.75 is true though its integer is 0, and "YES" and "true" are true though both
    // numbers are 0. A null text stands for an empty result.
    const struct {
        const char* key;
        qint64 integer;
        double number;
        bool flag;
        const char* text;
    } rows[] = {
        {"2.7", 2, 2.7, true, "2.7"},
        {"-2.7", -2, -2.7, true, "-2.7"},
        {"huge", std::numeric_limits<qint64>::max(), 1e300, true, "1e+300"},
        {"yes", 1, 1, true, "1"},
        {"12abc", 12, 12, true, "12abc"},
        {" 3.5e1x", 3, 35, true, " 3.5e1x"},
        {"abc", 0, 0, false, "abc"},
        {"YES", 0, 0, true, "YES"},
        {"true", 0, 0, true, "true"},
        {" +007", 7, 7, true, " +007"},
        {"0", 0, 0, false, "0"},
        {"no", 0, 0, false, "no"},
        {"list", 0, 0, false, nullptr},
        {"0.75", 0, 0.75, true, "0.75"},
        {"absent", 0, 0, false, nullptr},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(d.integer(row.key), row.integer) << row.key;
        EXPECT_EQ(d.doubleValue(row.key), row.number) << row.key;
        EXPECT_EQ(d.boolValue(row.key), row.flag) << row.key;
        // A null and an empty QString compare equal, so this does not tell them apart.
        EXPECT_EQ(d.string(row.key), row.text ? QString(row.text) : QString()) << row.key;
    }
    EXPECT_TRUE(d.array("12abc").isEmpty());
    EXPECT_FALSE(d.date("12abc").isValid());
    // The scalar getters answer alike for a list and for an absent key; only contains() separates
    // them.
    EXPECT_TRUE(d.contains("list"));
    EXPECT_FALSE(d.contains("absent"));
}

TEST_F(UserDefaultsTest, WritesStayInMemoryUntilSynchronized) {
    UserDefaults writer(path());
    writer.setInteger("keySelectSkinType", 9);
    EXPECT_EQ(writer.integer("keySelectSkinType"), 9);
    EXPECT_FALSE(QFileInfo::exists(path()));
    ASSERT_TRUE(writer.synchronize());

    // One addition and one removal are left pending, and the second store below must see neither
    // of them.
    writer.setInteger("Key_ViewAppear_For_FullAds", 3);
    writer.remove("keySelectSkinType");
    {
        UserDefaults other(path());
        EXPECT_EQ(other.integer("keySelectSkinType"), 9);
        EXPECT_FALSE(other.contains("Key_ViewAppear_For_FullAds"));
    }
    ASSERT_TRUE(writer.synchronize());
    UserDefaults after(path());
    // A write also takes in what the file holds, so the removal has to be applied to that as well,
    // or the old 9 would come back.
    EXPECT_FALSE(after.contains("keySelectSkinType"));
    EXPECT_EQ(after.integer("Key_ViewAppear_For_FullAds"), 3);
}

TEST_F(UserDefaultsTest, UnsavedWritesAreFlushedOnDestructionAndAtQuit) {
    {
        UserDefaults d(path());
        d.setBool("keyCalcSoundEnable", false);
    }
    EXPECT_TRUE(UserDefaults(path()).contains("keyCalcSoundEnable"));

    UserDefaults d(path());
    d.setFloat("Key_Speed_Rate", 0.75f);
    // The signal is private to its class and cannot be emitted directly, so it is invoked by name.
    // The application itself does not quit.
    QMetaObject::invokeMethod(QCoreApplication::instance(), "aboutToQuit");
    // The store is still alive here, so its destructor cannot have done this write.
    EXPECT_EQ(UserDefaults(path()).floatValue("Key_Speed_Rate"), 0.75f);

    // The store stays usable after the quit signal. Memory is emptied at once, the file only by
    // the next synchronize.
    d.removeAll();
    EXPECT_TRUE(d.keys().isEmpty());
    ASSERT_TRUE(d.synchronize());
    EXPECT_TRUE(UserDefaults(path()).keys().isEmpty());
}

TEST_F(UserDefaultsTest, AWriteOfTheSameSizeWithinOneFileTimeStepReadsBack) {
    UserDefaults writer(path());
    writer.setInteger("Key_ViewAppear_For_FullAds", 1);
    ASSERT_TRUE(writer.synchronize());
    // This read between the two writes matters: it gives the process a chance to remember the
    // first contents, which the last check would get back if files were told apart by size and
    // time alone.
    EXPECT_EQ(UserDefaults(path()).integer("Key_ViewAppear_For_FullAds"), 1);
    const QDateTime written = QFileInfo(path()).lastModified();

    // A file system with a coarse clock gives the second write the first one's time.
    writer.setInteger("Key_ViewAppear_For_FullAds", 2);
    ASSERT_TRUE(writer.synchronize());
    QFile file(path());
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // Both values are one digit, so with the old time restored the two versions match in size and
    // in time.
    ASSERT_TRUE(file.setFileTime(written, QFileDevice::FileModificationTime));
    file.close();
    EXPECT_EQ(UserDefaults(path()).integer("Key_ViewAppear_For_FullAds"), 2);
}

TEST_F(UserDefaultsTest, OnlyAChangedValueIsWrittenAgain) {
    UserDefaults writer(path());
    writer.setInteger("keySelectButtonSound", 3);
    writer.setArray("list", {1, "two"});
    ASSERT_TRUE(writer.synchronize());
    // With the file deleted, its return or absence after the next synchronize tells whether
    // anything was written.
    ASSERT_TRUE(QFile::remove(path()));

    writer.setInteger("keySelectButtonSound", 3);
    writer.setArray("list", {1, "two"});
    ASSERT_TRUE(writer.synchronize());
    EXPECT_FALSE(QFileInfo::exists(path())) << "nothing changed, so nothing was written";

    // The rows run in order and build on each other. The third changes only the list, so the
    // number is still the 4.0 that the second row stored.
    const struct {
        const char* what;
        std::function<void()> change;
        QVariant expected;
    } changes[] = {
        {"a new value", [&] { writer.setInteger("keySelectButtonSound", 4); }, qint64(4)},
        {"the same number as another type", [&] { writer.setDouble("keySelectButtonSound", 4); },
         4.0},
        {"a list that differs",
         [&] {
             writer.setArray("list", {1, "three"});
         },
         4.0},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.what);
        QFile::remove(path());
        c.change();
        ASSERT_TRUE(writer.synchronize());
        // QVariant finds 4 and 4.0 equal, so in the second row it is the new file that proves the
        // change of type was written.
        ASSERT_TRUE(QFileInfo::exists(path()));
        // In the third row this key was not touched, yet it must be in the new file: a write puts
        // out all values, not only the changed ones.
        EXPECT_EQ(UserDefaults(path()).object("keySelectButtonSound"), c.expected);
    }
    EXPECT_EQ(UserDefaults(path()).array("list"), (QVariantList{1, "three"}));
}

class UserDefaultsFirstPaintTest : public ManualClockTest {
protected:
    // Releases the hold even when a test stopped early at an ASSERT, so that it cannot delay
    // writes in later tests. It comes before the base TearDown because handOver() needs the clock.
    // Tests that have already painted call painted() a second time here.
    void TearDown() override {
        platform::AfterFirstPaint::painted();
        handOver();
        ManualClockTest::TearDown();
    }
    // The held work starts a frame after the paint.
    void handOver() { clock->advance(platform::AfterFirstPaint::kHandOverDelaySeconds); }
    QTemporaryDir dir_;
};

TEST_F(UserDefaultsFirstPaintTest, WritesWaitForTheFirstPaintWhileHeld) {
    const QString path = dir_.filePath("test.ini");
    UserDefaults writer(path);
    platform::AfterFirstPaint::hold();
    writer.setInteger("Key_ViewAppear_For_FullAds", 1);
    // While writes are held, true means that the values were accepted, not that they are on disk.
    EXPECT_TRUE(writer.synchronize());
    writer.setBool("keyCalcSoundEnable", false);
    EXPECT_TRUE(writer.synchronize());
    // The clock has not moved, so this runs only work that is due already, and the write must not
    // be among it.
    scheduler().runDue();
    EXPECT_FALSE(QFileInfo::exists(path));

    platform::AfterFirstPaint::painted();
    scheduler().runDue();
    EXPECT_FALSE(QFileInfo::exists(path)) << "the frame is still on its way to the screen";
    handOver();
    UserDefaults after(path);
    EXPECT_EQ(after.integer("Key_ViewAppear_For_FullAds"), 1);
    EXPECT_FALSE(after.boolValue("keyCalcSoundEnable"));
    // False is also the answer for an absent key, so the key itself has to be checked.
    EXPECT_TRUE(after.contains("keyCalcSoundEnable"));

    writer.setInteger("Key_ViewAppear_For_FullAds", 2);
    EXPECT_TRUE(writer.synchronize());
    EXPECT_EQ(UserDefaults(path).integer("Key_ViewAppear_For_FullAds"), 2) << "at once after";
}

TEST_F(UserDefaultsFirstPaintTest, AStoreClosedBeforeThePaintHasWrittenItsValues) {
    const QString path = dir_.filePath("test.ini");
    platform::AfterFirstPaint::hold();
    {
        // The store is destroyed while the hold is still on, so its destructor must write by
        // itself and not leave that to the held work.
        UserDefaults writer(path);
        writer.setInteger("keySelectSkinType", 9);
        writer.synchronize();
    }
    EXPECT_EQ(UserDefaults(path).integer("keySelectSkinType"), 9);
    // Held work left behind by the closed store would run now, when its store is gone.
    platform::AfterFirstPaint::painted();
    handOver();
}

// Files as a crash, a disk fault or a hand edit leave them: whether the file is set aside
// (kept byte for byte beside the new one) and which values are read from it.
TEST_F(UserDefaultsTest, AFileThatDoesNotReadCleanlyIsKeptAndItsReadableValuesToo) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Values stand in [General] and their types in [__types]; without a type, k=1 is read as the
    // string "1" and a comma makes a list. A fault costs only its own key: when k=abc is no
    // integer, n=2 is still kept. The cut-off row loses b because "integ" is no known type.
    // 99999999999999999999 exceeds the largest qint64, about 9.2e18, and 1e39 the largest float,
    // about 3.4e38.
    const struct {
        const char* name;
        QByteArray bytes;
        bool setAside;
        QVariantMap kept;
    } rows[] = {
        {"binary junk", QByteArray("[General\n\x00\xff\xfe k = = =\n", 22), true, {}},
        {"text junk", "Dear diary,\nthis is no settings file.\n", true, {}},
        {"junk among values",
         "[General]\nskin=3\nsome words\n[__types]\nskin=integer\n",
         true,
         {{"skin", qint64(3)}}},
        {"cut off", "[General]\na=1\nb=2\n[__types]\na=integer\nb=integ", true, {{"a", qint64(1)}}},
        {"integer that is text",
         "[General]\nk=abc\nn=2\n[__types]\nk=integer\nn=integer\n",
         true,
         {{"n", qint64(2)}}},
        {"integer out of range",
         "[General]\nk=99999999999999999999\nn=2\n[__types]\nk=integer\nn=integer\n",
         true,
         {{"n", qint64(2)}}},
        {"float out of range", "[General]\nk=1e39\n[__types]\nk=float\n", true, {}},
        {"bool that is text", "[General]\nk=maybe\n[__types]\nk=bool\n", true, {}},
        {"list that is text", "[General]\nk=1, 2\n[__types]\nk=list\n", true, {}},
        {"unknown type", "[General]\nk=1\n[__types]\nk=complex\n", true, {}},
        {"unreadable variant", "[General]\nk=@Variant(garbage)\n", true, {}},
        {"stray group", "[General]\nk=1\n[other]\nx=2\n", true, {{"k", QString("1")}}},
        // A number that is no number is a number still: the readers of each key decide.
        {"not a number", "[General]\nk=nan\n[__types]\nk=double\n", false, {{"k", nan}}},
        {"comma-separated text",
         "[General]\nk=a, b\n",
         false,
         {{"k", QVariantList{QString("a"), QString("b")}}}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        QFile::remove(path());
        // The rows share one folder. A copy left by the row before would push the next one to a
        // numbered name.
        QFile::remove(path() + ".corrupt");
        writeFile(row.bytes);
        // The capture comes before the store, because the file is read and set aside during
        // construction.
        LogCapture log;
        UserDefaults d(path());
        EXPECT_EQ(d.keys(), row.kept.keys());
        for (auto it = row.kept.begin(); it != row.kept.end(); ++it) {
            EXPECT_EQ(d.object(it.key()).metaType(), it.value().metaType());
            // Compared as text because NaN is not equal to itself.
            EXPECT_EQ(d.object(it.key()).toString(), it.value().toString());
        }
        EXPECT_EQ(log.contains("set aside"), row.setAside) << log.lines().join("\n").toStdString();
        if (row.setAside) {
            EXPECT_EQ(fileBytes(path() + ".corrupt"), row.bytes);
            // Setting aside moves the file, so nothing stands at the path until the next write.
            EXPECT_FALSE(QFileInfo::exists(path()));
        } else {
            EXPECT_EQ(fileBytes(path()), row.bytes);
        }

        // What was read is written again, in the type it was read with.
        d.setInteger("added", 1);
        // The added key makes the clean rows write too, since an unchanged store would leave the
        // file alone.
        ASSERT_TRUE(d.synchronize());
        UserDefaults reread(path());
        EXPECT_EQ(reread.integer("added"), 1);
        for (auto it = row.kept.begin(); it != row.kept.end(); ++it) {
            EXPECT_EQ(reread.object(it.key()).metaType(), it.value().metaType());
            EXPECT_EQ(reread.object(it.key()).toString(), it.value().toString());
        }
        if (row.setAside) {
            EXPECT_EQ(fileBytes(path() + ".corrupt"), row.bytes) << "never overwritten";
        }
    }
}

// Opening moves the damaged file away, so closing has to write the readable values back even
// though no setter ran. Otherwise skin=3 would survive only in the copy.
TEST_F(UserDefaultsTest, ReadableValuesOfADamagedFileAreWrittenBackWithoutAnyChange) {
    writeFile("[General]\nskin=3\nk=abc\n[__types]\nskin=integer\nk=integer\n");
    { UserDefaults d(path()); }
    EXPECT_EQ(UserDefaults(path()).integer("skin"), 3);
    EXPECT_TRUE(QFileInfo::exists(path() + ".corrupt"));
}

TEST_F(UserDefaultsTest, TwoWritersKeepEachOthersKeysAndTheLastWinsPerKey) {
    // Both stores open before there is a file, so neither knows the other's keys. The first writes
    // skin=1 and sound=1, and the second then merges in sound=2 and speed=2. When the first
    // removes skin, its own sound=1 is no longer pending and must not overwrite the 2.
    UserDefaults first(path());
    UserDefaults second(path());
    first.setInteger("skin", 1);
    first.setInteger("sound", 1);
    ASSERT_TRUE(first.synchronize());
    second.setInteger("sound", 2);
    second.setInteger("speed", 2);
    ASSERT_TRUE(second.synchronize());
    first.remove("skin");
    ASSERT_TRUE(first.synchronize());

    UserDefaults reread(path());
    EXPECT_EQ(reread.keys(), (QStringList{"sound", "speed"}));
    EXPECT_EQ(reread.integer("sound"), 2);
    EXPECT_EQ(first.integer("speed"), 2) << "a write also reads what others wrote";
}

TEST_F(UserDefaultsTest, LeftoversOfAWriteInProgressElsewhereAreLeftAlone) {
    writeFile("[General]\nk=1\n");
    const QString leftover = path() + ".sync-abc123";
    // The temporary QFile closes at the end of the statement and leaves an empty file behind.
    QFile(leftover).open(QIODevice::WriteOnly);
    {
        // Another process in the middle of a write holds the lock.
        const int fd =
            ::open(QFile::encodeName(path() + ".lock").constData(), O_RDWR | O_CREAT, 0644);
        ASSERT_GE(fd, 0);
        // A flock belongs to the opened file and not to the process, so a second open within this
        // process conflicts with it just as another process would.
        ASSERT_EQ(::flock(fd, LOCK_EX), 0);
        // This thread holds the lock until the close below, so a constructor that waited for it
        // without limit would hang here.
        UserDefaults d(path());
        EXPECT_TRUE(QFileInfo::exists(leftover));
        ::close(fd);
    }
    UserDefaults d(path());
    // With the lock free no write can be in progress, so the leftover is removed on opening.
    EXPECT_FALSE(QFileInfo::exists(leftover));
}

TEST_F(UserDefaultsTest, UnreadableFileNeverStopsTheProgram) {
    // Opening a folder for reading fails even for root, whom file permissions would not stop.
    QDir().mkpath(path()); // a folder where the file should be
    LogCapture log;
    UserDefaults d(path());
    EXPECT_TRUE(d.keys().isEmpty());
    // The folder is moved aside like a damaged file, which makes room for the synchronize below to
    // succeed.
    EXPECT_TRUE(QFileInfo(path() + ".corrupt").isDir());
    EXPECT_TRUE(log.contains("cannot be read"));
    d.setString("s", "v");
    EXPECT_TRUE(d.synchronize());
}

TEST_F(UserDefaultsTest, EarlierDamagedCopiesAreKept) {
    writeFile("[General]\nk=x\n[__types]\nk=integer\n");
    // The temporary store sets the damaged file aside and writes a new one, which the next line
    // replaces with different damage.
    UserDefaults(path()).synchronize();
    writeFile("[General]\nk=y\n[__types]\nk=integer\n");
    UserDefaults(path()).synchronize();
    EXPECT_TRUE(fileBytes(path() + ".corrupt").contains("k=x"));
    // The second copy gets a number, because the plain name is taken by the first.
    EXPECT_TRUE(fileBytes(path() + ".corrupt.2").contains("k=y"));
}

TEST_F(UserDefaultsTest, StandardStoreLivesInThePreferencesFolder) {
    platform::DataFolder::setRoot(dir_.path());
    // A standard store made earlier would keep its old path, so it is dropped after the root has
    // changed and built anew on next use.
    UserDefaults::resetStandard();
    const QString expected =
        dir_.filePath("Preferences/") + platform::Bundle::main().bundleIdentifier() + ".ini";
    EXPECT_EQ(UserDefaults::standard().filePath(), expected);
    EXPECT_EQ(&UserDefaults::standard(), &UserDefaults::standard());
    UserDefaults::standard().setInteger("keySelectButtonSound", 4);
    // This also keeps later tests from getting a store that points into this temporary folder.
    UserDefaults::resetStandard(); // writes what was not synchronised
    platform::DataFolder::resetRoot();
    EXPECT_EQ(UserDefaults(expected).integer("keySelectButtonSound"), 4);
}

// Run by the test below in a child process: synchronises in a loop until it is killed.
TEST(UserDefaultsCrashChild, DISABLED_SynchronizeUntilKilled) {
    // The DISABLED_ prefix keeps the test out of normal runs. Without the variable it skips, so
    // that a run of all disabled tests does not loop forever.
    const QString file = qEnvironmentVariable("PARLUNE_DEFAULTS_CHILD_FILE");
    if (file.isEmpty())
        GTEST_SKIP();
    UserDefaults d(file);
    for (qint64 i = 1;; ++i) {
        // The same number goes in before and after the long string, so a file mixed from two
        // rounds would show different values for "a" and "b".
        d.setInteger("a", i);
        // The length cycles between 20000 and 26000 characters, so successive files differ in
        // size, and the number at the end shows that the string is whole.
        d.setString("big", QString(20000 + int(i % 7) * 1000, u'x') + QString::number(i));
        d.setInteger("b", i);
        d.synchronize();
        // Printed only after synchronize() has returned, so the parent may expect this number on
        // disk.
        fprintf(stdout, "%lld\n", static_cast<long long>(i));
        // Output to a pipe is buffered in blocks; without the flush the parent would learn of
        // finished rounds late.
        fflush(stdout);
    }
}

TEST_F(UserDefaultsTest, KillDuringSynchronizeLeavesAWholeFile) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("PARLUNE_DEFAULTS_CHILD_FILE", path());
    // Each round kills a new child after at least 3, 6, up to 36 writes, over the file that the
    // round before left.
    for (int round = 1; round <= 12; ++round) {
        SCOPED_TRACE(round);
        QProcess child;
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(),
                    {"--gtest_also_run_disabled_tests",
                     "--gtest_filter=UserDefaultsCrashChild.DISABLED_SynchronizeUntilKilled"});
        ASSERT_TRUE(child.waitForStarted());
        // The child prints the number of each finished synchronize on a line of its own.
        qint64 written = 0;
        QByteArray output;
        // The time limit makes a stuck child fail the assertion below instead of hanging the test.
        while (written < round * 3 && child.waitForReadyRead(10000)) {
            output += child.readAll();
            // A read can end inside a number. The whole output is split again each time, and the
            // shortened number is smaller than the full one, so the maximum is never too high.
            for (const QByteArray& line : output.split('\n'))
                written = std::max(written, line.toLongLong());
        }
        ASSERT_GE(written, round * 3);
        // On Unix this is SIGKILL, so no destructor or other cleanup runs in the child.
        child.kill();
        child.waitForFinished();

        LogCapture log;
        UserDefaults d(path());
        EXPECT_FALSE(log.contains("set aside")) << log.lines().join("\n").toStdString();
        const qint64 a = d.integer("a");
        // The child may have finished more rounds than were read before the kill, so the value can
        // be higher.
        EXPECT_GE(a, written) << "every completed synchronize is on disk";
        EXPECT_EQ(d.integer("b"), a) << "the file is one snapshot";
        EXPECT_TRUE(d.string("big").endsWith(QString::number(a)));
        // Listed after the store was opened, because opening is what clears the temporary files of
        // an interrupted write.
        const QStringList leftovers = QDir(QFileInfo(path()).absolutePath())
                                          .entryList({"*.sync-*"}, QDir::Files | QDir::Hidden);
        EXPECT_TRUE(leftovers.isEmpty()) << leftovers.join(",").toStdString();
    }
}

} // namespace
