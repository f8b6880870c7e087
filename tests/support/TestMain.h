#pragma once

#include <QApplication>
#include <QTest>

// Runs a QtTest class inside a plain widget application, headless, for the layers below the
// application core.
#define VEMO_QT_TEST_MAIN(TestClass)                                                                         \
    int main(int argc, char** argv) {                                                                        \
        qputenv("QT_QPA_PLATFORM", "offscreen");                                                             \
        QApplication app(argc, argv);                                                                        \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                             \
        TestClass tc;                                                                                        \
        QTEST_SET_MAIN_SOURCE_PATH                                                                           \
        return QTest::qExec(&tc, argc, argv);                                                                \
    }
