#pragma once

#include <QString>
#include <QVariantMap>
#include <QtGlobal>

namespace platform {

// The analytics client. No analytics service is reachable from here, so once configured it
// appends each event as one JSON line ({"event", "parameters", "time"}) to Analytics/events.jsonl
// in the data folder. A file that reaches the size limit is moved to events.1.jsonl (replacing
// the one before) and a new one is begun, so at most two files are kept. A failed write drops
// the event; the first one of a launch is logged, nothing else notices. Main thread only.
class Analytics {
public:
    static constexpr qint64 kDefaultMaximumFileSize = 512 * 1024;

    static Analytics& shared();

    // Takes the data folder of this moment, once per launch; events before the first call are
    // dropped.
    void configure();
    void logEvent(const QString& name, const QVariantMap& parameters = {});

    QString filePath() const { return filePath_; }
    // The size from which the file is moved aside before the next event.
    void setMaximumFileSize(qint64 bytes) { maximumFileSize_ = bytes; }

private:
    // Moves a full file aside; answers whether the next event may be written.
    bool makeRoom();
    void dropped(const QString& name, const QString& why);

    QString filePath_;
    qint64 maximumFileSize_ = kDefaultMaximumFileSize;
    bool dropLogged_ = false;
};

} // namespace platform
