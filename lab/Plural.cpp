// Russian plural forms of a word after a number: «1 прогон», «2 прогона», «5 прогонов».
#include "Plural.h"

QString Plural::form(qint64 n, const QString& one, const QString& few, const QString& many) {
    const qint64 a = n < 0 ? -(n % 100) : n % 100;
    if (a / 10 == 1)
        return many; // 10..19
    switch (a % 10) {
    case 1:
        return one;
    case 2:
    case 3:
    case 4:
        return few;
    default:
        return many;
    }
}

QString Plural::count(qint64 n, const QString& one, const QString& few, const QString& many) {
    return QString::number(n) + QLatin1Char(' ') + form(n, one, few, many);
}
