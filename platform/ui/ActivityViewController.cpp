/*
 * Sorts a list of variant items into texts and http(s) addresses, and offers them in an action
 * sheet of things to do with them. Those two lists are worked out afresh on each call and decide
 * both which kinds are offered and what a kind acts on. The buttons are added in loadView(), so
 * excluded kinds and titles have to be set before the view loads. A chosen button runs perform()
 * and passes its answer to finish(), which tells the completion handler.
 */
#include "platform/ui/ActivityViewController.h"

#include "platform/foundation/Pasteboard.h"
#include "platform/ui/Application.h"
#include "platform/ui/MailComposer.h"

#include <QUrl>

namespace platform {

namespace {

QString englishTitle(ActivityType type) {
    switch (type) {
    case ActivityType::Mail:
        return QStringLiteral("Mail");
    case ActivityType::OpenInBrowser:
        return QStringLiteral("Open in Browser");
    case ActivityType::CopyToPasteboard:
        return QStringLiteral("Copy");
    // The kinds a desktop does not offer have no English title; activityTitle() gives an empty
    // string for them until one is set.
    default:
        return {};
    }
}

bool isWebAddress(const QUrl& url) {
    return url.isValid() &&
           (url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http"));
}

} // namespace

ActivityViewController::ActivityViewController(QVariantList activityItems)
    : AlertController(QString(), QString(), Style::ActionSheet),
      activityItems_(std::move(activityItems)) {}

QStringList ActivityViewController::texts() const {
    QStringList result;
    for (const QVariant& item : activityItems_)
        if (item.typeId() == QMetaType::QString && !item.toString().isEmpty())
            result.append(item.toString());
    return result;
}

QList<QUrl> ActivityViewController::webAddresses() const {
    QList<QUrl> result;
    // The stored type decides: an address held as a QString counts as a text, not as a web
    // address.
    for (const QVariant& item : activityItems_)
        if (item.typeId() == QMetaType::QUrl && isWebAddress(item.toUrl()))
            result.append(item.toUrl());
    return result;
}

QList<ActivityType> ActivityViewController::availableActivityTypes() const {
    const bool hasText = !texts().isEmpty();
    const bool hasAddress = !webAddresses().isEmpty();
    QList<ActivityType> offered;
    if (hasText || hasAddress)
        offered << ActivityType::Mail;
    if (hasAddress)
        offered << ActivityType::OpenInBrowser;
    if (hasText || hasAddress)
        offered << ActivityType::CopyToPasteboard;
    // Exclusion comes last and only removes entries, so the order of the rest stays fixed.
    offered.removeIf([this](ActivityType type) { return excluded_.contains(type); });
    return offered;
}

QString ActivityViewController::activityTitle(ActivityType type) const {
    return titles_.value(type, englishTitle(type));
}

bool ActivityViewController::perform(ActivityType type) const {
    // Texts come before addresses. With the texts "A" and "B" and one address, a mail gets the
    // subject "A" and a body of "B" and the address on two lines; a single line becomes the body
    // and leaves the subject empty.
    QStringList lines = texts();
    for (const QUrl& address : webAddresses())
        lines.append(address.toString());
    Application* application = Application::shared();
    switch (type) {
    case ActivityType::Mail: {
        // The first text is the subject when more follow; everything else is the body.
        const QString subject = lines.size() > 1 ? lines.takeFirst() : QString();
        return application &&
               application->openURL(MailComposer::mailtoURL({}, subject, lines.join('\n')));
    }
    case ActivityType::OpenInBrowser:
        return application && !webAddresses().isEmpty() &&
               application->openURL(webAddresses().first());
    case ActivityType::CopyToPasteboard:
        Pasteboard::general().setString(lines.join('\n'));
        return true;
    default:
        return false;
    }
}

void ActivityViewController::finish(std::optional<ActivityType> type, bool completed) const {
    if (completion_)
        completion_(type, completed);
}

void ActivityViewController::loadView() {
    // Each handler captures a bare this, which holds because chooseAction() keeps a shared pointer
    // to the controller until the handler has run.
    for (ActivityType type : availableActivityTypes())
        addAction({activityTitle(type), AlertAction::Style::Default,
                   [this, type](const AlertAction&) { finish(type, perform(type)); }});
    // Cancelling reports no kind at all, which tells it apart from a kind that was chosen and
    // failed.
    addAction({cancelTitle_, AlertAction::Style::Cancel,
               [this](const AlertAction&) { finish(std::nullopt, false); }});
    // The base class makes one button per action present at this moment, so it has to run after
    // the actions are added.
    AlertController::loadView();
}

} // namespace platform
