// The language the windows speak: Russian or English, from the system's languages or --lang.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

class QCoreApplication;

// Russian is the source language of every text; English comes from the program's catalogue
// (<catalogue>_en.qm, compiled from translations/<catalogue>_en.ts). The choice follows the
// system's UI languages in order (QLocale::system().uiLanguages(), which honours LANGUAGE,
// LC_ALL, LC_MESSAGES and LANG): the first of Russian or English wins, and Russian when
// neither is there, so a C locale gives Russian. --lang ru|en overrides it.
class Language {
public:
    enum class Code { Russian, English };

    // The first of Russian or English among languages ("en-US", "ru_RU", "C"...); Russian
    // when neither is there.
    static Code fromUiLanguages(const QStringList& languages);
    static Code fromSystem();

    // The value of --lang: "ru" or "en"; nullopt for anything else.
    static std::optional<Code> parse(const QString& value);
    // The refusal of a bad --lang value, naming the option and the values it takes.
    static QString refusal(const QString& value);
    // The help line of --lang, the same in every program.
    static const char* const kOptionHelp;
    // The code as --lang writes it: "ru" or "en".
    static QString name(Code code);

    // Makes code the application's language: the program's own catalogue, Qt's Russian texts
    // for its standard dialogs in Russian (English is Qt's own), and the default locale
    // (decimal comma or point) to match. Returns false, with the reason in error, when the
    // English catalogue is missing: the windows then stay Russian.
    static bool install(QCoreApplication& application, Code code, const QString& catalogue,
                        QString* error = nullptr);
    // The compiled catalogue <catalogue>_<ru|en>.qm the programs load, found beside the
    // installed programs or in the build tree; empty when there is none.
    static QString cataloguePath(const QString& catalogue, Code code);
    // The language last installed (Russian before any).
    static Code current();
};
