// The Russian wording of a refused series option or series file, for the lab window.
#pragma once

#include <QCoreApplication>

#include <QString>

#include <vector>

#include "FilePath.h"
#include "SeriesCsv.h"
#include "SeriesOptions.h"

// The form words the option parser's problems itself, so the window never shows the command
// line's English messages: «k: 4 — вне пределов 5..50».
class ProblemText {
public:
    // The field's name as the form's messages say it: "k", «Прогонов на точку»…
    static QString fieldName(const std::string& option);
    // The whole message, beginning with the field's name.
    static QString russian(const ulvamir::OptionProblem& problem);
    // «Файл a.csv не открыт как серия: строка 3: k «4» вне пределов 5..50».
    static QString russian(const QString& path, const ulvamir::CsvProblem& problem);
    // A failed write in Russian: «Файл out.csv не записан: нет прав на запись». The reason is
    // the writer's ("cannot write PATH: system text"); the system's text is put in Russian for
    // the usual causes, and kept, after a Russian lead, for any other.
    static QString writeError(const QString& reason);
    // Reads the series csv at path into points; returns the refusal, empty on success.
    static QString readCsv(const FilePath& path, std::shared_ptr<ulvamir::PointStore>& points);

    Q_DECLARE_TR_FUNCTIONS(ProblemText)
};
