// Qt's own Russian translations, for the texts of Qt's standard dialogs, buttons and menus.
#pragma once

class QCoreApplication;

// Both windows speak Russian whatever the system's language, so Qt's file dialogs, standard
// buttons and context menus ("Copy", "Select All") are loaded in Russian too. Debian ships
// them in qt6-translations-l10n; without that package Qt's texts stay English and nothing
// else changes. The few texts Qt's catalogue lacks (the file dialog's "Folder") come from a
// catalogue of the program's own, ulvamir-qt_ru.
class QtTranslations {
public:
    // Installs qtbase_ru.qm from Qt's translations folder, and the program's own catalogue of
    // what it lacks, into the application; true when Qt's was found.
    static bool install(QCoreApplication& application);
};
