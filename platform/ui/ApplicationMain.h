#pragma once

#include "platform/ui/Application.h"

#include <functional>
#include <memory>

namespace platform {

using ApplicationFactory = std::function<std::unique_ptr<Application>()>;
using ApplicationDelegateFactory = std::function<std::shared_ptr<ApplicationDelegate>()>;

// The start of the program: takes the platform's options (--data-dir DIR, --language TAG,
// --device phone|tablet, --country CC; help, version and mistakes are answered at once, see
// CommandLine), makes the QApplication and gives it the desktop's
// clipboard, the main bundle's display name as its windows' title and its icon (see
// kBundleIconNameKey), makes the application object and its delegate, launches, and runs the
// event loop until the program quits. Answers the exit code.
int applicationMain(int& argc, char** argv, const ApplicationFactory& makeApplication,
                    const ApplicationDelegateFactory& makeDelegate);

// The same with the classes named.
template <typename ApplicationClass, typename DelegateClass>
int applicationMain(int& argc, char** argv) {
    return applicationMain(
        argc, argv, [] { return std::make_unique<ApplicationClass>(); },
        [] { return std::make_shared<DelegateClass>(); });
}

// A program that drives the application in place of a user (calc-drive) sets this before
// the start: once launched, the event loop runs the driver, and the program ends with the
// code the driver passes to QCoreApplication::exit().
void setApplicationDriver(std::function<void(Application&)> driver);

} // namespace platform
