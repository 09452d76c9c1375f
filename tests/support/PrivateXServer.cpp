/*
 * Starts Xvfb as a child process, learns its display number through a pipe and then changes this
 * process's environment so that Qt connects to it. start() has to run before the QApplication is
 * built, because Qt picks its platform plugin from these variables there. The child's process id
 * is what start() leaves to the destructor, which ends and reaps the server; 0 means there is none
 * to end.
 */
#include "support/PrivateXServer.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// Large enough for the tablet window in either orientation.
constexpr char kScreen[] = "1400x1400x24";
constexpr int kStartMilliseconds = 20000;

} // namespace

PrivateXServer::~PrivateXServer() {
    if (pid_ <= 0)
        return;
    kill(pid_, SIGTERM);
    int status = 0;
    // A signal can interrupt the wait before the child is reaped, so only that case waits again.
    while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
}

bool PrivateXServer::start(QString* error) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
        *error = QStringLiteral("pipe: %1").arg(QString::fromLocal8Bit(strerror(errno)));
        return false;
    }
    // Xvfb writes the number of the display it found free to this descriptor once it listens.
    const QByteArray fd = QByteArray::number(pipeEnds[1]);
    const char* arguments[] = {"Xvfb",  "-displayfd", fd.constData(), "-screen",    "0",
                               kScreen, "-nolisten",  "tcp",          "-terminate", nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const int spawned = posix_spawnp(&pid_, "Xvfb", &actions, nullptr,
                                     const_cast<char* const*>(arguments), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's copy of the write end must go, or read() would never see the end of the pipe
    // when Xvfb dies early.
    close(pipeEnds[1]);
    if (spawned != 0) {
        close(pipeEnds[0]);
        pid_ = 0;
        *error = QStringLiteral("Xvfb: %1").arg(QString::fromLocal8Bit(strerror(spawned)));
        return false;
    }
    QByteArray number;
    const QDeadlineTimer deadline(kStartMilliseconds);
    // The number may come in pieces, say "1" and then "02\n"; only the newline shows that it is
    // complete.
    while (!number.endsWith('\n') && !deadline.hasExpired()) {
        pollfd ready{pipeEnds[0], POLLIN, 0};
        if (poll(&ready, 1, int(deadline.remainingTime())) <= 0)
            continue;
        char chunk[16];
        const ssize_t got = read(pipeEnds[0], chunk, sizeof chunk);
        if (got <= 0)
            break;
        number.append(chunk, got);
    }
    close(pipeEnds[0]);
    // After a timeout pid_ stays set, so the destructor still ends the server.
    if (!number.endsWith('\n')) {
        *error = QStringLiteral("Xvfb did not start");
        return false;
    }
    display_ = QStringLiteral(":") + QString::fromLatin1(number.trimmed());
    qputenv("DISPLAY", display_.toLatin1());
    qputenv("QT_QPA_PLATFORM", "xcb");
    qputenv("QT_XCB_GL_INTEGRATION", "none");
    qunsetenv("WAYLAND_DISPLAY");
    // No session bus either: D-Bus would start one for the new display, which outlives the
    // tests, or reach the desktop's.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
    return true;
}
