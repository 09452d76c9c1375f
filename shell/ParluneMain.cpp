/*
 * Hands the process arguments to the platform's application loop and returns its result.
 */
#include "shell/ParluneMain.h"

#include "calculator/QVTimeApplication.h"
#include "platform/ui/ApplicationMain.h"
#include "shell/AppDelegate.h"

int ParluneMain(int argc, char** argv) {
    return platform::applicationMain<QVTimeApplication, AppDelegate>(argc, argv);
}
