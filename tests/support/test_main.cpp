#include "platform/services/StoreLookup.h"
#include "platform/ui/UrlOpener.h"
#include "support/PrivateXServer.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDebug>
#include <QNetworkAccessManager>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Tests run offscreen; a test program that has to see what reaches a real window's pixels
    // (PARLUNE_TEST_X_SERVER=1) runs on an X server of its own. Listing the tests needs none.
    PrivateXServer server;
    if (qEnvironmentVariableIntValue("PARLUNE_TEST_X_SERVER") == 1 &&
        !::testing::GTEST_FLAG(list_tests)) {
        QString error;
        if (!server.start(&error)) {
            fprintf(stderr, "no X server for the tests: %s\n", qPrintable(error));
            return 1;
        }
    } else {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    // No test reaches the real store; lookups go to servers the tests run on this machine.
    platform::StoreLookup::setLoopbackOnly(true);
    // Nor does any open the desktop's browser: a test that expects an address records it.
    platform::UrlOpener::setHandler([](const QUrl& url) {
        qWarning() << "not opened in a test:" << url.toString();
        return false;
    });
    const int result = RUN_ALL_TESTS();
    // A network reply a test left aborted or unanswered is ended by Qt's network thread through
    // queued events; a thread that quits with them pending leaves its transfer behind.
    // Where the tests made network requests, turning the loop a moment lets that thread end
    // them before the application goes; Qt offers nothing to wait on instead.
    if (app.findChild<QNetworkAccessManager*>(QString(), Qt::FindDirectChildrenOnly)) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const QDeadlineTimer settled(100);
        while (!settled.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return result;
}
