// The language the windows speak: Russian or English, from the system's languages or --lang.
#include "Language.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QTranslator>

#include "QtTranslations.h"

namespace {

// current() reports this until install() has run.
Language::Code installed = Language::Code::Russian;

// Where the compiled catalogues are: beside the installed programs (<prefix>/bin/../share),
// then, in a build tree, the build's own folder (the package's programs know no build tree).
QStringList catalogueFolders() {
    // Resolved from the executable's folder; cataloguePath() tries this folder before the build
    // folder.
    QStringList folders{QCoreApplication::applicationDirPath() +
                        QStringLiteral("/../share/ulvamir/translations")};
#ifdef ULVAMIR_TRANSLATIONS_BUILD_DIR
    folders.append(QStringLiteral(ULVAMIR_TRANSLATIONS_BUILD_DIR));
#endif
    return folders;
}

// Installs the catalogue of the given language; false when there is none.
bool loadCatalogue(QCoreApplication& application, const QString& catalogue, Language::Code code) {
    const QString path = Language::cataloguePath(catalogue, code);
    if (path.isEmpty())
        return false;
    // The translator is owned by the application, so it lives as long as the application; one that
    // fails to load is deleted at once.
    auto* translator = new QTranslator(&application);
    if (!translator->load(path)) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    return true;
}

} // namespace

const char* const Language::kOptionHelp =
    "the windows' language, ru or en (default: the first of Russian or English among the "
    "system's languages, Russian when neither is there)";

Language::Code Language::fromUiLanguages(const QStringList& languages) {
    for (const QString& language : languages) {
        // Keeps the part before any "-" or "_", in lower case: "en-US" gives "en", "ru_RU" gives
        // "ru", and "C" gives "c", which matches neither.
        const QString code =
            language.section(QLatin1Char('-'), 0, 0).section(QLatin1Char('_'), 0, 0).toLower();
        // The first match in list order wins: ["de-DE", "en-GB", "ru"] gives English.
        if (code == QLatin1String("ru"))
            return Code::Russian;
        if (code == QLatin1String("en"))
            return Code::English;
    }
    return Code::Russian;
}

Language::Code Language::fromSystem() {
    return fromUiLanguages(QLocale::system().uiLanguages());
}

std::optional<Language::Code> Language::parse(const QString& value) {
    if (value == QLatin1String("ru"))
        return Code::Russian;
    if (value == QLatin1String("en"))
        return Code::English;
    return std::nullopt;
}

QString Language::refusal(const QString& value) {
    return QStringLiteral("--lang: '%1' is not a language of the program; use ru or en")
        .arg(value.left(40));
}

QString Language::name(Code code) {
    // Any code other than English is written as "ru".
    return code == Code::English ? QStringLiteral("en") : QStringLiteral("ru");
}

bool Language::install(QCoreApplication& application, Code code, const QString& catalogue,
                       QString* error) {
    bool found = true;
    // A missing English catalogue turns code into Russian, so the Russian branch below still
    // installs Qt's Russian texts and the Russian locale; the return value is then false, and
    // error is written only in that case.
    if (code == Code::English) {
        if (!loadCatalogue(application, catalogue, Code::English)) {
            found = false;
            if (error)
                *error = QStringLiteral("the English texts (%1_en.qm) were not found in %2; the "
                                        "windows stay in Russian")
                             .arg(catalogue, catalogueFolders().join(QStringLiteral(" or ")));
            code = Code::Russian;
        }
    }
    if (code == Code::Russian) {
        // The Russian catalogue, where there is one, holds only the plural forms of the
        // source texts.
        loadCatalogue(application, catalogue, Code::Russian);
        QtTranslations::install(application);
        // The default locale is what a plain QLocale() gives, so it sets the number and date
        // formats used elsewhere, as in LocaleFileModel.
        QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    } else {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }
    // Recorded after any fallback, so current() gives Russian when the English catalogue was
    // missing.
    installed = code;
    return found;
}

QString Language::cataloguePath(const QString& catalogue, Code code) {
    // The file is <catalogue>_en.qm or <catalogue>_ru.qm.
    const QString file = catalogue + QLatin1Char('_') + name(code) + QStringLiteral(".qm");
    for (const QString& folder : catalogueFolders()) {
        const QString path = QDir(folder).filePath(file);
        // The first folder where the file exists wins; whether it loads is left to the caller.
        if (QFileInfo::exists(path))
            return path;
    }
    return {};
}

Language::Code Language::current() {
    return installed;
}
