// A named series setup: the form's texts and the plots' choices, saved as JSON.
#include "LabSetup.h"

#include <QFile>
#include <QObject>
#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "AtomicFile.h"
#include "ProblemText.h"
#include "SeriesOptions.h"

using nlohmann::ordered_json;

namespace {

// The tag and version that toJson writes. fromJson refuses any document whose "format" or
// "format_version" differs from these, so a JSON file of another kind or version is never taken as
// a setup.
const char* const kFormat = "ulvamir-lab-setup";
constexpr int kVersion = 1;

// Every refusal in this file goes through this throw. Callers of fromJson and read therefore catch
// one exception type, LabSetupError, with the translated reason in it.
[[noreturn]] void refuse(const QString& reason) {
    throw LabSetupError(reason);
}

// The text of key in object, which must be a string.
std::string text(const ordered_json& object, const char* key, const QString& where) {
    // A missing key and a value that is not a string are refused with different messages. Each
    // message names the key and the place given in where, such as "графике 2" for the second entry
    // of "plots".
    const auto it = object.find(key);
    if (it == object.end())
        refuse(LabSetup::tr("в %1 нет поля «%2»").arg(where, QString::fromLatin1(key)));
    if (!it->is_string())
        refuse(LabSetup::tr("поле «%1» в %2 — не строка").arg(QString::fromLatin1(key), where));
    return it->get<std::string>();
}

} // namespace

// ordered_json keeps insertion order, so the file always lists format, format_version, name,
// series and plots in that order. dump(2) indents by two spaces, and a newline ends the text.
std::string LabSetup::toJson() const {
    ordered_json doc;
    doc["format"] = kFormat;
    doc["format_version"] = kVersion;
    doc["name"] = name.toStdString();
    ordered_json series = ordered_json::object();
    // Every option of the table gets a key in "series". An option absent from texts is written as
    // an empty string rather than left out, so reading the file back still finds every key.
    for (const ulvamir::SeriesOption& option : ulvamir::SeriesOptions::table()) {
        const auto it = texts.find(std::string(option.name));
        series[option.key()] = it == texts.end() ? std::string() : it->second;
    }
    doc["series"] = std::move(series);
    ordered_json list = ordered_json::array();
    for (const PlotChoice& choice : plots)
        list.push_back(
            {{"plot", choice.plotName().toStdString()},
             {"group", choice.group ? ordered_json(PlotChoice::name(*choice.group).toStdString())
                                    : ordered_json(nullptr)},
             {"scale_x", PlotChoice::name(choice.xScale).toStdString()},
             {"scale_y", PlotChoice::name(choice.yScale).toStdString()}});
    doc["plots"] = std::move(list);
    return doc.dump(2) + "\n";
}

// The checks run in order (JSON, format, version, name, series, plots) and stop at the first
// failure. No partly filled setup ever reaches the caller.
LabSetup LabSetup::fromJson(const std::string& bytes) {
    ordered_json doc;
    try {
        doc = ordered_json::parse(bytes);
    } catch (const ordered_json::parse_error& error) {
        refuse(LabSetup::tr("это не JSON (ошибка у байта %1)").arg(error.byte));
    }
    // contains is checked before doc["format"], so the non-const operator[] only reads a key that
    // exists and never adds a null one.
    if (!doc.is_object() || !doc.contains("format") || doc["format"] != kFormat)
        refuse(LabSetup::tr("это не настройка опыта лаборатории (нет \"format\": \"%1\")")
                   .arg(QString::fromLatin1(kFormat)));
    if (!doc.contains("format_version") || doc["format_version"] != kVersion)
        refuse(LabSetup::tr("версия формата не %1").arg(kVersion));

    LabSetup setup;
    setup.name = QString::fromStdString(text(doc, "name", LabSetup::tr("файле")));
    const auto series = doc.find("series");
    if (series == doc.end() || !series->is_object())
        refuse(LabSetup::tr("нет объекта «series»"));
    // An option a setup does not name (one written before the option was kept: the
    // protocols) takes its default.
    const std::map<std::string, std::string> defaults = ulvamir::SeriesOptions::texts();
    // Every option of the table ends up in texts, taken from the file or from the defaults. Keys
    // in "series" that the table does not know are ignored.
    for (const ulvamir::SeriesOption& option : ulvamir::SeriesOptions::table()) {
        const std::string key = option.key(), name(option.name);
        setup.texts[name] = series->contains(key)
                                ? text(*series, key.c_str(), QStringLiteral("«series»"))
                                : defaults.at(name);
    }
    // The parse only validates the texts; its result is thrown away. A SeriesOptionError becomes a
    // refusal whose reason is the option's problem in Russian.
    try {
        ulvamir::SeriesOptions::fromTexts(setup.texts);
    } catch (const ulvamir::SeriesOptionError& error) {
        refuse(LabSetup::tr("серия неверна: %1").arg(ProblemText::russian(error.problem())));
    }

    const auto plots = doc.find("plots");
    if (plots == doc.end() || !plots->is_array())
        refuse(LabSetup::tr("нет списка «plots»"));
    // Plots are numbered from one in messages: the entry at index 0 is reported as "графике 1".
    for (std::size_t i = 0; i < plots->size(); ++i) {
        const ordered_json& plot = (*plots)[i];
        const QString where = LabSetup::tr("графике %1").arg(i + 1);
        if (!plot.is_object())
            refuse(LabSetup::tr("%1 — не объект").arg(where));
        const QString plotName = QString::fromStdString(text(plot, "plot", where));
        auto choice = PlotChoice::fromPlotName(plotName);
        if (!choice)
            refuse(LabSetup::tr("в %1 «%2» — не график вида мера:параметр").arg(where, plotName));
        const auto group = plot.find("group");
        // An absent or null group leaves the group that fromPlotName gave. A group that is not a
        // string gets the same refusal as an unknown parameter name.
        if (group != plot.end() && !group->is_null()) {
            const auto parameter = group->is_string()
                                       ? PlotChoice::parameterNamed(QString::fromStdString(*group))
                                       : std::nullopt;
            if (!parameter)
                refuse(LabSetup::tr("в %1 «group» — не параметр p, h, k или N").arg(where));
            choice->group = parameter;
        }
        // Both scale keys are required, checked scale_x first. Each one writes through a pointer
        // into choice, so a refusal on scale_y can come after xScale has already been set on the
        // discarded choice.
        for (const auto& [key, scale] :
             {std::pair{"scale_x", &choice->xScale}, std::pair{"scale_y", &choice->yScale}}) {
            const auto named =
                PlotChoice::scaleNamed(QString::fromStdString(text(plot, key, where)));
            if (!named)
                refuse(LabSetup::tr("в %1 «%2» — не auto, linear или log")
                           .arg(where, QString::fromLatin1(key)));
            *scale = *named;
        }
        setup.plots.push_back(*choice);
    }
    return setup;
}

LabSetup LabSetup::read(const FilePath& path) {
    // Opened by its bytes: QFile would take the name as text.
    const int fd = ::open(path.bytes().c_str(), O_RDONLY | O_CLOEXEC);
    QFile file;
    if (fd < 0 || !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        // errno is used when ::open failed. EIO stands for a descriptor that QFile could not take
        // over; that descriptor is closed here because QFile never owned it.
        const QString reason = QString::fromLocal8Bit(std::strerror(fd < 0 ? errno : EIO));
        if (fd >= 0)
            ::close(fd);
        refuse(reason);
    }
    // Both sizes are checked before any byte is read. The read of kMaxBytes + 1 bytes is then
    // bounded by the same limit.
    if (file.size() == 0)
        refuse(tr("файл пуст"));
    if (file.size() > kMaxBytes)
        refuse(tr("файл больше %1 байт — это не настройка опыта").arg(kMaxBytes));
    return fromJson(file.read(kMaxBytes + 1).toStdString());
}

void LabSetup::write(const FilePath& path) const {
    ulvamir::AtomicFile::write(path.bytes(), toJson());
}
