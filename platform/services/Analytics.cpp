/*
 * Appends events as JSON lines to one file, which is opened and closed again for each event.
 * configure sets filePath_, and until then the empty path makes logEvent return silently. logEvent
 * calls makeRoom before it writes, and a failure of either ends in dropped, which warns once until
 * configure clears the flag.
 */
#include "platform/services/Analytics.h"

#include "platform/foundation/DataFolder.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Scheduler.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

namespace platform {

namespace {

const QString kFolder = QStringLiteral("Analytics");
const QString kFileName = QStringLiteral("events.jsonl");
const QString kPreviousFileName = QStringLiteral("events.1.jsonl");

} // namespace

Analytics& Analytics::shared() {
    static Analytics analytics;
    return analytics;
}

void Analytics::configure() {
    const QString folder = DataFolder::root() + u'/' + kFolder;
    if (!QDir().mkpath(folder))
        qCWarning(lcParlune) << "analytics: cannot make the folder" << folder;
    filePath_ = folder + u'/' + kFileName;
    dropLogged_ = false;
}

void Analytics::logEvent(const QString& name, const QVariantMap& parameters) {
    if (filePath_.isEmpty())
        return;
    if (!makeRoom()) {
        dropped(name, QStringLiteral("the file is full"));
        return;
    }
    const QJsonObject event{
        {QStringLiteral("event"), name},
        {QStringLiteral("parameters"), QJsonObject::fromVariantMap(parameters)},
        {QStringLiteral("time"), Scheduler::shared().now().toUTC().toString(Qt::ISODateWithMs)}};
    // Compact JSON holds no raw line breaks, so each event stays on one line.
    const QByteArray line = QJsonDocument(event).toJson(QJsonDocument::Compact) + '\n';
    QFile file(filePath_);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append) || file.write(line) != line.size())
        dropped(name, file.errorString());
}

void Analytics::dropped(const QString& name, const QString& why) {
    // A file that cannot be written stays so for every event after it.
    if (dropLogged_)
        return;
    dropLogged_ = true;
    qCWarning(lcParlune).noquote() << "analytics: event" << name << "dropped:" << why
                                   << "(later events dropped this launch are not logged)";
}

bool Analytics::makeRoom() {
    const QFileInfo info(filePath_);
    // The size is tested before the write, so the last event may pass the limit: at 524287 bytes,
    // one below the default, a 200-byte line still goes in and the next event moves the file.
    if (!info.isFile() || info.size() < maximumFileSize_)
        return true;
    const QString previous = info.dir().filePath(kPreviousFileName);
    // QFile::rename does not overwrite, so the older file has to go first.
    QFile::remove(previous);
    // A file that can be neither moved nor removed is not written to any more.
    return QFile::rename(filePath_, previous) || QFile::remove(filePath_);
}

} // namespace platform
