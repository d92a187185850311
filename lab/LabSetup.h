// A named series setup: the form's texts and the plots' choices, saved as JSON.
#pragma once

#include <QCoreApplication>

#include <QString>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "FilePath.h"
#include "PlotChoice.h"

// A file a teacher hands out so that students reproduce a figure: the series (the texts of
// the form's fields, as ulvamir-series takes them) and what each plot shows.
//
//   {"format": "ulvamir-lab-setup", "format_version": 1, "name": "Урок 3",
//    "series": {"protocol": "blocking,go-back-n", "k": "5", "N": "3000", "p": "99,999",
//               "h": "1,3,10", "runs": "10", "seed": "1", "jobs": ""},
//    "plots": [{"plot": "rate:p", "group": "h", "scale_x": "auto", "scale_y": "log"}, ...]}
//
// Reading checks everything, the series by the rules of ulvamir-series, before anything is
// used; a refusal says in Russian what is wrong. A series option the file does not name (one
// written before the option was kept, such as the protocols) takes its default.
struct LabSetup {
    QString name;
    std::map<std::string, std::string> texts; // "--k" → "5,20"; every series option
    std::vector<PlotChoice> plots;

    // A setup file is never larger than this; a larger file is refused unread.
    static constexpr qint64 kMaxBytes = 1 << 20;

    std::string toJson() const;
    // Throws LabSetupError with the reason in Russian.
    static LabSetup fromJson(const std::string& bytes);

    // Reads the setup file at path (opened by its bytes): refuses, with LabSetupError, a file
    // that cannot be read, an empty one and one larger than kMaxBytes, unparsed.
    static LabSetup read(const FilePath& path);
    // Writes the setup to path, whole or not at all; throws std::exception naming the path.
    void write(const FilePath& path) const;

    Q_DECLARE_TR_FUNCTIONS(LabSetup)
};

class LabSetupError : public std::runtime_error {
public:
    explicit LabSetupError(const QString& reason)
        : std::runtime_error(reason.toStdString()), reason_(reason) {}
    const QString& reason() const { return reason_; }

private:
    QString reason_;
};
