#include <QApplication>

#include "app/window_set.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    zellupo::initialiseApplication(application);
    zellupo::WindowSet windows(zellupo::processSession());
    return windows.run();
}
