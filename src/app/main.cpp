#include <QApplication>

#include "app/window_set.h"
#include "platform/application.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    zellupo::initialiseApplicationObject(application);
    zellupo::WindowSet windows(zellupo::processSession(), zellupo::systemStartupOptions());
    return windows.run();
}
