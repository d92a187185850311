// The windows' file dialogs: open and save, with the list written in the windows' language.
#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// What QFileDialog's static functions do, through Qt's own dialog with a LocaleFileModel, so
// that sizes and dates follow the windows' language as the dialog's words do. Each returns
// an empty text (or list) when the user cancels.
class FileDialog {
public:
    // suggested: a file name (or path) to start from; selectedFilter, when given, starts the
    // dialog at that filter and receives the one chosen.
    static QString saveFileName(QWidget* parent, const QString& caption, const QString& suggested,
                                const QString& filter, QString* selectedFilter = nullptr);
    static QString openFileName(QWidget* parent, const QString& caption, const QString& filter);
    static QStringList openFileNames(QWidget* parent, const QString& caption,
                                     const QString& filter);
};
