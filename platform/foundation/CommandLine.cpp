/*
 * Settles whether the program should run at all: `answer` gives an exit code, or none to carry on.
 * Qt's one-dash words are filtered out first, QCommandLineParser splits up the rest, and the
 * values of the options are then checked in turn. Nothing is stored or applied here.
 */
#include "platform/foundation/CommandLine.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Environment.h"

#include <QCommandLineParser>
#include <QRegularExpression>

#include <cstdio>

namespace platform {

namespace {

constexpr char kShortVersionKey[] = "CFBundleShortVersionString";

void print(std::FILE* stream, const QString& text) {
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

// Why the value of an option cannot be used, or nothing when it can.
QString valueProblem(const QString& option, const QString& value) {
    // DataFolder::setRoot would make the working directory out of an empty path.
    if (option == u"data-dir" && value.isEmpty())
        return QStringLiteral("--data-dir needs a folder");
    if (option == u"language" && Environment::languageTag(value).isEmpty())
        return QStringLiteral("--language: \"%1\" names no known language").arg(value);
    if (option == u"device" && value != u"phone" && value != u"tablet")
        return QStringLiteral("--device must be phone or tablet, not \"%1\"").arg(value);
    // Only the form is checked, so two ASCII letters of either case pass even when they name no
    // country.
    static const QRegularExpression twoLetters(QStringLiteral("^[A-Za-z]{2}$"));
    if (option == u"country" && !twoLetters.match(value).hasMatch())
        return QStringLiteral("--country needs a two-letter country code, not \"%1\"").arg(value);
    return {};
}

// Qt's own words that stand alone; any other word with one dash takes the word after it, as
// "-platform xcb" does.
bool isQtSwitch(const QString& word) {
    static const QStringList switches{
        QStringLiteral("-reverse"), QStringLiteral("-widgetcount"), QStringLiteral("-testability"),
        QStringLiteral("-sync"),    QStringLiteral("-nograb"),      QStringLiteral("-dograb")};
    return switches.contains(word);
}

// The arguments that are ours to check: all but Qt's words with one dash and their values.
QStringList ownArguments(const QString& program, const QStringList& arguments) {
    // QCommandLineParser skips the first word as the program's name. `arguments` must therefore
    // come without that name, or it would be reported as an unexpected argument.
    QStringList own{program};
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (!argument.startsWith(u'-') || argument.startsWith(QLatin1String("--")) ||
            argument == u"-h") {
            own.append(argument);
            continue;
        }
        // `-platform xcb` drops both words, while `-style=fusion` and `-reverse` drop only
        // themselves. A following word that starts with a dash is not taken as a value, so
        // `-platform --help` still prints the help.
        const bool takesValue = !argument.contains(u'=') && !isQtSwitch(argument);
        if (takesValue && i + 1 < arguments.size() && !arguments[i + 1].startsWith(u'-'))
            ++i;
    }
    return own;
}

} // namespace

QString CommandLine::usage(const QString& program) {
    // The default of --data-dir restates the order in DataFolder::root and the list restates the
    // options that `answer` registers, so they must change together.
    return QStringLiteral(
               "Usage: %1 [options]\n"
               "A talking calculator.\n"
               "\n"
               "Options:\n"
               "  --data-dir DIR         the folder of the history and preferences (default:\n"
               "                         $PARLUNE_HOME, else $XDG_DATA_HOME/parlune)\n"
               "  --language TAG         the first preferred language, for example de or zh-Hans\n"
               "  --device phone|tablet  the device the window stands for (default: phone)\n"
               "  --country CC           the country of the locale, two letters\n"
               "  -h, --help             print this help and exit\n"
               "  --version              print the version and exit\n")
        .arg(program);
}

std::optional<int> CommandLine::answer(const QString& program, const QStringList& arguments) {
    const QStringList own = ownArguments(program, arguments);

    QCommandLineParser parser;
    // Of the words with one dash, ownArguments lets only -h through.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QStringList valued{QStringLiteral("data-dir"), QStringLiteral("language"),
                             QStringLiteral("device"), QStringLiteral("country")};
    for (const QString& name : valued)
        parser.addOption(QCommandLineOption(name, QString(), QStringLiteral("value")));
    parser.addOption(QCommandLineOption(QStringList{QStringLiteral("h"), QStringLiteral("help")}));
    parser.addOption(QCommandLineOption(QStringLiteral("version")));

    // The first problem found is the one reported: a parse error, then a stray word, then a bad
    // value in the order of `valued`.
    QString problem;
    if (!parser.parse(own))
        problem = parser.errorText();
    else if (const QStringList words = parser.positionalArguments(); !words.isEmpty())
        problem = QStringLiteral("Unexpected argument '%1'.").arg(words.first());
    // Every occurrence of an option is checked, so `--device tv --device phone` is refused
    // although the last value is good. The break leaves the inner loop and the non-empty problem
    // ends the outer one.
    for (qsizetype i = 0; problem.isEmpty() && i < valued.size(); ++i)
        for (const QString& value : parser.values(valued[i]))
            if (problem = valueProblem(valued[i], value); !problem.isEmpty())
                break;
    // Mistakes are answered before help and version, so `--help --device tv` answers 2.
    if (!problem.isEmpty()) {
        print(stderr, QStringLiteral("%1: %2\n").arg(program, problem) + usage(program));
        return 2;
    }
    // Help wins when both help and version are given.
    if (parser.isSet(QStringLiteral("help"))) {
        print(stdout, usage(program));
        return 0;
    }
    if (parser.isSet(QStringLiteral("version"))) {
        // The bundle is looked up only here, so help and mistakes do not depend on the resources
        // being found.
        const Bundle bundle = Bundle::main();
        print(stdout, QStringLiteral("%1 %2\n").arg(
                          bundle.displayName(),
                          bundle.infoValue(QString::fromLatin1(kShortVersionKey)).toString()));
        return 0;
    }
    return std::nullopt;
}

} // namespace platform
