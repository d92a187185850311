// Qt's own Russian translations, for the texts of Qt's standard dialogs, buttons and menus.
#pragma once

class QCoreApplication;

// Both windows speak Russian whatever the system's language, so Qt's file dialogs, standard
// buttons and context menus ("Copy", "Select All") are loaded in Russian too. Debian ships
// them in qt6-translations-l10n; without that package Qt's texts stay English and nothing
// else changes.
class QtTranslations {
public:
    // Installs qtbase_ru.qm from Qt's translations folder into the application; true when it
    // was found.
    static bool install(QCoreApplication& application);
};
