#include "platform/ui/ApplicationMain.h"

#include "platform/foundation/AfterFirstPaint.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/CommandLine.h"
#include "platform/foundation/DataFolder.h"
#include "platform/foundation/Environment.h"
#include "platform/ui/SystemClipboard.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QIcon>
#include <QImageReader>
#include <QPixmap>
#include <QStringList>
#include <QTimer>

namespace platform {

namespace {

std::function<void(Application&)>& driver() {
    static std::function<void(Application&)> installed;
    return installed;
}

// The window title, the icon and the desktop entry of the main bundle's info.
void presentToDesktop() {
    const Bundle bundle = Bundle::main();
    QGuiApplication::setApplicationDisplayName(bundle.displayName());
    const QString iconName = bundle.infoValue(QString::fromLatin1(kBundleIconNameKey)).toString();
    if (iconName.isEmpty())
        return;
    QGuiApplication::setDesktopFileName(iconName);
    // Every size of the icon is decoded for the window manager; the first frame does not wait
    // for that.
    AfterFirstPaint::run([folder = bundle.path() + QStringLiteral("/hicolor"), iconName] {
        QIcon icon;
        const QDir sizes(folder);
        for (const QString& size : sizes.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            // Named, so that no other format's reader is loaded to guess it.
            QImageReader reader(sizes.filePath(size + QStringLiteral("/apps/") + iconName + ".png"),
                                "png");
            reader.setAutoDetectImageFormat(false);
            if (const QImage image = reader.read(); !image.isNull())
                icon.addPixmap(QPixmap::fromImage(image));
        }
        QApplication::setWindowIcon(icon);
    });
}

QStringList argumentList(int argc, char** argv) {
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}

// Watches every object's events until the first paint of any widget, then tells the
// deferred work and steps out of the way.
class FirstPaintWatcher : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            QCoreApplication::instance()->removeEventFilter(this);
            AfterFirstPaint::painted();
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void setApplicationDriver(std::function<void(Application&)> run) {
    driver() = std::move(run);
}

int applicationMain(int& argc, char** argv, const ApplicationFactory& makeApplication,
                    const ApplicationDelegateFactory& makeDelegate) {
    const QStringList arguments = argumentList(argc, argv);
    const QString program = argc > 0 ? QFileInfo(QString::fromLocal8Bit(argv[0])).fileName()
                                     : QStringLiteral("parlune");
    if (const std::optional<int> code = CommandLine::answer(program, arguments))
        return *code;
    DataFolder::applyArguments(arguments);
    Environment::applyArguments(arguments);

    QApplication qtApplication(argc, argv);
    SystemClipboard::install();
    // What the first frame does not need waits for it.
    AfterFirstPaint::hold();
    FirstPaintWatcher firstPaint;
    qtApplication.installEventFilter(&firstPaint);
    presentToDesktop();

    std::unique_ptr<Application> application = makeApplication();
    application->setDelegate(makeDelegate());
    application->launch();
    if (driver())
        QTimer::singleShot(0, &qtApplication, [&application] { driver()(*application); });
    const int code = QApplication::exec();
    // The delegate's window goes before the QApplication.
    application.reset();
    return code;
}

} // namespace platform
