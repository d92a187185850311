// The file dialogs' list with sizes and dates written in the windows' language.
#include "LocaleFileModel.h"

#include <QDateTime>
#include <QFileSystemModel>
#include <QLocale>

namespace {
// The columns of QFileSystemModel.
constexpr int kSizeColumn = 1;
constexpr int kDateColumn = 3;
} // namespace

QVariant LocaleFileModel::data(const QModelIndex& index, int role) const {
    const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
    if (role != Qt::DisplayRole || files == nullptr ||
        (index.column() != kSizeColumn && index.column() != kDateColumn))
        return QIdentityProxyModel::data(index, role);
    const QFileInfo info = files->fileInfo(mapToSource(index));
    if (index.column() == kSizeColumn) {
        // Folders have no size in the list; files keep Qt's units, in the language's words.
        if (info.isDir())
            return QIdentityProxyModel::data(index, role);
        return QLocale().formattedDataSize(info.size());
    }
    return QLocale().toString(info.lastModified(), QLocale::ShortFormat);
}
