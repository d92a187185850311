// The "Теория" panel: the formulas behind the theory columns and lines, for a student.
#pragma once

#include <QTextBrowser>

class TheoryPanel : public QTextBrowser {
    Q_OBJECT
public:
    explicit TheoryPanel(QWidget* parent = nullptr);
};
