/*
 * Passes the command line straight to ParluneMain and exits with its result.
 */
#include "shell/ParluneMain.h"

int main(int argc, char** argv) {
    return ParluneMain(argc, argv);
}
