// Starts the application as the program does, offscreen on a manual clock that starts at the
// real current time, presses keys on the calculator screen, taps controls by their text, and
// prints what is shown as one JSON object:
//   {"screen": ..., "line": ..., "result": ..., "history": [...], "startupMs": ...,
//    "ads": [{"network": ..., "kind": ..., "variant": ...}, ...], "screens": [...],
//    "texts": [...], "alert": {...} or null}
// and, with --list-accessible, "accessible": [{"role": ..., "name": ..., "state": [...]}, ...].
// Keys and taps reach the window as a mouse's presses and releases do. Run with --help for the
// options.

#include "calculator/CalculatorKeys.h"
#include "calculator/OXLOHomeViewController.h"
#include "calculator/sound/QVSounds.h"
#include "calculator/themes/QVSkinTypesViewController.h"
#include "calculator/themes/QVSkinUtil.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/DataFolder.h"
#include "platform/foundation/LocalizedTexts.h"
#include "platform/foundation/NumberText.h"
#include "platform/foundation/Scheduler.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/media/AudioOutputPump.h"
#include "platform/services/SimulatedAdView.h"
#include "platform/services/StoreLookup.h"
#include "platform/ui/ActivityViewController.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/ApplicationMain.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/SyntheticTouch.h"
#include "platform/ui/TableView.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "shell/KelvorOxloLocalizeUtil.h"
#include "shell/ParluneMain.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMetaEnum>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cxxabi.h>
#include <optional>
#include <typeinfo>

namespace {

// Seconds of the manual clock, not of real time. They pass after each key and also serve as the
// step of the waits for the first screen and for a tap's control.
constexpr double kSecondsAfterKey = 0.1;
constexpr double kSecondsAfterTap = 0.5;
// Exit status of a tap that matches nothing on screen.
constexpr int kNoSuchControl = 3;
// The names --tap gives picture-only buttons in every language: each is the localisation key
// of the name a screen reader reads.
constexpr const char* kPictureButtonNames[] = {"Settings", "Close", "Back",
                                               "History",  "Sound", "Delete"};
// How long a tap waits for its control to appear (a dialog that start-up brings up).
constexpr double kMostSecondsForTapTarget = 2.0;
// Passes once after the last key or tap, even when there was none, so that delayed changes of the
// screen have happened before it is read.
constexpr double kSecondsAfterLastKey = 3.0;
// An upper limit in clock time: at 0.1 s a step, the run goes on after about 100 steps even if the
// sound has not ended.
constexpr double kMostSecondsForSound = 10.0;
constexpr double kSoundStepSeconds = 0.1;
// The launch screen hands over within 10 s of the clock at the latest.
constexpr double kMostSecondsForStart = 11.0;

// Goes to the standard output for --help and to the error output after a mistake in the arguments.
// The text repeats values held by the constants above, such as 0.5 s after a tap, 2 s of waiting
// and exit status 3, so both have to change together.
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
    "  --tap TEXT          after the keys and --type, taps the first visible enabled control, "
    "table row,\n"
    "                      collection cell or alert button whose text or accessible name is\n"
    "                      TEXT, then lets 0.5 s pass; repeatable, done in order. Picture-only\n"
    "                      buttons are named Settings, Close, Back, History, Sound, Delete;\n"
    "                      skin thumbnails Skin 0 to Skin 13; these names hold in every\n"
    "                      language. A control not yet shown is waited for up to 2 s; no\n"
    "                      match then: exit status 3\n"
    "  --wait SECONDS      lets that long pass at the end, before the screenshot and JSON\n"
    "  --screenshot FILE   PNG of the window after the keys\n"
    "  --list-accessible   adds \"accessible\": each shown control of the window as assistive\n"
    "                      tools read it, in their order: {\"role\", \"name\", \"state\"}, the\n"
    "                      state a list of checked, selected, focused, disabled\n"
    "Output: one JSON object with the calculator screen's \"screen\", \"line\", \"result\",\n"
    "\"history\" and \"startupMs\"; \"ads\", the ads on screen (\"network\", \"kind\", and\n"
    "\"variant\" for a Tencent interstitial); \"screens\", the screens shown\n"
    "from the window's root to the top-most; \"texts\", the top-most screen's visible texts in\n"
    "reading order; and \"alert\", the alert on screen ({\"title\", \"message\", \"actions\"})\n"
    "or null.\n";

// One press of the keyboard: its Qt key code and the text it types.
struct TypedKey {
    int key;
    QString text;
};

struct Options {
    QString dataDir;
    // Empty means that the stored choice stays as it is. That has to differ from 0, which is a
    // skin of its own, and for the sound below 0 means silent.
    std::optional<qint64> skin;
    std::optional<qint64> sound;
    QString language;
    QString device;
    QString network;
    QString country;
    QStringList keys; // object names of the key buttons
    QList<TypedKey> typed;
    QStringList taps;
    double waitSeconds = 0;
    QString screenshot;
    bool listAccessible = false;
};

// The --keys names of the calculator keys, and the object names of their buttons.
const QHash<QString, QString>& keyButtons() {
    // Filled on the first call and kept for the rest of the run, so looking up many keys does not
    // build the map again.
    static const QHash<QString, QString> buttons = [] {
        using K = CalculatorKeys::Key;
        QHash<QString, QString> map;
        // The cast relies on the key enumeration giving the digit keys the values 0 to 9.
        for (int digit = 0; digit <= 9; ++digit)
            map.insert(QString::number(digit), CalculatorKeys::objectName(K(digit)));
        const std::pair<const char*, K> others[] = {
            {".", K::Point},      {"+", K::Plus},    {"-", K::Minus},  {"x", K::Multiply},
            {"*", K::Multiply},   {"÷", K::Divide},  {"/", K::Divide}, {"(", K::LeftPair},
            {")", K::RightPair},  {"%", K::Percent}, {"=", K::Enter},  {"AC", K::AC},
            {"BS", K::Backspace},
        };
        // The names are read as UTF-8 because ÷ takes more than one byte there; read as Latin-1 it
        // would never match what was typed after --keys.
        for (const auto& [name, key] : others)
            map.insert(QString::fromUtf8(name), CalculatorKeys::objectName(key));
        return map;
    }();
    return buttons;
}

// Leaves at once through std::exit and is meant for the time before the application runs; from
// then on stop() is used. Status 2 marks a mistake in the arguments and adds the usage, while
// another status, such as 1 for a missing temporary folder, prints the message alone.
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
            // Qt's key codes for letters are those of the capital letters, while the text keeps
            // its case: a gives the code of Key_A with the text "a". Digits and signs are the same
            // in both.
            presses.append({character.toUpper().unicode(), QString(character)});
            continue;
        }
        // Steps over the escaped character as well, so the three characters 2\n give two presses,
        // 2 and Enter. A backslash at the very end yields a null character, which matches no
        // escape and ends in the failure below.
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

// A run that cannot go on once the application is up: the message goes to the error output
// and the program leaves through the application's own exit, so that what is stored is written
// as usual.
struct RunFailure {
    QString message;
    int code;
};

// Throws instead of leaving, so the call unwinds out of the driver to the handler in main, which
// prints the message and asks the application to exit with this code. It must therefore only be
// called from within the driver's run.
[[noreturn]] void stop(const QString& message, int code) {
    throw RunFailure{message, code};
}

// The whole text has to be a decimal number that fits 64 bits: "2.5", "3x" and an empty value are
// refused, a negative number is let through.
qint64 integerOption(const QString& option, const QString& value) {
    bool ok = false;
    const qint64 number = value.toLongLong(&ok);
    if (!ok)
        fail(QStringLiteral("%1 needs a whole number, not \"%2\"").arg(option, value));
    return number;
}

// The result is used as a step of the clock, so negative, infinite and undefined values are
// refused here. Zero is allowed and adds no time.
double secondsOption(const QString& option, const QString& value) {
    const std::optional<double> seconds = platform::NumberText::toDouble(value);
    if (!seconds || !std::isfinite(*seconds) || *seconds < 0)
        fail(QStringLiteral("%1 needs a number of seconds, not \"%2\"").arg(option, value));
    return *seconds;
}

// The comparison minds upper and lower case, so "Phone" is refused where "phone" is allowed. The
// allowed values are joined for the message, as in phone|tablet.
QString oneOf(const QString& option, const QString& value, const QStringList& allowed) {
    if (!allowed.contains(value))
        fail(QStringLiteral("%1 needs one of %2, not \"%3\"")
                 .arg(option, allowed.join(QLatin1Char('|')), value));
    return value;
}

// Checks the form only, not whether such a country exists: "cn" becomes "CN", while "DEU" and "4x"
// are refused.
QString countryOption(const QString& option, const QString& value) {
    static const QRegularExpression twoLetters(QStringLiteral("^[A-Za-z]{2}$"));
    if (!twoLetters.match(value).hasMatch())
        fail(QStringLiteral("%1 needs a two-letter country code, not \"%2\"").arg(option, value));
    return value.toUpper();
}

// The simulated ads on screen, each as {"network": ..., "kind": ...}, with "variant" for an ad
// of two forms.
QJsonArray adsOnScreen() {
    // The array is empty when no ad shows. The variant is left out for ads of one form, so a
    // reader of the output has to treat it as optional.
    QJsonArray ads;
    for (const platform::SimulatedAdView::OnScreen& ad : platform::SimulatedAdView::adsOnScreen()) {
        QJsonObject object{
            {QStringLiteral("network"), platform::SimulatedAdBehaviour::networkName(ad.network)},
            {QStringLiteral("kind"), platform::SimulatedAdBehaviour::kindName(ad.kind)}};
        if (!ad.variant.isEmpty())
            object.insert(QStringLiteral("variant"), ad.variant);
        ads.append(object);
    }
    return ads;
}

// Goes through the arguments once from left to right. Help and the accessible list stand alone and
// are handled first; whatever else comes takes the next argument as its value, even one that
// starts with dashes, so "--skin --keys" fails because "--keys" is no whole number.
Options parseOptions(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const QString option = QString::fromLocal8Bit(argv[i]);
        if (option == QLatin1String("--help") || option == QLatin1String("-h")) {
            std::fputs(kUsage, stdout);
            std::exit(0);
        }
        if (option == QLatin1String("--list-accessible")) {
            options.listAccessible = true;
            continue;
        }
        // The last argument can have no value after it, and at this point it is not yet known
        // whether its name is valid, so the message covers both.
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
                // Keys are checked and turned into button names here, so a misspelt key ends the
                // program with status 2 before the application starts.
                if (!keyButtons().contains(key))
                    fail(QStringLiteral("unknown key \"%1\"").arg(key));
                options.keys.append(keyButtons().value(key));
            }
        } else if (option == QLatin1String("--type")) {
            // A later --type replaces an earlier one, while --keys and --tap add to what is
            // already there.
            options.typed = typedKeys(value);
        } else if (option == QLatin1String("--tap")) {
            options.taps.append(value);
        } else if (option == QLatin1String("--wait")) {
            options.waitSeconds = secondsOption(option, value);
        } else if (option == QLatin1String("--screenshot")) {
            options.screenshot = value;
        } else {
            fail(QStringLiteral("unknown option: %1").arg(option));
        }
    }
    return options;
}

// One timer shared by main, which starts it, and the appearance watch, which reads it. Reading it
// before main has started it would give no usable time.
QElapsedTimer& sinceMain() {
    static QElapsedTimer timer;
    return timer;
}

// Looked up afresh at each use instead of being stored. The result is null while there is no key
// window or while its root is another kind of screen; the driver relies on it without a check once
// the calculator has appeared.
std::shared_ptr<OXLOHomeViewController> homeContainer() {
    platform::Window* window = platform::Window::keyWindow();
    return window ? std::dynamic_pointer_cast<OXLOHomeViewController>(window->rootViewController())
                  : nullptr;
}

// Notes the moment the first calculator screen's view is shown in the home container.
class AppearanceWatch : public QObject {
public:
    // Set once and then left alone, so a screen shown later, for example after a skin change, does
    // not replace the start-up time.
    std::optional<qint64> firstAppearanceMs;

protected:
    // Sees the events of the whole application, so the cheap tests come first and the home
    // container is only looked up for a widget being shown. Returning false lets each event go on
    // to its receiver.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!firstAppearanceMs && event->type() == QEvent::Show && watched->isWidgetType()) {
            const auto home = homeContainer();
            const auto* widget = static_cast<QWidget*>(watched);
            // Only a direct child of the home view counts. The parent is tested for null first,
            // because a top-level widget has none and would otherwise equal a home view that is
            // not loaded yet.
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
// Qt calls the function while the application object is being built. That object comes into being
// inside ParluneMain, so main has nothing to install the filter on beforehand.
Q_COREAPP_STARTUP_FUNCTION(watchAppearances)

class Driver {
public:
    // The options are kept by reference and have to outlive the driver. The clock must be the one
    // given to the scheduler, or moving it would not bring the application forward.
    Driver(const Options& options, std::shared_ptr<platform::ManualClock> clock)
        : options_(options), clock_(std::move(clock)) {}

    // Waits for the calculator, then does the keys, the typed text and the taps in that fixed
    // order, whatever order the options had, lets things settle and prints the result. It returns
    // 0, and a step that cannot be done leaves it through stop().
    int run() {
        // Nothing here keeps a calculator screen: a skin change releases the one shown, as it
        // does in the program, and what still refers to it must cope.
        if (!calculatorScreenAppeared())
            stop(QStringLiteral("the calculator screen did not appear"), 1);
        for (const QString& key : options_.keys) {
            press(key);
            advance(kSecondsAfterKey);
        }
        for (const TypedKey& key : options_.typed) {
            type(key);
            advance(kSecondsAfterKey);
        }
        for (const QString& text : options_.taps) {
            tap(text);
            advance(kSecondsAfterTap);
        }
        advance(kSecondsAfterLastKey);
        // Ends as soon as the sound output stops. The count is clock time, as each step moves the
        // clock and handles events without sleeping.
        for (double waited = 0;
             platform::AudioOutputPump::shared().isRunning() && waited < kMostSecondsForSound;
             waited += kSoundStepSeconds)
            advance(kSoundStepSeconds);
        advance(options_.waitSeconds);

        // Taken only after the last step of the clock, since a tap may have changed the skin and
        // with it the screen. Holding it from here on keeps its view alive while it is read.
        const std::shared_ptr<platform::ViewController> screen = homeContainer()->childVC();
        QWidget* view = screen->view();
        // The picture is taken before the history is read, because reading it scrolls the list and
        // would change what the picture shows.
        if (!options_.screenshot.isEmpty() &&
            !platform::View::renderToPNG(platform::Window::keyWindow(), options_.screenshot))
            stop(QStringLiteral("cannot write the screenshot %1").arg(options_.screenshot), 1);

        // Prints 0 if the watch saw no screen being shown.
        const qint64 startupMs = appearanceWatch().firstAppearanceMs.value_or(0);
        const QString line = labelText(view, QStringLiteral("formulaLine"));
        const QString result = labelText(view, QStringLiteral("resultLabel"));
        const QJsonArray history = historyRows(view);
        // Either empty or a member that brings its own leading comma, so the object printed below
        // is valid JSON with and without the option.
        const QByteArray accessible =
            options_.listAccessible
                ? ", \"accessible\": " +
                      compact(accessibleControls(
                          QAccessible::queryAccessibleInterface(platform::Window::keyWindow())))
                : QByteArray();
        // Each value is JSON text already, so it goes in unquoted here. The labels and the history
        // are read beforehand because a missing one stops the run, which then prints no
        // half-finished object.
        std::printf("{\"screen\": %s, \"line\": %s, \"result\": %s, \"history\": %s, "
                    "\"startupMs\": %lld, \"ads\": %s, \"screens\": %s, \"texts\": %s, "
                    "\"alert\": %s%s}\n",
                    qPrintable(quoted(className(*screen))), qPrintable(quoted(line)),
                    qPrintable(quoted(result)), compact(history).constData(),
                    static_cast<long long>(startupMs), compact(adsOnScreen()).constData(),
                    compact(shownScreens()).constData(), compact(topMostTexts()).constData(),
                    alertOnScreen().constData(), accessible.constData());
        // Writes the object out now, so that it does not depend on how the application ends.
        std::fflush(stdout);
        return 0;
    }

private:
    // The clock moves first and the events follow, so that what the passed time has queued is
    // handled before the next step looks at the screen.
    void advance(double seconds) {
        clock_->advance(seconds);
        QCoreApplication::processEvents();
    }

    bool calculatorScreenAppeared() {
        // Looks every 0.1 s of clock time for up to 11 s. Events and a clock step of 0 come before
        // each look, so a screen that is ready already is found without any time passing.
        for (double waited = 0; waited <= kMostSecondsForStart; waited += kSecondsAfterKey) {
            QCoreApplication::processEvents();
            clock_->advance(0);
            const auto home = homeContainer();
            // A child screen may be set while it is still on its way in. Only one that has fully
            // appeared counts, as its buttons are pressed next.
            if (home && home->childVC() &&
                home->childVC()->appearanceState() ==
                    platform::ViewController::AppearanceState::Appeared)
                return true;
            advance(kSecondsAfterKey);
        }
        return false;
    }

    // The button is searched by its object name on the screen shown at that moment, so the
    // language does not matter and a replaced screen is never used. A missing or hidden button
    // stops the run with status 1 instead of being passed over.
    void press(const QString& name) {
        QWidget* screenView = homeContainer()->childVC()->view();
        auto* button = screenView->findChild<QAbstractButton*>(name);
        if (!button || !button->isVisible())
            stop(QStringLiteral("no key button \"%1\" on the calculator screen").arg(name), 1);
        platform::SyntheticTouch::tap(button);
    }

    // The window delivers a key press to the widget with the keyboard focus.
    static void type(const TypedKey& key) {
        // Without a focused widget the window itself gets the key. The receiver is chosen once, so
        // the release goes where the press went even if the press moves the focus.
        QWidget* target = QApplication::focusWidget();
        if (!target)
            target = platform::Window::keyWindow();
        for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            // The event can live on the stack because sendEvent delivers it before it returns.
            QKeyEvent event(type, key.key, Qt::NoModifier, key.text);
            QApplication::sendEvent(target, &event);
        }
    }

    // Taps ------------------------------------------------------------------------------------

    void tap(const QString& text) {
        // A control that is there already is tapped without delay. Otherwise the search is
        // repeated every 0.1 s of clock time for up to 2 s, and once more after the transition,
        // since the control may have been moved or replaced by then.
        QWidget* target = tapTarget(text);
        if (!target) {
            for (double waited = 0; !target && waited < kMostSecondsForTapTarget;
                 waited += kSecondsAfterKey) {
                advance(kSecondsAfterKey);
                target = tapTarget(text);
            }
            // A control that just came up finishes its presentation before it is touched.
            advance(platform::ViewController::kTransitionDuration);
            target = tapTarget(text);
        }
        // Has an exit status of its own, so a script can tell a missing control from other
        // failures, which end with 1 or 2.
        if (!target)
            stop(QStringLiteral("nothing on screen to tap named \"%1\"").arg(text), kNoSuchControl);
        platform::SyntheticTouch::tap(target);
    }

    // Searches only the top-most screen, so nothing beneath an open alert can be tapped. Of
    // several matches the first in reading order wins, and a disabled one is passed over in favour
    // of an enabled one further down.
    QWidget* tapTarget(const QString& text) {
        for (QWidget* widget : widgetsInReadingOrder(topMostScreen()->view())) {
            if (widget->isEnabled() && isTappable(widget) && namesOf(widget).contains(text))
                return widget;
        }
        return nullptr;
    }

    // A label is no target even if its text fits; the row or cell that holds it is. This keeps a
    // heading with the same words as a button from taking the tap.
    static bool isTappable(const QWidget* widget) {
        return qobject_cast<const QAbstractButton*>(widget) ||
               qobject_cast<const platform::TableViewCell*>(widget) ||
               qobject_cast<const platform::CollectionViewCell*>(widget);
    }

    // The texts a control answers to: its accessible name and its own text (a row's title),
    // and the names the help gives, whatever the language.
    static QStringList namesOf(const QWidget* widget) {
        // Buttons and rows add their one text, while for a collection cell every label inside it
        // counts, so any of its captions finds it.
        QStringList names{widget->accessibleName()};
        if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
            names.append(button->text());
        else if (const auto* row = qobject_cast<const platform::TableViewCell*>(widget))
            names.append(row->textLabel()->text());
        else
            for (const platform::Label* label : widget->findChildren<platform::Label*>())
                names.append(label->text());
        names.append(helpNamesOf(widget));
        // A control without a name or text has only added empty entries; with those gone it
        // answers to nothing.
        names.removeAll(QString());
        return names;
    }

    // A picture-only button read as the localised form of one of the help's names, and a skin
    // thumbnail as "Skin N" by its skin number.
    static QStringList helpNamesOf(const QWidget* widget) {
        QStringList names;
        const QString heard = widget->accessibleName();
        if (heard.isEmpty())
            return names;
        for (const char* name : kPictureButtonNames) {
            const QString key = QString::fromLatin1(name);
            // The name heard may come from the application's own texts or from the platform's, so
            // both forms are tried. The name added is the English key, which is why --tap works
            // the same in each language.
            if (heard == KelvorOxloLocalizeUtil::localizedStringForKey(key) ||
                heard == platform::systemText(name))
                names.append(key);
        }
        if (qobject_cast<const platform::CollectionViewCell*>(widget))
            for (const qint64 skin : QVSkinUtil::allSkinTypes())
                if (heard == QVSkinTypesViewController::accessibleNameForSkinType(skin))
                    names.append(QStringLiteral("Skin %1").arg(skin));
        return names;
    }

    // Screens ---------------------------------------------------------------------------------

    static std::shared_ptr<platform::ViewController> rootScreen() {
        platform::Window* window = platform::Window::keyWindow();
        return window ? window->rootViewController() : nullptr;
    }

    // The last screen presented over the root, or the root.
    static std::shared_ptr<platform::ViewController> topMostScreen() {
        // Follows the presentations to their end: if the root presents a list and the list
        // presents an alert, the alert is returned. The result is null only when there is no root
        // screen.
        std::shared_ptr<platform::ViewController> screen = rootScreen();
        while (screen && screen->presentedViewController())
            screen = screen->presentedViewController();
        return screen;
    }

    // A screen presented from a navigation's top screen is the navigation's presentation as
    // well; each is listed once.
    static void addShownScreens(const std::shared_ptr<platform::ViewController>& screen,
                                std::vector<const platform::ViewController*>& listed,
                                QJsonArray& names) {
        // Also ends the recursion for a screen reached twice. The plain pointers are only
        // compared, never followed.
        if (std::find(listed.begin(), listed.end(), screen.get()) != listed.end())
            return;
        listed.push_back(screen.get());
        names.append(className(*screen));
        if (const auto navigation =
                std::dynamic_pointer_cast<platform::NavigationController>(screen)) {
            // Only the top of a navigation is listed, as the screens below it in the stack are
            // covered.
            if (const auto top = navigation->topViewController())
                addShownScreens(top, listed, names);
        } else {
            // Asks whether the view is loaded before calling view(), so that listing the screens
            // does not touch the view of a child that has never been shown.
            for (const auto& child : screen->childViewControllers())
                if (child->isViewLoaded() && child->view()->isVisible())
                    addShownScreens(child, listed, names);
        }
        // Comes after the children, so the names run from the root towards the top-most screen.
        if (const auto presented = screen->presentedViewController())
            addShownScreens(presented, listed, names);
    }

    static QJsonArray shownScreens() {
        QJsonArray names;
        std::vector<const platform::ViewController*> listed;
        if (const auto root = rootScreen())
            addShownScreens(root, listed, names);
        return names;
    }

    // Visible widgets, top to bottom and then left to right.
    static QList<QWidget*> widgetsInReadingOrder(QWidget* view) {
        // A widget can count as visible while it is scrolled or clipped out of sight; the empty
        // visible region rules that out, so neither texts nor taps reach it.
        QList<QWidget*> shown;
        for (QWidget* widget : view->findChildren<QWidget*>())
            if (widget->isVisible() && !widget->visibleRegion().isEmpty())
                shown.append(widget);
        // Global positions make corners comparable between widgets with different parents. Rows
        // are told apart to the pixel: a corner at x 200, y 10 comes before one at x 5, y 11.
        // Widgets with the same corner keep the order in which they were found.
        std::stable_sort(shown.begin(), shown.end(), [](const QWidget* a, const QWidget* b) {
            const QPoint pa = a->mapToGlobal(QPoint());
            const QPoint pb = b->mapToGlobal(QPoint());
            return pa.y() != pb.y() ? pa.y() < pb.y() : pa.x() < pb.x();
        });
        return shown;
    }

    // Labels, buttons and text fields give their text and other widgets are skipped, as are empty
    // texts. The view passed in is not searched itself, only what lies within it.
    static QJsonArray topMostTexts() {
        QJsonArray texts;
        const auto screen = topMostScreen();
        if (!screen)
            return texts;
        for (const QWidget* widget : widgetsInReadingOrder(screen->view())) {
            QString text;
            if (const auto* label = qobject_cast<const QLabel*>(widget))
                text = label->text();
            else if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
                text = button->text();
            else if (const auto* field = qobject_cast<const QLineEdit*>(widget))
                text = field->text();
            if (!text.isEmpty())
                texts.append(text);
        }
        return texts;
    }

    // An activity sheet can pass for an alert in the first cast, so it is sorted out and reported
    // as none. The word null is returned as plain text because a JSON document holds only an
    // object or an array.
    static QByteArray alertOnScreen() {
        const auto alert = std::dynamic_pointer_cast<platform::AlertController>(topMostScreen());
        if (!alert || std::dynamic_pointer_cast<platform::ActivityViewController>(alert))
            return "null";
        QJsonArray actions;
        for (const platform::AlertAction& action : alert->actions())
            actions.append(action.title);
        return QJsonDocument(QJsonObject{{"title", alert->alertTitle()},
                                         {"message", alert->message()},
                                         {"actions", actions}})
            .toJson(QJsonDocument::Compact);
    }

    static QByteArray compact(const QJsonArray& array) {
        return QJsonDocument(array).toJson(QJsonDocument::Compact);
    }

    // Reading -----------------------------------------------------------------------------------

    static QString labelText(QWidget* view, const QString& name) {
        // A missing label stops the run with status 1. An empty "line" or "result" in the output
        // therefore means that the label is there and shows nothing.
        auto* label = view->findChild<platform::Label*>(name);
        if (!label)
            stop(QStringLiteral("no label \"%1\" on the calculator screen").arg(name), 1);
        return label->text();
    }

    static QJsonArray historyRows(QWidget* view) {
        auto* table = view->findChild<platform::TableView*>(QStringLiteral("historyList"));
        if (!table)
            stop(QStringLiteral("no history list on the calculator screen"), 1);
        QJsonArray rows;
        // The sections are checked first, so a list without any gives an empty array and is never
        // asked for the rows of section 0. The list stays scrolled to where the last row was
        // reached.
        for (int row = 0; table->numberOfSections() > 0 && row < table->numberOfRowsInSection(0);
             ++row) {
            const platform::IndexPath path{0, row};
            // Only rows in view have cells.
            table->scrollToRowAtIndexPath(path, platform::TableView::ScrollPosition::None, false);
            // A row without a cell still adds an empty text, so the positions in the array match
            // the rows of the list.
            const platform::TableViewCell* cell = table->cellForRowAtIndexPath(path);
            rows.append(cell ? rowText(*cell) : QString());
        }
        return rows;
    }

    // A themed row shows its calculation (or note) beside its date and result: only the
    // calculation counts, as on a colour-skin row.
    static QString rowText(const platform::TableViewCell& cell) {
        // The formula comes before the note, and an empty label counts as missing. A row with
        // neither falls through to the texts of all its labels, joined by blanks.
        for (const char* name : {"historyFormulaLabel", "historyNoteLabel"})
            if (const auto* label = cell.findChild<platform::Label*>(QString::fromLatin1(name));
                label && !label->text().isEmpty())
                return label->text();
        QStringList texts;
        for (const platform::Label* label : cell.findChildren<platform::Label*>())
            if (!label->text().isEmpty())
                texts.append(label->text());
        return texts.join(QLatin1Char(' '));
    }

    // The shown controls under `node`, depth first: what a person can press, move or type in.
    static QJsonArray accessibleControls(QAccessibleInterface* node) {
        QJsonArray controls;
        // An invisible node ends the search for its whole branch, so controls inside a hidden
        // panel are not listed.
        if (!node || node->state().invisible)
            return controls;
        constexpr QAccessible::Role kControlRoles[] = {
            QAccessible::Button,       QAccessible::PushButton, QAccessible::CheckBox,
            QAccessible::RadioButton,  QAccessible::ListItem,   QAccessible::Slider,
            QAccessible::EditableText, QAccessible::Link,       QAccessible::MenuItem,
            QAccessible::ComboBox,     QAccessible::SpinBox,    QAccessible::PageTab};
        if (std::find(std::begin(kControlRoles), std::end(kControlRoles), node->role()) !=
            std::end(kControlRoles)) {
            const QAccessible::State state = node->state();
            QJsonArray states;
            // The states are one-bit fields, which a reference cannot bind to, so each is turned
            // into a bool before it goes into its pair.
            const std::pair<bool, const char*> flags[] = {{bool(state.checked), "checked"},
                                                          {bool(state.selected), "selected"},
                                                          {bool(state.focused), "focused"},
                                                          {bool(state.disabled), "disabled"}};
            for (const auto& [set, name] : flags)
                if (set)
                    states.append(QLatin1String(name));
            // A role the enumeration has no name for gives null here, and its number is written
            // instead.
            const char* role = QMetaEnum::fromType<QAccessible::Role>().valueToKey(node->role());
            controls.append(QJsonObject{
                {"role", role ? QString::fromLatin1(role) : QString::number(node->role())},
                {"name", node->text(QAccessible::Name)},
                {"state", states}});
        }
        // Children are visited whether or not the node itself was listed: a plain container only
        // leads on to its controls, and a row that holds a button is followed by that button.
        for (int i = 0; i < node->childCount(); ++i)
            for (const QJsonValue& control : accessibleControls(node->child(i)))
                controls.append(control);
        return controls;
    }

    // Taking the type through the reference gives the real class of the screen, not the base
    // class. The readable name is allocated by the runtime and has to be freed here, after its
    // text has been copied; if reading it fails, the raw type name is used and freeing null does
    // nothing.
    static QString className(const platform::ViewController& controller) {
        int status = 0;
        char* name = abi::__cxa_demangle(typeid(controller).name(), nullptr, nullptr, &status);
        const QString text = QString::fromLatin1(status == 0 ? name : typeid(controller).name());
        std::free(name);
        return text;
    }

    static QString quoted(const QString& text) {
        // A JSON document cannot hold a lone string, so the text goes into an array of one and the
        // two brackets are cut off: 5 becomes ["5"] and then "5". Quotes and line breaks inside
        // the text are escaped on the way.
        const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
        return QString::fromUtf8(array.mid(1, array.size() - 2));
    }

    const Options& options_;
    std::shared_ptr<platform::ManualClock> clock_;
};

} // namespace

int main(int argc, char** argv) {
    // Starts before anything else, so the start-up time includes reading the options and preparing
    // the data folder.
    sinceMain().start();
    const Options options = parseOptions(argc, argv);

    // Has to be set before the application object exists, since Qt chooses its platform then. It
    // replaces a value from the caller's environment, so a drive needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!options.network.isEmpty())
        qputenv("PARLUNE_NETWORK", options.network.toLocal8Bit());

    // Declared out here so that the folder lasts until main returns, after the last settings are
    // written. With --data-dir it stays empty and nothing is removed.
    std::optional<QTemporaryDir> temporary;
    QString dataDir = options.dataDir;
    if (dataDir.isEmpty()) {
        temporary.emplace();
        if (!temporary->isValid())
            fail(QStringLiteral("cannot make a temporary data folder"), 1);
        dataDir = temporary->path();
    }

    // History made over several runs keeps its order.
    auto clock = std::make_shared<platform::ManualClock>(QDateTime::currentDateTimeUtc());
    // Set before the program starts, so that what start-up schedules already follows this clock
    // and not real time.
    platform::Scheduler::shared().setClock(clock);
    // A drive never reaches the real store; a Settings.json in the data folder may point the
    // store hosts at a server on this machine.
    platform::StoreLookup::setLoopbackOnly(true);

    // Has to come before the skin and the sound are chosen, as these are stored in the settings of
    // this folder.
    platform::DataFolder::setRoot(dataDir);
    if (options.skin)
        QVSkinUtil::selectSkinType(*options.skin);
    if (options.sound)
        QVSounds::selectSound(*options.sound);
    // The program opens its settings again once it runs.
    platform::UserDefaults::resetStandard();

    // The data folder is always passed on, so the program opens the same settings that were
    // prepared above. The other options are added only when given, which leaves the program's own
    // defaults in place.
    QByteArrayList arguments = {QByteArray(argv[0]), "--data-dir", dataDir.toLocal8Bit()};
    if (!options.language.isEmpty())
        arguments << "--language" << options.language.toLocal8Bit();
    if (!options.device.isEmpty())
        arguments << "--device" << options.device.toLocal8Bit();
    if (!options.country.isEmpty())
        arguments << "--country" << options.country.toLocal8Bit();
    // The pointers lead into the byte arrays of the list above, so the list must not change from
    // here on and has to last until ParluneMain returns.
    std::vector<char*> programArgv;
    for (QByteArray& argument : arguments)
        programArgv.push_back(argument.data());
    // An argument array ends with a null pointer, which is not part of the count passed to
    // ParluneMain.
    programArgv.push_back(nullptr);

    Driver driver(options, clock);
    // The driver is captured by reference, which holds because it lives in main until ParluneMain
    // has returned. A failure is caught right here, since exceptions must not pass through Qt's
    // event loop.
    platform::setApplicationDriver([&driver](platform::Application&) {
        try {
            QCoreApplication::exit(driver.run());
        } catch (const RunFailure& failure) {
            std::fprintf(stderr, "calc-drive: %s\n", qPrintable(failure.message));
            QCoreApplication::exit(failure.code);
        }
    });
    const int code = ParluneMain(int(arguments.size()), programArgv.data());
    // Everything stored is written before the temporary folder goes.
    platform::UserDefaults::resetStandard();
    return code;
}
