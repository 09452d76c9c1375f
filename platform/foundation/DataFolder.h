#pragma once

#include <QString>
#include <QStringList>

namespace platform {

// Where Parlune keeps what it stores: `--data-dir DIR`, else $PARLUNE_HOME, else
// $XDG_DATA_HOME/parlune (default ~/.local/share/parlune).
class DataFolder {
public:
    static QString root();
    // An explicit folder (from the command line or a test) wins over the environment.
    static void setRoot(const QString& path);
    static void resetRoot();
    // `--data-dir DIR` (or `--data-dir=DIR`) sets the root; other arguments are left alone.
    static void applyArguments(const QStringList& arguments);

    // The history database lives below Documents/, user defaults below Preferences/.
    static QString documents();
    static QString preferences();
};

} // namespace platform
