// The windows' file dialogs: open and save, with the list written in the windows' language.
#include "FileDialog.h"

#include "LocaleFileModel.h"

#include <QFileDialog>

namespace {
// Runs the dialog; the chosen files, or none when cancelled.
QStringList run(QFileDialog& dialog, QString* selectedFilter) {
    // Qt's own dialog: a desktop's native one would not show the proxy's list.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    auto* list = new LocaleFileModel(&dialog);
    dialog.setProxyModel(list);
    if (selectedFilter != nullptr && !selectedFilter->isEmpty())
        dialog.selectNameFilter(*selectedFilter);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    if (selectedFilter != nullptr)
        *selectedFilter = dialog.selectedNameFilter();
    return dialog.selectedFiles();
}
} // namespace

QString FileDialog::saveFileName(QWidget* parent, const QString& caption, const QString& suggested,
                                 const QString& filter, QString* selectedFilter) {
    QFileDialog dialog(parent, caption, suggested, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    return run(dialog, selectedFilter).value(0);
}

QString FileDialog::openFileName(QWidget* parent, const QString& caption, const QString& filter) {
    QFileDialog dialog(parent, caption, QString(), filter);
    dialog.setFileMode(QFileDialog::ExistingFile);
    return run(dialog, nullptr).value(0);
}

QStringList FileDialog::openFileNames(QWidget* parent, const QString& caption,
                                      const QString& filter) {
    QFileDialog dialog(parent, caption, QString(), filter);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    return run(dialog, nullptr);
}
