#pragma once

#include "platform/ui/Image.h"

#include <QColor>
#include <QString>
#include <QUrl>
#include <QVariantList>
#include <functional>
#include <memory>

class QWidget;
namespace platform {
class ViewController;
} // namespace platform

// The feedback mail and the share sheet that recommends the application. Mail goes to the
// desktop's mail handler as a "mailto:" address carrying recipient, subject and body (no
// composer exists here, so no result comes back and no result toast is shown).
class KelvorSendEmailManager {
public:
    static KelvorSendEmailManager& sharedInstance();

    // Kept for the composer's bar; a desktop mail handler has its own look.
    QColor mailComposeVCNavBarTintColor() const { return mailComposeVCNavBarTintColor_; }
    void setMailComposeVCNavBarTintColor(const QColor& color) {
        mailComposeVCNavBarTintColor_ = color;
    }

    // The configured feedback name, else the bundle's display name, else its name.
    static QString feedbackAppName();
    // Name, then the locale's language code in brackets, then the version: "Parlune(en)1.0.0".
    static QString fadebackEmailSubject();
    // Room for the user's message, then one line each for application, language, device and
    // system version.
    static QString feedbackEmailContent();

    static QString shareContentTitle();
    static QString shareContentStr();
    static QUrl shareAppUrl();
    static platform::Image shareAppImage();
    // Title, text, address and image, in that order.
    static QVariantList shareItems();

    // The feedback mail to the configured address.
    void sendParluneAppFeedbackEmail();
    void sendParluneAppFeedbackEmail(const QString& subject);
    void sendFeadbackEmailWithSubject(const QString& subject, const QString& body);
    void sendParluneEmailWithSubject(const QString& subject, const QString& body);
    void shareAppToFriendByEmail();
    // An empty recipient leaves the address without one. Answers whether the desktop took it.
    bool sendEmailTo(const QString& recipient, const QString& subject, const QString& body);

    // The share sheet, from the top-most screen; on a tablet beside `sourceView`. `complete`
    // hears whether the user finished a share.
    void shareAppThroughSystemActivityParluneViewFromSourceView(
        QWidget* sourceView, std::function<void(bool completed)> complete);

    // The window root followed through presented screens and navigation tops.
    static std::shared_ptr<platform::ViewController> topMostController();

private:
    KelvorSendEmailManager() = default;

    QColor mailComposeVCNavBarTintColor_;
};
