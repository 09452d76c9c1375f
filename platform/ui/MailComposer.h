#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

namespace platform {

// Mail from the program. A desktop has no composer of its own to show; mail goes to the
// desktop's mail handler as a "mailto:" address that carries recipients, subject and body.
class MailComposer {
public:
    // Whether a composer can be shown here: never on a desktop.
    static bool canSendMail() { return false; }

    // Recipients, subject and body percent-encoded, so that no text can add fields (such as a
    // "cc") or cut the address short; empty fields are left out.
    static QUrl mailtoURL(const QStringList& recipients, const QString& subject,
                          const QString& body);
};

} // namespace platform
