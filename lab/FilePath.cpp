// A file name as the system knows it: the user's bytes, kept from the command line or a dialog
// to the open call.
#include "FilePath.h"

#include <QFile>

#include <cstring>

#include "PathText.h"

FilePath::FilePath(const QString& name) : bytes_(QFile::encodeName(name).toStdString()) {}

QString FilePath::shown() const {
    return QString::fromStdString(ulvamir::PathText::shown(bytes_));
}

QString FilePath::stem() const {
    const auto slash = bytes_.rfind('/');
    std::string base = slash == std::string::npos ? bytes_ : bytes_.substr(slash + 1);
    const auto dot = base.rfind('.');
    if (dot != std::string::npos && dot > 0)
        base.resize(dot);
    return QString::fromStdString(ulvamir::PathText::shown(base));
}

bool FilePath::endsWith(const char* ending) const {
    const std::size_t size = std::strlen(ending);
    if (bytes_.size() < size)
        return false;
    for (std::size_t i = 0; i < size; ++i) {
        const char a = bytes_[bytes_.size() - size + i], b = ending[i];
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        if (lower(a) != lower(b))
            return false;
    }
    return true;
}
