#pragma once

#include <QString>
#include <sys/types.h>

// An X server of the test program's own: Xvfb on the display number it picks itself (so that
// programs running side by side never meet), without OpenGL, ended with the program. It also
// ends on its own when its last client goes, so a test program that crashes leaves none behind.
class PrivateXServer {
public:
    PrivateXServer() = default;
    PrivateXServer(const PrivateXServer&) = delete;
    PrivateXServer& operator=(const PrivateXServer&) = delete;
    ~PrivateXServer();

    // Starts the server and points this process's Qt at it (DISPLAY, the xcb platform, no GL
    // integration, no session bus). False, with the reason in `error`, when it did not come up.
    bool start(QString* error);
    QString display() const { return display_; }

private:
    pid_t pid_ = 0;
    QString display_;
};
