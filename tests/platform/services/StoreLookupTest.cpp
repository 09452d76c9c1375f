/*
 * Checks how store lookup addresses are built, how replies are parsed and how the transfer
 * behaves. The address and parsing tests are tables of strings that need neither server nor clock.
 * The transfer tests share a fixture: a local HTTP server gives the answers, a manual clock drives
 * the timers, and the callback leaves its response in a member. A test starts a lookup, then
 * either waits for that member to fill or advances the clock itself, and only then reads the
 * response. Two helpers read and reset the process's peak memory for the test that limits it.
 */
#include "platform/services/StoreLookup.h"

#include "platform/foundation/ManualClockFixture.h"
#include "platform/services/StoreApp.h"
#include "support/LocalHttpServer.h"
#include "support/QtPrinters.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>

namespace {

using platform::StoreApp;

// The process's peak resident memory in KiB since the last resetPeakMemory().
qint64 peakMemoryKiB() {
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    // A line such as "VmHWM:   51200 kB" loses its six-character label and its padding, and the
    // first word left, 51200, is the answer. A missing line gives -1.
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

// Starts the peak over from what the process holds now.
bool resetPeakMemory() {
    // Linux sets VmHWM back to the current resident size when 5 is written here. The file is
    // flushed at the latest when it is destroyed on return, so the caller's next reading already
    // starts from the new mark.
    QFile clear("/proc/self/clear_refs");
    return clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
}
using platform::StoreLookup;

// A bare store name gets https and a bare loopback address http, while outer spaces and a closing
// slash are dropped. An id of 0 means no id is known, and the query falls back to the bundle
// identifier. Plain http to a named host, another scheme, a path, a user name or an empty setting
// is refused.
TEST(StoreLookupAddress, HostSettingsGiveHttpsOrPlainHttpOnThisMachineOnly) {
    const struct {
        const char* host;
        quint64 id;
        const char* url;
    } cases[] = {
        {"itunes.apple.com", 6450000001, "https://itunes.apple.com/us/lookup?id=6450000001"},
        {"https://itunes.apple.com", 7, "https://itunes.apple.com/us/lookup?id=7"},
        {"https://itunes.apple.com/", 7, "https://itunes.apple.com/us/lookup?id=7"},
        {" http://127.0.0.1:8080 ", 7, "http://127.0.0.1:8080/us/lookup?id=7"},
        {"127.0.0.1:9", 0, "http://127.0.0.1:9/us/lookup?bundleId=app.parlune.calculator"},
        {"http://localhost:81", 7, "http://localhost:81/us/lookup?id=7"},
        {"http://itunes.apple.com", 7, ""},
        {"ftp://127.0.0.1", 7, ""},
        {"https://itunes.apple.com/lookup", 7, ""},
        {"https://user@itunes.apple.com", 7, ""},
        {"", 7, ""},
    };
    for (const auto& c : cases) {
        const QUrl url = StoreLookup::lookupURL(c.host, "us", c.id, "app.parlune.calculator");
        EXPECT_EQ(url.toString(), QString::fromLatin1(c.url)) << c.host;
        // An empty expected address stands for a refusal, so its first character, the terminating
        // zero, has to go with an invalid URL.
        EXPECT_EQ(url.isValid(), *c.url != 0) << c.host;
    }
    // The store page takes the same host settings but swaps the scheme for itms-apps; a port, if
    // given, stays.
    EXPECT_EQ(StoreLookup::storePage("itunes.apple.com", 42).toString(),
              "itms-apps://itunes.apple.com/app/id42");
    EXPECT_EQ(StoreLookup::storePage("http://127.0.0.1:8080", 42).toString(),
              "itms-apps://127.0.0.1:8080/app/id42");
}

// The whole 127.x.x.x range counts, as do ::1, an IPv4 loopback address mapped into IPv6, and
// localhost in capitals. The refused rows are near misses: the next address up, and names that
// merely begin with a loopback name.
TEST(StoreLookupAddress, EveryLoopbackAddressFormIsThisMachine) {
    const struct {
        const char* host;
        bool allowed;
    } cases[] = {
        {"http://[::1]:8080", true},         {"http://127.1.2.3", true},
        {"http://[::ffff:127.0.0.1]", true}, {"http://LOCALHOST", true},
        {"http://128.0.0.1", false},         {"http://[::2]", false},
        {"http://localhost.example", false}, {"http://127.0.0.1.example", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StoreLookup::origin(c.host).isValid(), c.allowed) << c.host;
}

// Two letters pass through with their case unchanged, apart from GI, which becomes GB. The region
// 150 becomes eu, and an empty or otherwise unusable code falls back to us.
TEST(StoreLookupAddress, CountryComesFromTheRegionWithTheStoresExceptions) {
    const struct {
        const char* code;
        const char* country;
    } cases[] = {
        {"DE", "DE"}, {"cn", "cn"},  {"150", "eu"}, {"", "us"},   {"GI", "GB"},
        {"D1", "us"}, {"ABC", "us"}, {"419", "us"}, {"É1", "us"},
    };
    // Read as UTF-8, "É1" is two characters; read as Latin-1 it would be three and no longer test
    // a code of the right length.
    for (const auto& c : cases)
        EXPECT_EQ(StoreLookup::storeCountry(QString::fromUtf8(c.code)), c.country) << c.code;
}

// Finding nothing and failing to read are kept apart. An object without results, or whose entry
// lacks a text bundleId, found nothing; a body that is no JSON object, results that are no array,
// or an entry that is no object is an error.
TEST(StoreAppReading, ReadsTheLastResultAndRefusesWhatIsNoLookupReply) {
    const struct {
        const char* body;
        bool found;
        bool unreadable;
    } cases[] = {
        {R"({"results":[{"bundleId":"a"},{"bundleId":"b","trackId":5,"version":"2.0"}]})", true,
         false},
        {R"({"resultCount":0,"results":[]})", false, false},
        {R"({"resultCount":0})", false, false},
        {R"({"results":[{"trackId":5}]})", false, false},
        {R"({"results":[{"bundleId":7}]})", false, false},
        {R"({"results":[{"bundleId":"b","version":"10.15.7"}]})", true, false},
        {R"({"results":{"bundleId":"b"}})", false, true},
        {R"({"results":["b"]})", false, true},
        {R"([1,2])", false, true},
        {"<html>busy</html>", false, true},
        {"", false, true},
    };
    for (const auto& c : cases) {
        const platform::StoreAppReading reading = StoreApp::fromReply(c.body);
        // Both can be empty at once: {"resultCount":0,"results":[]} gives neither an app nor an
        // error.
        EXPECT_EQ(reading.app.has_value(), c.found) << c.body;
        EXPECT_EQ(reading.error.has_value(), c.unreadable) << c.body;
        if (reading.error) {
            EXPECT_EQ(reading.error->domain, platform::kStoreLookupErrorDomain);
            EXPECT_EQ(reading.error->code, StoreLookup::ReplyUnreadable);
        }
    }
    const StoreApp app =
        *StoreApp::fromReply(
             R"({"results":[{"bundleId":"b","trackId":6450000001,"primaryGenreId":6007,
                 "version":"2.0","trackName":"Parlune","minimumOsVersion":"11.0",
                 "currentVersionReleaseDate":"2024-03-01T08:00:00Z"}]})")
             .app;
    // This id is above 4294967295, so a 32-bit field anywhere on the way would change it.
    EXPECT_EQ(app.trackId, 6450000001u);
    EXPECT_EQ(app.primaryGenreId, 6007u);
    EXPECT_EQ(app.version, "2.0");
    EXPECT_EQ(app.trackName, "Parlune");
    EXPECT_EQ(app.minimumOsVersion, "11.0");
    EXPECT_EQ(app.currentVersionReleaseDate, QDateTime(QDate(2024, 3, 1), QTime(8, 0), Qt::UTC));
    EXPECT_TRUE(app.unreadableFields.isEmpty());
}

// One bad field must not cost the whole reply. The id has to be a whole number that is not
// negative, and a version has to be text made of numbers between single dots, with a bound on how
// many: the row with fifteen parts is refused.
TEST(StoreAppReading, AFieldThatCannotBeReadIsLeftOutAndTheRestIsKept) {
    const struct {
        const char* field;
        const char* value;
    } cases[] = {
        {"trackId", R"("5")"},
        {"trackId", "5.5"},
        {"trackId", "-5"},
        {"primaryGenreId", R"("Utilities")"},
        {"version", "2"},
        {"version", R"("99 bottles of beer")"},
        {"version", R"("2.0 beta")"},
        {"version", R"("1..2")"},
        {"version", R"("")"},
        {"version", R"("1.2.3.4.5.6.7.8.9.10.11.12.13.14.15")"},
        {"trackName", "[]"},
        {"minimumOsVersion", R"("iOS 11")"},
        {"currentVersionReleaseDate", R"("soon")"},
    };
    // Every field readable, then the one of the case replaced.
    const QJsonObject readable{{"bundleId", "b"},
                               {"trackId", 6450000001.0},
                               {"primaryGenreId", 6007},
                               {"version", "2.0"},
                               {"trackName", "Parlune"},
                               {"minimumOsVersion", "11.0"},
                               {"currentVersionReleaseDate", "2024-03-01T08:00:00Z"}};
    for (const auto& c : cases) {
        QJsonObject entry = readable;
        // QJsonDocument reads an array or an object at the top level, so a bare value such as 5.5
        // is parsed as [5.5] and taken out again.
        entry[c.field] = QJsonDocument::fromJson(QByteArray("[") + c.value + "]").array().at(0);
        const QByteArray body =
            R"({"results":[)" + QJsonDocument(entry).toJson(QJsonDocument::Compact) + "]}";
        SCOPED_TRACE(body.toStdString());
        const platform::StoreAppReading reading = StoreApp::fromReply(body);
        ASSERT_FALSE(reading.error);
        ASSERT_TRUE(reading.app);
        const StoreApp& app = *reading.app;
        // Exactly the replaced field is listed, which tells a value that was sent but not
        // understood from one that was not sent.
        EXPECT_EQ(app.unreadableFields, QStringList{c.field});
        const QString field = QString::fromLatin1(c.field);
        // From here on each field keeps its value from the readable entry unless it is the
        // replaced one, which must be empty and not zero or a partly read value.
        EXPECT_EQ(app.trackId, field == "trackId" ? std::nullopt : std::optional(6450000001u));
        EXPECT_EQ(app.primaryGenreId,
                  field == "primaryGenreId" ? std::nullopt : std::optional(6007u));
        EXPECT_EQ(app.version, field == "version" ? std::nullopt : std::optional("2.0"));
        EXPECT_EQ(app.trackName, field == "trackName" ? std::nullopt : std::optional("Parlune"));
        EXPECT_EQ(app.minimumOsVersion,
                  field == "minimumOsVersion" ? std::nullopt : std::optional("11.0"));
        EXPECT_EQ(app.currentVersionReleaseDate.has_value(), field != "currentVersionReleaseDate");

        // The caller names the fields it depends on, and only those can turn into an error. A bad
        // version gives one that mentions "version"; a bad trackName gives none here, though it is
        // listed above.
        const std::optional<platform::Error> error =
            app.unreadable({StoreApp::kVersionField, StoreApp::kMinimumOsVersionField});
        EXPECT_EQ(error.has_value(), field == "version" || field == "minimumOsVersion");
        if (error) {
            EXPECT_EQ(error->code, StoreLookup::ReplyUnreadable);
            EXPECT_TRUE(error->description.contains(field)) << error->description.toStdString();
        }
    }
}

TEST(StoreAppReading, NamesAreCutToOneLineOfAnAlert) {
    // The name goes into the JSON text unescaped, so it must hold no quotes or backslashes. A name
    // that was not read comes back as "none", which fails the comparison with readable text.
    const auto name = [](const QString& trackName) {
        const QByteArray body =
            R"({"results":[{"bundleId":"b","trackName":")" + trackName.toUtf8() + R"("}]})";
        return StoreApp::fromReply(body).app.value_or(StoreApp{}).trackName.value_or("none");
    };
    const QString sixtyFour = QString(64, u'a');
    EXPECT_EQ(name(sixtyFour), sixtyFour);
    EXPECT_EQ(name(QString(900 * 1024, u'a')), sixtyFour + u'…');
    // A letter with its combining accent is one character and is never split.
    const QString accented = QString::fromUtf8("e\u0301");
    // The 70 letters are 140 UTF-16 units. The cut keeps 64 whole pairs, 128 units, where counting
    // units would have kept just 32 letters.
    EXPECT_EQ(name(accented.repeated(70)), accented.repeated(64) + u'…');
}

// Lookups against a server on this machine, on a manual clock.
class StoreLookupTransfer : public ManualClockTest {
protected:
    // The callback writes to the fixture and not to a local, so an answer arriving after this
    // returns still has a place to go. With wait false the result is normally empty, and the test
    // moves the clock and reads the member itself. Clearing it first keeps an earlier lookup's
    // answer from passing for the new one.
    std::optional<StoreLookup::Response> fetch(const QUrl& url, bool wait = true) {
        response.reset();
        StoreLookup::start(url, [this](const StoreLookup::Response& r) { response = r; });
        if (wait) {
            EXPECT_TRUE(
                LocalHttpServer::waitFor([this] { return response.has_value(); }, clock.get()));
        }
        return response;
    }
    QUrl lookup() const { return StoreLookup::lookupURL(server.origin(), "us", 7, {}); }

    LocalHttpServer server;
    std::optional<StoreLookup::Response> response;
};

// An HTTP status is part of the answer and not a failure of the transfer: 304, 404 and 500 arrive
// with their code and no error, and judging them is left to the caller.
TEST_F(StoreLookupTransfer, AnswersOfEveryStatusComeBackOnTheMainQueueWithoutAnError) {
    for (int status : {200, 304, 404, 500}) {
        server.setJsonReply(R"({"results":[]})", status);
        const auto reply = fetch(lookup());
        ASSERT_TRUE(reply) << status;
        EXPECT_EQ(reply->statusCode, status);
        EXPECT_FALSE(reply->error) << status;
        if (status == 200) {
            EXPECT_EQ(reply->data, R"({"results":[]})");
        }
    }
    // One request for each status shows that no answer is repeated or served from a cache.
    EXPECT_EQ(server.requests(), QStringList(4, "/us/lookup?id=7"));
}

TEST_F(StoreLookupTransfer, UnansweredLookupTimesOutOnTheSchedulersClock) {
    // The false has the server take the request and leave it unanswered.
    server.setReply({200, {}, false});
    fetch(lookup(), false);
    // The request has to reach the server before the clock moves, so that the time-out hits a
    // lookup that is under way.
    ASSERT_TRUE(
        LocalHttpServer::waitFor([this] { return !server.requests().isEmpty(); }, clock.get()));
    // The two steps close in on the limit: a tenth of a second before it nothing has come, and at
    // the limit the error does. The status stays 0 because no answer was received.
    clock->advance(StoreLookup::kTimeoutSeconds - 0.1);
    EXPECT_FALSE(response);
    clock->advance(0.1);
    ASSERT_TRUE(response);
    ASSERT_TRUE(response->error);
    EXPECT_EQ(response->error->code, StoreLookup::TimedOut);
    EXPECT_EQ(response->statusCode, 0);
}

TEST_F(StoreLookupTransfer, OversizedBodyRefusedClosedPortAndOtherMachinesFail) {
    // One byte over the limit is enough, and the part already read is not handed out.
    server.setJsonReply(QByteArray(StoreLookup::kMaximumReplyBytes + 1, ' '));
    auto reply = fetch(lookup());
    ASSERT_TRUE(reply && reply->error);
    EXPECT_EQ(reply->error->code, StoreLookup::TooLarge);
    EXPECT_TRUE(reply->data.isEmpty());

    // Listening on port 0 obtains a free port. Closing the listener leaves a number at which
    // nothing answers, so the connection is refused at once.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
    const QString origin = QStringLiteral("127.0.0.1:%1").arg(closed.serverPort());
    closed.close();
    reply = fetch(StoreLookup::lookupURL(origin, "us", 7, {}));
    ASSERT_TRUE(reply && reply->error);
    EXPECT_EQ(reply->error->code, StoreLookup::TransportFailed);

    // This address is valid, yet the test must not reach the real store, so the lookup ends as
    // NotAllowed. Even such an early refusal comes through the clock's queue: callers can rely on
    // the callback not running before start() returns.
    reply = fetch(StoreLookup::lookupURL("itunes.apple.com", "us", 7, {}), false);
    EXPECT_FALSE(reply) << "never inside the call";
    clock->advance(0);
    ASSERT_TRUE(response && response->error);
    EXPECT_EQ(response->error->code, StoreLookup::NotAllowed);

    // An empty URL, which lookupURL gives for a refused setting, may be passed on as it is; it
    // ends in its own error code in the same delayed way.
    fetch(QUrl(), false);
    clock->advance(0);
    ASSERT_TRUE(response && response->error);
    EXPECT_EQ(response->error->code, StoreLookup::InvalidAddress);
}

// A body sent in chunks, without a length, far past the limit: it is counted as it arrives and
// the transfer broken off at the limit, so that neither what is read nor the memory held grows
// with it.
TEST_F(StoreLookupTransfer, ChunkedBodyPastTheLimitIsBrokenOffAsItArrives) {
    constexpr qint64 kSent = 100 * 1024 * 1024;
    server.setReply({200, {}, true, {}, kSent});
    // The peak does not fall by itself. Without the reset, a higher peak from an earlier test
    // would hide any growth here.
    ASSERT_TRUE(resetPeakMemory());
    const qint64 before = peakMemoryKiB();
    const auto reply = fetch(lookup());
    ASSERT_TRUE(reply && reply->error);
    EXPECT_EQ(reply->error->code, StoreLookup::TooLarge);
    EXPECT_TRUE(reply->data.isEmpty());
    // Some chunks are already on their way when the transfer stops, so the bound leaves room for
    // them but stays far below the 100 MiB on offer.
    EXPECT_LT(server.chunkedBytesSent(), 16 * 1024 * 1024) << "the rest is never asked for";
    // The readings are in KiB, so this allows 32 MiB for the whole process.
    EXPECT_LT(peakMemoryKiB() - before, 32 * 1024);
}

// A redirect is followed within the lookup's origin only: not to another host, another port or
// another scheme, even on this machine.
TEST_F(StoreLookupTransfer, RedirectsStayWithinTheOrigin) {
    const QByteArray found = R"({"results":[]})";
    LocalHttpServer otherHost(QHostAddress(QStringLiteral("127.0.0.2")));
    LocalHttpServer otherPort;
    otherHost.setJsonReply(found);
    otherPort.setJsonReply(found);
    server.setReplyAt("/moved", {200, found});
    const QByteArray sameHostAndPort = server.origin().mid(int(qstrlen("http://"))).toLatin1();
    const struct {
        const char* name;
        QByteArray location;
        bool followed;
    } cases[] = {
        {"another loopback host", otherHost.origin().toLatin1() + "/us/lookup?id=7", false},
        {"another port of this host", otherPort.origin().toLatin1() + "/us/lookup?id=7", false},
        {"https on this host and port", "https://" + sameHostAndPort + "/moved", false},
        {"another path of this origin", server.origin().toLatin1() + "/moved", true},
        {"a path alone", "/moved", true},
    };
    for (const auto& c : cases) {
        server.setReplyAt("/us/lookup?id=7", {302, {}, true, c.location});
        const auto reply = fetch(lookup());
        ASSERT_TRUE(reply) << c.name;
        if (c.followed) {
            EXPECT_FALSE(reply->error) << c.name;
            EXPECT_EQ(reply->statusCode, 200) << c.name;
            EXPECT_EQ(reply->data, found) << c.name;
        } else {
            // A refused redirect ends the lookup as a failed transfer and does not come back as a
            // 302 answer.
            ASSERT_TRUE(reply->error) << c.name;
            EXPECT_EQ(reply->error->code, StoreLookup::TransportFailed) << c.name;
            EXPECT_NE(reply->data, found) << c.name;
        }
    }
    // The error alone would not show whether the other servers had been contacted; their empty
    // request lists do.
    EXPECT_TRUE(otherHost.requests().isEmpty());
    EXPECT_TRUE(otherPort.requests().isEmpty());
    // The two followed cases account for both requests; the https case adds none.
    EXPECT_EQ(server.requests().count("/moved"), 2);
}

// The URL is written by hand because lookupURL refuses this host setting. start() therefore has to
// check the address again itself.
TEST_F(StoreLookupTransfer, PlainHttpToAnotherMachineIsNeverStarted) {
    fetch(QUrl("http://itunes.apple.com/us/lookup?id=7"), false);
    clock->advance(0);
    ASSERT_TRUE(response && response->error);
    EXPECT_EQ(response->error->code, StoreLookup::InvalidAddress);
}

} // namespace
