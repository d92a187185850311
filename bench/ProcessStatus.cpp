// The benchmarks' reading of this process's own status (/proc/self/status).
#include "ProcessStatus.h"

#include <QByteArray>
#include <QFile>

// Returns -1 when the file cannot be opened or the field is absent.
long ProcessStatus::kilobytes(const char* field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    // Matching with the colon stops a field whose name merely begins with the wanted name from
    // being taken.
    const QByteArray wanted = QByteArray(field) + ':';
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(wanted))
            return line.mid(wanted.size()).trimmed().split(' ').front().toLong();
    return -1;
}
