// The baseline of the start-up benchmark: a Qt program that shows one empty window on the same
// platform as the terminal, prints "shown" once the window is up, and stays until it is ended.

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <cstdio>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QWidget window;
    window.resize(1024, 700);
    window.show();
    QTimer::singleShot(0, [] {
        std::puts("shown");
        std::fflush(stdout);
    });
    return application.exec();
}
