// Qt's own Russian translations, for the texts of Qt's standard dialogs, buttons and menus.
#include "QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "Language.h"

bool QtTranslations::install(QCoreApplication& application) {
    // Qt's texts that its Russian catalogue lacks ("Folder" in the file dialog), from a
    // catalogue of our own; installed first, so that Qt's own comes first where both have a
    // text.
    if (const QString path =
            Language::cataloguePath(QStringLiteral("ulvamir-qt"), Language::Code::Russian);
        !path.isEmpty()) {
        auto* more = new QTranslator(&application);
        if (more->load(path))
            QCoreApplication::installTranslator(more);
        else
            delete more;
    }
    auto* translator = new QTranslator(&application);
    if (!translator->load(QLocale(QLocale::Russian, QLocale::Russia), QStringLiteral("qtbase"),
                          QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    return true;
}
