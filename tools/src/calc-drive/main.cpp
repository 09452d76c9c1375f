// Starts the application as the program does, offscreen on a manual clock, presses keys on the
// calculator screen and prints what the screen shows as one JSON object:
//   {"screen": ..., "line": ..., "result": ..., "history": [...], "startupMs": ...,
//    "ads": [{"network": ..., "kind": ...}, ...]}
// Run with --help for the options.

#include "calculator/OXLOHomeViewController.h"
#include "calculator/sound/QVSounds.h"
#include "calculator/themes/QVSkinUtil.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/DataFolder.h"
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
    "  --screenshot FILE   PNG of the window after the keys\n";

struct Options {
    QString dataDir;
    std::optional<qint64> skin;
    std::optional<qint64> sound;
    QString language;
    QString device;
    QString network;
    QString country;
    QStringList keys; // object names of the key buttons
    QString screenshot;
};

const QHash<QString, QString>& keyButtons() {
    static const QHash<QString, QString> buttons = [] {
        QHash<QString, QString> map;
        for (int digit = 0; digit <= 9; ++digit)
            map.insert(QString::number(digit), QStringLiteral("key_%1").arg(digit));
        map.insert(".", "key_point");
        map.insert("+", "key_plus");
        map.insert("-", "key_minus");
        map.insert("x", "key_multiply");
        map.insert("*", "key_multiply");
        map.insert("÷", "key_divide");
        map.insert("/", "key_divide");
        map.insert("(", "key_open");
        map.insert(")", "key_close");
        map.insert("%", "key_percent");
        map.insert("=", "key_equal");
        map.insert("AC", "key_AC");
        map.insert("BS", "key_BS");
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
    if (!options.country.isEmpty())
        arguments << "--country" << options.country.toLocal8Bit();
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
