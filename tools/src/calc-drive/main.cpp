// Starts the application as the program does, offscreen on a manual clock, presses keys on the
// calculator screen and prints what the screen shows as one JSON object:
//   {"screen": ..., "line": ..., "result": ..., "history": [...], "startupMs": ...,
//    "ads": [{"network": ..., "kind": ...}, ...]}
// Run with --help for the options.

#include "calculator/CalculatorKeys.h"
#include "calculator/OXLOHomeViewController.h"
#include "calculator/sound/QVSounds.h"
#include "calculator/themes/QVSkinUtil.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/DataFolder.h"
#include "platform/foundation/Environment.h"
#include "platform/foundation/Scheduler.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/media/AudioOutputPump.h"
#include "platform/services/SimulatedAdView.h"
#include "platform/ui/ApplicationMain.h"
#include "platform/ui/Label.h"
#include "platform/ui/SyntheticTouch.h"
#include "platform/ui/TableView.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "shell/ParluneMain.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cstdio>
#include <cxxabi.h>
#include <optional>
#include <typeinfo>

namespace {

constexpr double kSecondsAfterKey = 0.1;
constexpr double kSecondsAfterLastKey = 3.0;
constexpr double kMostSecondsForSound = 10.0;
constexpr double kSoundStepSeconds = 0.1;
// The launch screen hands over within 10 s of the clock at the latest.
constexpr double kMostSecondsForStart = 11.0;

const char kUsage[] =
    "usage: calc-drive [options]\n"
    "  --data-dir DIR      data folder (default: a new temporary folder, removed at exit)\n"
    "  --skin N            skin number stored before the start (0-7 colour skins, 8-13 themes)\n"
    "  --sound N           button sound stored before the start (0 silent, 1-2 clicks, 3 piano,\n"
    "                      4 speech)\n"
    "  --language TAG      first preferred language\n"
    "  --device phone|tablet\n"
    "  --network offline|wifi|cellular\n"
    "  --country CC        the locale's country (\"cn\" serves the three ad networks in turn)\n"
    "  --keys \"K K ...\"    keys to press, separated by blanks: 0-9 . + - x ÷ ( ) % = AC BS\n"
    "                      (* and / stand for x and ÷)\n"
    "  --type TEXT         after the keys, each character of TEXT as a press of the keyboard;\n"
    "                      \\n is Enter, \\b Backspace, \\e Escape, \\\\ a backslash\n"
    "  --screenshot FILE   PNG of the window after the keys\n";

// One press of the keyboard: its Qt key code and the text it types.
struct TypedKey {
    int key;
    QString text;
};

struct Options {
    QString dataDir;
    std::optional<qint64> skin;
    std::optional<qint64> sound;
    QString language;
    QString device;
    QString network;
    QString country;
    QStringList keys; // object names of the key buttons
    QList<TypedKey> typed;
    QString screenshot;
};

// The --keys names of the calculator keys, and the object names of their buttons.
const QHash<QString, QString>& keyButtons() {
    static const QHash<QString, QString> buttons = [] {
        using K = CalculatorKeys::Key;
        QHash<QString, QString> map;
        for (int digit = 0; digit <= 9; ++digit)
            map.insert(QString::number(digit), CalculatorKeys::objectName(K(digit)));
        const std::pair<const char*, K> others[] = {
            {".", K::Point},      {"+", K::Plus},    {"-", K::Minus},  {"x", K::Multiply},
            {"*", K::Multiply},   {"÷", K::Divide},  {"/", K::Divide}, {"(", K::LeftPair},
            {")", K::RightPair},  {"%", K::Percent}, {"=", K::Enter},  {"AC", K::AC},
            {"BS", K::Backspace},
        };
        for (const auto& [name, key] : others)
            map.insert(QString::fromUtf8(name), CalculatorKeys::objectName(key));
        return map;
    }();
    return buttons;
}

[[noreturn]] void fail(const QString& message, int code = 2) {
    std::fprintf(stderr, "calc-drive: %s\n", qPrintable(message));
    if (code == 2)
        std::fputs(kUsage, stderr);
    std::exit(code);
}

// The presses that type `text`, with its backslash escapes read.
QList<TypedKey> typedKeys(const QString& text) {
    QList<TypedKey> presses;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar character = text.at(i);
        if (character != u'\\') {
            presses.append({character.toUpper().unicode(), QString(character)});
            continue;
        }
        const QChar escaped = i + 1 < text.size() ? text.at(++i) : QChar();
        if (escaped == u'n')
            presses.append({Qt::Key_Return, QStringLiteral("\r")});
        else if (escaped == u'b')
            presses.append({Qt::Key_Backspace, QStringLiteral("\b")});
        else if (escaped == u'e')
            presses.append({Qt::Key_Escape, QStringLiteral("\x1b")});
        else if (escaped == u'\\')
            presses.append({Qt::Key_Backslash, QStringLiteral("\\")});
        else
            fail(QStringLiteral("unknown escape \"\\%1\" in --type").arg(escaped));
    }
    return presses;
}

qint64 integerOption(const QString& option, const QString& value) {
    bool ok = false;
    const qint64 number = value.toLongLong(&ok);
    if (!ok)
        fail(QStringLiteral("%1 needs a whole number, not \"%2\"").arg(option, value));
    return number;
}

QString oneOf(const QString& option, const QString& value, const QStringList& allowed) {
    if (!allowed.contains(value))
        fail(QStringLiteral("%1 needs one of %2, not \"%3\"")
                 .arg(option, allowed.join(QLatin1Char('|')), value));
    return value;
}

QString countryOption(const QString& option, const QString& value) {
    static const QRegularExpression twoLetters(QStringLiteral("^[A-Za-z]{2}$"));
    if (!twoLetters.match(value).hasMatch())
        fail(QStringLiteral("%1 needs a two-letter country code, not \"%2\"").arg(option, value));
    return value.toUpper();
}

// The machine's language with the given country.
void applyCountry(const QString& country) {
    if (!country.isEmpty())
        platform::Environment::setLocaleIdentifier(platform::Environment::languageCode() + u'_' +
                                                   country);
}

// The simulated ads on screen, each as {"network": ..., "kind": ...}.
QJsonArray adsOnScreen() {
    QJsonArray ads;
    for (const platform::SimulatedAdView::OnScreen& ad : platform::SimulatedAdView::adsOnScreen())
        ads.append(QJsonObject{
            {QStringLiteral("network"), platform::SimulatedAdBehaviour::networkName(ad.network)},
            {QStringLiteral("kind"), platform::SimulatedAdBehaviour::kindName(ad.kind)}});
    return ads;
}

Options parseOptions(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const QString option = QString::fromLocal8Bit(argv[i]);
        if (option == QLatin1String("--help") || option == QLatin1String("-h")) {
            std::fputs(kUsage, stdout);
            std::exit(0);
        }
        if (i + 1 >= argc)
            fail(QStringLiteral("unknown option or missing value: %1").arg(option));
        const QString value = QString::fromLocal8Bit(argv[++i]);
        if (option == QLatin1String("--data-dir")) {
            options.dataDir = value;
        } else if (option == QLatin1String("--skin")) {
            options.skin = integerOption(option, value);
        } else if (option == QLatin1String("--sound")) {
            options.sound = integerOption(option, value);
        } else if (option == QLatin1String("--language")) {
            options.language = value;
        } else if (option == QLatin1String("--device")) {
            options.device = oneOf(option, value, {"phone", "tablet"});
        } else if (option == QLatin1String("--network")) {
            options.network = oneOf(option, value, {"offline", "wifi", "cellular"});
        } else if (option == QLatin1String("--country")) {
            options.country = countryOption(option, value);
        } else if (option == QLatin1String("--keys")) {
            const QStringList keys = value.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            for (const QString& key : keys) {
                if (!keyButtons().contains(key))
                    fail(QStringLiteral("unknown key \"%1\"").arg(key));
                options.keys.append(keyButtons().value(key));
            }
        } else if (option == QLatin1String("--type")) {
            options.typed = typedKeys(value);
        } else if (option == QLatin1String("--screenshot")) {
            options.screenshot = value;
        } else {
            fail(QStringLiteral("unknown option: %1").arg(option));
        }
    }
    return options;
}

QElapsedTimer& sinceMain() {
    static QElapsedTimer timer;
    return timer;
}

std::shared_ptr<OXLOHomeViewController> homeContainer() {
    platform::Window* window = platform::Window::keyWindow();
    return window ? std::dynamic_pointer_cast<OXLOHomeViewController>(window->rootViewController())
                  : nullptr;
}

// Notes the moment the first calculator screen's view is shown in the home container.
class AppearanceWatch : public QObject {
public:
    std::optional<qint64> firstAppearanceMs;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!firstAppearanceMs && event->type() == QEvent::Show && watched->isWidgetType()) {
            const auto home = homeContainer();
            const auto* widget = static_cast<QWidget*>(watched);
            if (home && widget->parentWidget() && widget->parentWidget() == home->viewIfLoaded() &&
                widget->isVisible())
                firstAppearanceMs = sinceMain().elapsed();
        }
        return false;
    }
};

AppearanceWatch& appearanceWatch() {
    static AppearanceWatch watch;
    return watch;
}

void watchAppearances() {
    qApp->installEventFilter(&appearanceWatch());
}
Q_COREAPP_STARTUP_FUNCTION(watchAppearances)

class Driver {
public:
    Driver(const Options& options, std::shared_ptr<platform::ManualClock> clock)
        : options_(options), clock_(std::move(clock)) {}

    int run() {
        std::shared_ptr<platform::ViewController> screen = waitForCalculatorScreen();
        if (!screen)
            fail(QStringLiteral("the calculator screen did not appear"), 1);
        for (const QString& key : options_.keys) {
            press(key);
            advance(kSecondsAfterKey);
        }
        for (const TypedKey& key : options_.typed) {
            type(key);
            advance(kSecondsAfterKey);
        }
        advance(kSecondsAfterLastKey);
        for (double waited = 0;
             platform::AudioOutputPump::shared().isRunning() && waited < kMostSecondsForSound;
             waited += kSoundStepSeconds)
            advance(kSoundStepSeconds);

        screen = homeContainer()->childVC();
        QWidget* view = screen->view();
        if (!options_.screenshot.isEmpty() &&
            !platform::View::renderToPNG(platform::Window::keyWindow(), options_.screenshot))
            fail(QStringLiteral("cannot write the screenshot %1").arg(options_.screenshot), 1);

        const qint64 startupMs = appearanceWatch().firstAppearanceMs.value_or(0);
        const QString line = labelText(view, QStringLiteral("formulaLine"));
        const QString result = labelText(view, QStringLiteral("resultLabel"));
        const QJsonArray history = historyRows(view);
        std::printf("{\"screen\": %s, \"line\": %s, \"result\": %s, \"history\": %s, "
                    "\"startupMs\": %lld, \"ads\": %s}\n",
                    qPrintable(quoted(className(*screen))), qPrintable(quoted(line)),
                    qPrintable(quoted(result)),
                    QJsonDocument(history).toJson(QJsonDocument::Compact).constData(),
                    static_cast<long long>(startupMs),
                    QJsonDocument(adsOnScreen()).toJson(QJsonDocument::Compact).constData());
        std::fflush(stdout);
        return 0;
    }

private:
    void advance(double seconds) {
        clock_->advance(seconds);
        QCoreApplication::processEvents();
    }

    std::shared_ptr<platform::ViewController> waitForCalculatorScreen() {
        for (double waited = 0; waited <= kMostSecondsForStart; waited += kSecondsAfterKey) {
            QCoreApplication::processEvents();
            clock_->advance(0);
            const auto home = homeContainer();
            if (home && home->childVC() &&
                home->childVC()->appearanceState() ==
                    platform::ViewController::AppearanceState::Appeared)
                return home->childVC();
            advance(kSecondsAfterKey);
        }
        return nullptr;
    }

    void press(const QString& name) {
        QWidget* screenView = homeContainer()->childVC()->view();
        auto* button = screenView->findChild<QAbstractButton*>(name);
        if (!button || !button->isVisible())
            fail(QStringLiteral("no key button \"%1\" on the calculator screen").arg(name), 1);
        platform::SyntheticTouch::tap(button);
    }

    // The window delivers a key press to the widget with the keyboard focus.
    static void type(const TypedKey& key) {
        QWidget* target = QApplication::focusWidget();
        if (!target)
            target = platform::Window::keyWindow();
        for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            QKeyEvent event(type, key.key, Qt::NoModifier, key.text);
            QApplication::sendEvent(target, &event);
        }
    }

    static QString labelText(QWidget* view, const QString& name) {
        auto* label = view->findChild<platform::Label*>(name);
        if (!label)
            fail(QStringLiteral("no label \"%1\" on the calculator screen").arg(name), 1);
        return label->text();
    }

    static QJsonArray historyRows(QWidget* view) {
        auto* table = view->findChild<platform::TableView*>(QStringLiteral("historyList"));
        if (!table)
            fail(QStringLiteral("no history list on the calculator screen"), 1);
        QJsonArray rows;
        for (int row = 0; table->numberOfSections() > 0 && row < table->numberOfRowsInSection(0);
             ++row) {
            const platform::IndexPath path{0, row};
            // Only rows in view have cells.
            table->scrollToRowAtIndexPath(path, platform::TableView::ScrollPosition::None, false);
            QStringList texts;
            if (const platform::TableViewCell* cell = table->cellForRowAtIndexPath(path)) {
                const auto labels = cell->findChildren<platform::Label*>();
                for (const platform::Label* label : labels)
                    if (!label->text().isEmpty())
                        texts.append(label->text());
            }
            rows.append(texts.join(QLatin1Char(' ')));
        }
        return rows;
    }

    static QString className(const platform::ViewController& controller) {
        int status = 0;
        char* name = abi::__cxa_demangle(typeid(controller).name(), nullptr, nullptr, &status);
        const QString text = QString::fromLatin1(status == 0 ? name : typeid(controller).name());
        std::free(name);
        return text;
    }

    static QString quoted(const QString& text) {
        const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
        return QString::fromUtf8(array.mid(1, array.size() - 2));
    }

    const Options& options_;
    std::shared_ptr<platform::ManualClock> clock_;
};

} // namespace

int main(int argc, char** argv) {
    sinceMain().start();
    const Options options = parseOptions(argc, argv);

    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!options.network.isEmpty())
        qputenv("PARLUNE_NETWORK", options.network.toLocal8Bit());

    std::optional<QTemporaryDir> temporary;
    QString dataDir = options.dataDir;
    if (dataDir.isEmpty()) {
        temporary.emplace();
        if (!temporary->isValid())
            fail(QStringLiteral("cannot make a temporary data folder"), 1);
        dataDir = temporary->path();
    }

    auto clock = std::make_shared<platform::ManualClock>();
    platform::Scheduler::shared().setClock(clock);

    platform::DataFolder::setRoot(dataDir);
    applyCountry(options.country);
    if (options.skin)
        QVSkinUtil::selectSkinType(*options.skin);
    if (options.sound)
        QVSounds::selectSound(*options.sound);
    // The program opens its settings again once it runs.
    platform::UserDefaults::resetStandard();

    QByteArrayList arguments = {QByteArray(argv[0]), "--data-dir", dataDir.toLocal8Bit()};
    if (!options.language.isEmpty())
        arguments << "--language" << options.language.toLocal8Bit();
    if (!options.device.isEmpty())
        arguments << "--device" << options.device.toLocal8Bit();
    std::vector<char*> programArgv;
    for (QByteArray& argument : arguments)
        programArgv.push_back(argument.data());
    programArgv.push_back(nullptr);

    Driver driver(options, clock);
    platform::setApplicationDriver(
        [&driver](platform::Application&) { QCoreApplication::exit(driver.run()); });
    const int code = ParluneMain(int(arguments.size()), programArgv.data());
    // Everything stored is written before the temporary folder goes.
    platform::UserDefaults::resetStandard();
    return code;
}
