#pragma once

#include <QUrl>

#include <functional>

namespace platform {

// Hands addresses to the desktop's URL handler; "app-settings:" opens the desktop's network
// settings where a settings program is installed. Store links ("itms-apps:") have no handler on a
// desktop, so they open in the browser as the same address over https. A test installs its own
// handler to record the addresses instead of opening them.
class UrlOpener {
public:
    using Handler = std::function<bool(const QUrl&)>;

    // Whether the address was handed over.
    static bool open(const QUrl& url);
    // An empty handler restores the desktop's. Answers the handler it replaces.
    static Handler setHandler(Handler handler);

    // The address the desktop is given for `url`.
    static QUrl desktopForm(const QUrl& url);
};

} // namespace platform
