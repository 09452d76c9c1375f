#pragma once

#include <QJsonObject>
#include <QList>
#include <QLoggingCategory>
#include <QString>

namespace platform {

// What is wrong with a settings file, and with the settings read from it.
Q_DECLARE_LOGGING_CATEGORY(lcSettings)

// Settings.json among the resources and the file of the same name in the data folder, whose
// entries override the shipped ones. Both are read once, on first use, and kept for every reader
// while the resources and data folders stay where they are. A file that is missing or damaged
// gives nothing; a damaged file, and a missing shipped one, are logged.
class SettingsFiles {
public:
    struct File {
        QString path;
        // The whole file; empty when it is missing or damaged.
        QJsonObject entries;
    };

    // The shipped file, then the data folder's.
    static QList<File> files();
    // Forgets what was read; the next use reads the files again.
    static void reset();
};

} // namespace platform
