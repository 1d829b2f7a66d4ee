// Entry point of every test program: a QApplication on Qt's offscreen platform, so that
// widgets can be created and inspected without a screen, and the data layer's operator hooks
// as the program installs them, so tests answer and record its dialogs through the dialogs
// module's seam.

#include "common/ui/InstalaOperador.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    InstalaOperador();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
