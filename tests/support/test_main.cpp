// main() of the window tests: one QApplication for the whole binary, set up as the program
// sets itself up, on the offscreen platform unless the caller chose another, in a home
// folder of the process's own.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <cstdlib>

#include "app/application.h"
#include "support/private_home.h"

int main(int argc, char* argv[]) {
    ::testing::InitGoogleTest(&argc, argv);
    const zellupo::test_support::PrivateHome home;
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QTemporaryDir runtimeDir;
    if (std::getenv("XDG_RUNTIME_DIR") == nullptr) {
        QFile::setPermissions(runtimeDir.path(),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        setenv("XDG_RUNTIME_DIR", runtimeDir.path().toLocal8Bit().constData(), 1);
    }
    QApplication application(argc, argv);
    zellupo::initialiseApplicationObject(application);
    return RUN_ALL_TESTS();
}
