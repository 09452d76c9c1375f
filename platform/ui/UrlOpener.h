#pragma once

#include <QUrl>

#include <functional>

namespace platform {

// Posted on the default notification centre when an address could not be handed over, with the
// address under "url" in the user info, so that the program can tell the person.
inline constexpr char kUrlOpenerDidFailNotification[] = "UrlOpenerDidFailNotification";

// Hands addresses to the desktop's URL handler; "app-settings:" opens the desktop's network
// settings where a settings program is installed. Store links ("itms-apps:") have no handler on a
// desktop, so they open in the browser as the same address over https. A test installs its own
// handler to record the addresses instead of opening them.
class UrlOpener {
public:
    using Handler = std::function<bool(const QUrl&)>;

    // Whether the address was handed over (by the test's handler when one is installed); when it
    // was not, kUrlOpenerDidFailNotification is posted first.
    static bool open(const QUrl& url);
    // An empty handler restores the desktop's. Answers the handler it replaces.
    static Handler setHandler(Handler handler);

    // The address the desktop is given for `url`.
    static QUrl desktopForm(const QUrl& url);
};

} // namespace platform
