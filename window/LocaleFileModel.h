// The file dialogs' list with sizes and dates written in the windows' language.
#pragma once

#include <QIdentityProxyModel>

// Qt's file list writes a file's size and date in the system's locale, so a Russian window
// started under LANG=C shows "3.59 KiB" and "16 Dec". This proxy writes both in the default
// locale instead, which follows the language the windows speak (Language::install).
class LocaleFileModel : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override;
};
