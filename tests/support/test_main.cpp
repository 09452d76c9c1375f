#include "platform/services/StoreLookup.h"
#include "platform/ui/UrlOpener.h"

#include <QApplication>
#include <QDebug>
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
    return RUN_ALL_TESTS();
}
