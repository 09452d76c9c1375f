#pragma once

// The program's entry: starts the application loop with the idle-timer application object and
// the application delegate, and answers the exit code. Shared by the program and the tools
// that drive it.
int ParluneMain(int argc, char** argv);
