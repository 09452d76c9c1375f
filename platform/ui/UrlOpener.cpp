#include "platform/ui/UrlOpener.h"

#include "platform/foundation/Log.h"

#include <QDesktopServices>

#include <utility>

namespace platform {

namespace {

const QString kStoreScheme = QStringLiteral("itms-apps");

UrlOpener::Handler& installedHandler() {
    static UrlOpener::Handler handler;
    return handler;
}

} // namespace

bool UrlOpener::open(const QUrl& url) {
    if (const Handler& handler = installedHandler())
        return handler(url);
    const QUrl target = desktopForm(url);
    const bool opened = target.isValid() && QDesktopServices::openUrl(target);
    if (!opened)
        qCWarning(lcParlune) << "the desktop could not open" << target.toString();
    return opened;
}

UrlOpener::Handler UrlOpener::setHandler(Handler handler) {
    return std::exchange(installedHandler(), std::move(handler));
}

QUrl UrlOpener::desktopForm(const QUrl& url) {
    if (url.scheme() != kStoreScheme)
        return url;
    QUrl web = url;
    web.setScheme(QStringLiteral("https"));
    return web;
}

} // namespace platform
