// The lab tests' main: the application with the lab's Russian catalogue, as the program has it.
#pragma once

#include <QApplication>
#include <QTranslator>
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

// The lab's English catalogue, installed over the Russian texts while this lives (when asked
// for); installed() says whether it was found and taken.
class EnglishLab {
public:
    explicit EnglishLab(bool wanted = true) {
        if (wanted)
            installed_ = translator_.load(Language::cataloguePath(QStringLiteral("ulvamir-lab"),
                                                                  Language::Code::English)) &&
                         QCoreApplication::installTranslator(&translator_);
    }
    ~EnglishLab() { QCoreApplication::removeTranslator(&translator_); }
    EnglishLab(const EnglishLab&) = delete;
    EnglishLab& operator=(const EnglishLab&) = delete;

    bool installed() const { return installed_; }

private:
    QTranslator translator_;
    bool installed_ = false;
};
