#include <QCoreApplication>
#include <gtest/gtest.h>

// The tap reads the guard through the Qt event loop.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    QCoreApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
