#include "platform/ui/ApplicationMain.h"

#include "platform/foundation/DataFolder.h"
#include "platform/foundation/Environment.h"
#include "platform/ui/SystemClipboard.h"

#include <QApplication>
#include <QStringList>
#include <QTimer>

namespace platform {

namespace {

std::function<void(Application&)>& driver() {
    static std::function<void(Application&)> installed;
    return installed;
}

QStringList argumentList(int argc, char** argv) {
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}

} // namespace

void setApplicationDriver(std::function<void(Application&)> run) {
    driver() = std::move(run);
}

int applicationMain(int& argc, char** argv, const ApplicationFactory& makeApplication,
                    const ApplicationDelegateFactory& makeDelegate) {
    const QStringList arguments = argumentList(argc, argv);
    DataFolder::applyArguments(arguments);
    Environment::applyArguments(arguments);

    QApplication qtApplication(argc, argv);
    SystemClipboard::install();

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
