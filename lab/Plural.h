// Russian plural forms of a word after a number: «1 прогон», «2 прогона», «5 прогонов».
#pragma once

#include <QString>

// Russian takes one of three forms after a whole number: the "one" form after 1, 21, 101…
// (but not 11), the "few" form after 2–4, 22–24… (but not 12–14), the "many" form otherwise.
// The caller gives the forms in the case the sentence needs: «из 1 прогона, из 5 прогонов».
class Plural {
public:
    // The form of the word for n.
    static QString form(qint64 n, const QString& one, const QString& few, const QString& many);
    // n followed by its form: «21 точка».
    static QString count(qint64 n, const QString& one, const QString& few, const QString& many);
};
