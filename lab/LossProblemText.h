// A refused loss scenario in the window's language, for the lab and the protocols window.
#pragma once

#include <QCoreApplication>
#include <QString>

#include "LossScenario.h"

// Both windows that take a scenario word its refusals here, so that they say the same thing:
// where (the file and its line, if any), the item as written and what is wrong with it,
// «a.txt, строка 3: «2:0» — попытки считаются с 1 (1 — первая отправка)». Each window puts
// the field's name in front.
class LossProblemText {
    Q_DECLARE_TR_FUNCTIONS(LossProblemText)

public:
    static QString of(const ulvamir::LossProblem& problem);
};
