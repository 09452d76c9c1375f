#include "platform/services/StoreLookup.h"

#include "platform/foundation/ManualClockFixture.h"
#include "platform/services/StoreApp.h"
#include "support/LocalHttpServer.h"
#include "support/QtPrinters.h"

#include <QTcpServer>

namespace {

using platform::StoreApp;
using platform::StoreLookup;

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
        EXPECT_EQ(url.isValid(), *c.url != 0) << c.host;
    }
    EXPECT_EQ(StoreLookup::storePage("itunes.apple.com", 42).toString(),
              "itms-apps://itunes.apple.com/app/id42");
    EXPECT_EQ(StoreLookup::storePage("http://127.0.0.1:8080", 42).toString(),
              "itms-apps://127.0.0.1:8080/app/id42");
}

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

TEST(StoreLookupAddress, CountryComesFromTheRegionWithTheStoresExceptions) {
    const struct {
        const char* code;
        const char* country;
    } cases[] = {
        {"DE", "DE"}, {"cn", "cn"},  {"150", "eu"}, {"", "us"},   {"GI", "GB"},
        {"D1", "us"}, {"ABC", "us"}, {"419", "us"}, {"É1", "us"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StoreLookup::storeCountry(QString::fromUtf8(c.code)), c.country) << c.code;
}

TEST(StoreAppReading, ReadsTheLastResultAndRefusesWrongTypes) {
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
        {R"({"results":[{"bundleId":"b","trackId":"5"}]})", false, true},
        {R"({"results":[{"bundleId":"b","trackId":5.5}]})", false, true},
        {R"({"results":[{"bundleId":"b","trackId":-5}]})", false, true},
        {R"({"results":[{"bundleId":"b","version":2}]})", false, true},
        {R"({"results":[{"bundleId":7}]})", false, true},
        {R"({"results":[{"bundleId":"b","currentVersionReleaseDate":"soon"}]})", false, true},
        {R"({"results":{"bundleId":"b"}})", false, true},
        {R"({"results":["b"]})", false, true},
        {R"([1,2])", false, true},
        {"<html>busy</html>", false, true},
        {"", false, true},
    };
    for (const auto& c : cases) {
        const platform::StoreAppReading reading = StoreApp::fromReply(c.body);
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
    EXPECT_EQ(app.trackId, 6450000001u);
    EXPECT_EQ(app.primaryGenreId, 6007u);
    EXPECT_EQ(app.version, "2.0");
    EXPECT_EQ(app.trackName, "Parlune");
    EXPECT_EQ(app.minimumOsVersion, "11.0");
    EXPECT_EQ(app.currentVersionReleaseDate, QDateTime(QDate(2024, 3, 1), QTime(8, 0), Qt::UTC));
}

// Lookups against a server on this machine, on a manual clock.
class StoreLookupTransfer : public ManualClockTest {
protected:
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
    EXPECT_EQ(server.requests(), QStringList(4, "/us/lookup?id=7"));
}

TEST_F(StoreLookupTransfer, UnansweredLookupTimesOutOnTheSchedulersClock) {
    server.setReply({200, {}, false});
    fetch(lookup(), false);
    ASSERT_TRUE(
        LocalHttpServer::waitFor([this] { return !server.requests().isEmpty(); }, clock.get()));
    clock->advance(StoreLookup::kTimeoutSeconds - 0.1);
    EXPECT_FALSE(response);
    clock->advance(0.1);
    ASSERT_TRUE(response);
    ASSERT_TRUE(response->error);
    EXPECT_EQ(response->error->code, StoreLookup::TimedOut);
    EXPECT_EQ(response->statusCode, 0);
}

TEST_F(StoreLookupTransfer, OversizedBodyRefusedClosedPortAndOtherMachinesFail) {
    server.setJsonReply(QByteArray(StoreLookup::kMaximumReplyBytes + 1, ' '));
    auto reply = fetch(lookup());
    ASSERT_TRUE(reply && reply->error);
    EXPECT_EQ(reply->error->code, StoreLookup::TooLarge);
    EXPECT_TRUE(reply->data.isEmpty());

    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
    const QString origin = QStringLiteral("127.0.0.1:%1").arg(closed.serverPort());
    closed.close();
    reply = fetch(StoreLookup::lookupURL(origin, "us", 7, {}));
    ASSERT_TRUE(reply && reply->error);
    EXPECT_EQ(reply->error->code, StoreLookup::TransportFailed);

    reply = fetch(StoreLookup::lookupURL("itunes.apple.com", "us", 7, {}), false);
    EXPECT_FALSE(reply) << "never inside the call";
    clock->advance(0);
    ASSERT_TRUE(response && response->error);
    EXPECT_EQ(response->error->code, StoreLookup::NotAllowed);

    fetch(QUrl(), false);
    clock->advance(0);
    ASSERT_TRUE(response && response->error);
    EXPECT_EQ(response->error->code, StoreLookup::InvalidAddress);
}

} // namespace
