// The lab tests' main: the application with the lab's Russian catalogue, as the program has it.
#pragma once

#include <QApplication>
#include <QtTest>

#include "Language.h"

// As QTEST_MAIN, with the lab's Russian catalogue (the plural forms of its texts) and Qt's
// Russian texts installed, whatever the system's language.
#define ULVAMIR_LAB_TEST_MAIN(TestObject)                                                          \
    int main(int argc, char* argv[]) {                                                             \
        QApplication application(argc, argv);                                                      \
        if (!Language::install(application, Language::Code::Russian,                               \
                               QStringLiteral("ulvamir-lab")))                                     \
            return 1;                                                                              \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        TestObject test;                                                                           \
        return QTest::qExec(&test, argc, argv);                                                    \
    }
