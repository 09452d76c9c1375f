/*
 * Sends an address down one of three routes: an installed handler, a settings program for the
 * settings address, or the desktop's URL service, with store links rewritten first. Whichever
 * route is taken, a false result posts the failure notification before open returns.
 */
#include "platform/ui/UrlOpener.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Application.h"

#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>

#include <utility>

namespace platform {

namespace {

const QString kStoreScheme = QStringLiteral("itms-apps");

// A function-local static is built on first use, so it does not depend on the order in which other
// files' statics are set up.
UrlOpener::Handler& installedHandler() {
    static UrlOpener::Handler handler;
    return handler;
}

// The network pages of the common desktops' settings programs, most specific first.
bool openNetworkSettings() {
    const struct {
        const char* program;
        QStringList arguments;
    } pages[] = {
        {"gnome-control-center", {"network"}},
        {"systemsettings", {"kcm_networkmanagement"}},
        {"cinnamon-settings", {"network"}},
        {"nm-connection-editor", {}},
    };
    for (const auto& page : pages) {
        const QString path = QStandardPaths::findExecutable(QString::fromLatin1(page.program));
        // A program that is installed but fails to start lets the next one have its turn.
        if (!path.isEmpty() && QProcess::startDetached(path, page.arguments))
            return true;
    }
    return false;
}

} // namespace

bool UrlOpener::open(const QUrl& url) {
    bool opened = false;
    // An installed handler comes first, so it also receives the settings address, and store links
    // reach it unchanged.
    if (const Handler& handler = installedHandler()) {
        opened = handler(url);
    } else if (url.toString() == QLatin1String(kApplicationOpenSettingsURLString)) {
        opened = openNetworkSettings();
    } else {
        const QUrl target = desktopForm(url);
        opened = target.isValid() && QDesktopServices::openUrl(target);
        if (!opened)
            qCWarning(lcParlune) << "the desktop could not open" << target.toString();
    }
    if (!opened)
        NotificationCenter::defaultCenter().post(QString::fromLatin1(kUrlOpenerDidFailNotification),
                                                 nullptr, {{QStringLiteral("url"), url}});
    return opened;
}

UrlOpener::Handler UrlOpener::setHandler(Handler handler) {
    return std::exchange(installedHandler(), std::move(handler));
}

QUrl UrlOpener::desktopForm(const QUrl& url) {
    if (url.scheme() != kStoreScheme)
        return url;
    QUrl web = url;
    // Only the scheme of the copy changes; host, path and query stay.
    web.setScheme(QStringLiteral("https"));
    return web;
}

} // namespace platform
