// The series form: k, N, the error parameters, h, runs, first seed and threads.
#pragma once

#include <QWidget>
#include <map>
#include <optional>
#include <string>

#include "SeriesOptions.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QSettings;

// Every field is checked as it is edited, by the rules of ulvamir-series; a refused field gets
// a red frame and the problem in Russian under it and as its tooltip.
// options() gives the series only when the whole form is valid.
class SeriesForm : public QWidget {
    Q_OBJECT
public:
    explicit SeriesForm(QWidget* parent = nullptr);

    // The form's series, or none while a field is refused.
    std::optional<ulvamir::SeriesOptions> options() const { return options_; }
    bool isValid() const { return options_.has_value(); }
    // The message shown at a field ("--k", "--N", "--p", "--h", "--runs", "--seed", "--jobs"),
    // or at the form as a whole (""); empty when there is none.
    QString message(const std::string& option) const;

    // The text the form passes for an option, as ulvamir-series would receive it.
    QString optionText(const std::string& option) const;
    // Fills the form from a parsed command line: every field from the options' texts.
    void setFromOptions(const std::map<std::string, std::string>& texts);

    void load(QSettings& settings);
    void save(QSettings& settings) const;

    // Locks the fields while a series runs.
    void setEditable(bool editable);

    QLineEdit* field(const std::string& option) const; // "--p" is the free values field
    QListWidget* offeredList() const { return offered_; }
    QListWidget* protocolList() const { return protocols_; }

signals:
    void validityChanged(bool valid);
    // Enter was pressed in a field while the whole form is valid.
    void submitted();

private:
    struct Field {
        QLineEdit* edit = nullptr;
        QLabel* error = nullptr;
    };
    void addField(const ulvamir::SeriesOption& option, const QString& label, const QString& hint,
                  QWidget* container);
    void revalidate();
    void mark(const std::string& option, const QString& message);
    void setOffered(const QString& text);   // checks the offered values listed in text
    void setProtocols(const QString& text); // checks the protocols whose ids text lists

    std::map<std::string, Field> fields_;
    QListWidget* offered_ = nullptr;
    QListWidget* protocols_ = nullptr; // one checkable row per protocol, its id as data
    QLabel* protocolError_ = nullptr;
    QLabel* formError_ = nullptr;
    std::optional<ulvamir::SeriesOptions> options_;
    std::map<std::string, QString> messages_;
};
