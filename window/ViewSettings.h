// How the simulator window is shown: its zoom and its contrast, remembered between sessions.
#pragma once

#include <QString>
#include <optional>

class QSettings;

// Kept in the user's settings of the program (QSettings): the zoom, one of FormZoom's steps,
// and whether the high-contrast marks are on. A value a settings file holds that is not valid
// is ignored (the default stands).
struct ViewSettings {
    int zoom = 100;
    bool highContrast = false;

    static ViewSettings load(const QSettings& settings);
    void save(QSettings& settings) const;

    // The zoom a --zoom value asks for ("150" or "150%"), or nullopt with the reason in error.
    static std::optional<int> parseZoom(const QString& text, QString* error);
};
