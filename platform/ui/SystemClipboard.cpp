/*
 * Backs the general pasteboard with the desktop's clipboard. QClipboard needs a GUI application,
 * so install() must run after that application is created; text then passes straight through in
 * both directions.
 */
#include "platform/ui/SystemClipboard.h"

#include "platform/foundation/Log.h"

#include <QClipboard>
#include <QGuiApplication>

namespace platform {

void SystemClipboard::install() {
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        qCWarning(lcParlune) << "no GUI application: the pasteboard stays in memory";
        return;
    }
    Pasteboard::general().setBackend(std::make_unique<SystemClipboard>());
}

QString SystemClipboard::text() const {
    return QGuiApplication::clipboard()->text();
}

void SystemClipboard::setText(const QString& text) {
    QGuiApplication::clipboard()->setText(text);
}

} // namespace platform
