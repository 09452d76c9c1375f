// An empty Qt Widgets window as large as the program's phone window: startup-probe sets the
// program's first frame and keys against what Qt alone costs.
#include "platform/ui/Window.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QWidget window;
    window.resize(platform::Window::kPhoneSize);
    window.show();
    return QApplication::exec();
}
