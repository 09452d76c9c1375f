#pragma once

#include "platform/ui/UrlOpener.h"

#include <QList>
#include <QUrl>

// Records the addresses the program hands to the desktop while it lives, instead of opening
// them; `succeeds` is what the desktop answers.
class OpenedUrls {
public:
    OpenedUrls() {
        previous_ = platform::UrlOpener::setHandler([this](const QUrl& url) {
            urls.append(url);
            return succeeds;
        });
    }
    ~OpenedUrls() { platform::UrlOpener::setHandler(previous_); }
    OpenedUrls(const OpenedUrls&) = delete;
    OpenedUrls& operator=(const OpenedUrls&) = delete;

    QList<QUrl> urls;
    bool succeeds = true;

private:
    platform::UrlOpener::Handler previous_;
};
