/*
 * Builds a mailto URL by encoding each part first and then joining the parts with bare separators.
 */
#include "platform/ui/MailComposer.h"

namespace platform {

QUrl MailComposer::mailtoURL(const QStringList& recipients, const QString& subject,
                             const QString& body) {
    QStringList encoded;
    // The "@" is exempt from encoding, while a comma inside a recipient becomes %2C and cannot
    // split it in two.
    for (const QString& recipient : recipients)
        if (!recipient.isEmpty())
            encoded.append(QString::fromLatin1(QUrl::toPercentEncoding(recipient, "@")));
    QStringList fields;
    if (!subject.isEmpty())
        fields.append(QStringLiteral("subject=") +
                      QString::fromLatin1(QUrl::toPercentEncoding(subject)));
    if (!body.isEmpty())
        fields.append(QStringLiteral("body=") + QString::fromLatin1(QUrl::toPercentEncoding(body)));
    QString text = QStringLiteral("mailto:") + encoded.join(QLatin1Char(','));
    if (!fields.isEmpty())
        text += QLatin1Char('?') + fields.join(QLatin1Char('&'));
    // Parsed as already encoded, so a subject "a&b" stays "a%26b".
    return QUrl::fromEncoded(text.toLatin1(), QUrl::StrictMode);
}

} // namespace platform
