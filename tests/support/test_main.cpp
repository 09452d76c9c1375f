#include "platform/services/StoreLookup.h"
#include "platform/ui/UrlOpener.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDebug>
#include <QNetworkAccessManager>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // No test reaches the real store; lookups go to servers the tests run on this machine.
    platform::StoreLookup::setLoopbackOnly(true);
    // Nor does any open the desktop's browser: a test that expects an address records it.
    platform::UrlOpener::setHandler([](const QUrl& url) {
        qWarning() << "not opened in a test:" << url.toString();
        return false;
    });
    ::testing::InitGoogleTest(&argc, argv);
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
