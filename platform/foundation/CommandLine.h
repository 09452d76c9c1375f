#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace platform {

// The program's own command-line options: --data-dir DIR, --language TAG, --device
// phone|tablet, --country CC, -h/--help and --version. They are checked before Qt's windowing
// starts, so that help, version and mistakes are answered without a display. Words with one dash
// (-platform, -style, ...) and the value that follows them are Qt's and are left to it; the
// program takes no other words.
class CommandLine {
public:
    // Help and version print to standard output and answer 0; an unknown option, a bad or
    // missing value or a word of no option prints one line naming it, then the usage, to
    // standard error and answers 2; otherwise nothing is printed and the program runs (none).
    static std::optional<int> answer(const QString& program, const QStringList& arguments);

    static QString usage(const QString& program);
};

} // namespace platform
