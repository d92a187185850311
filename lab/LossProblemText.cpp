// A refused loss scenario in the window's language, for the lab and the protocols window.
#include "LossProblemText.h"

QString LossProblemText::of(const ulvamir::LossProblem& problem) {
    using Kind = ulvamir::LossProblem::Kind;
    // The item as written is quoted in every message except Unreadable's, which names the file
    // instead.
    const QString item = QString::fromStdString(problem.item);
    QString what;
    switch (problem.kind) {
    case Kind::NotAnItem:
        what = tr("«%1» — не пункт сценария: пишите БЛОК:ПОПЫТКА, например 3:1 (буква A или B "
                  "впереди — направление)")
                   .arg(item);
        break;
    case Kind::BadBlock:
        what = tr("«%1» — блок должен быть целым числом от 0 до %2")
                   .arg(item)
                   .arg(ulvamir::LossProblem::kMaxBlock);
        break;
    case Kind::BadAttempt:
        what = tr("«%1» — попытка должна быть целым числом от 1 до %2")
                   .arg(item)
                   .arg(ulvamir::LossProblem::kMaxAttempt);
        break;
    case Kind::AttemptZero:
        what = tr("«%1» — попытки считаются с 1 (1 — первая отправка)").arg(item);
        break;
    case Kind::BeyondRun:
        // With N blocks the valid range is 0 to N − 1, so N = 5 gives «от 0 до 4»; N = 0 gets its
        // own wording so that the range never reads 0 to −1.
        what =
            problem.N == 0
                ? tr("«%1» — блока нет: прогон не отправляет ни одного блока").arg(item)
                : tr("«%1» — блока нет: в прогоне блоки от 0 до %2").arg(item).arg(problem.N - 1);
        break;
    case Kind::Unreadable:
        // Returns early because the path is already the subject of this message, so it gets
        // neither the line nor the path prefix below.
        return tr("не удаётся прочитать %1").arg(QString::fromStdString(problem.path));
    case Kind::UnusedWay:
        what = tr("«%1» — от B к A передаёт только блокирующий протокол: выберите его или "
                  "уберите пункт")
                   .arg(item);
        break;
    }
    if (problem.line > 0)
        what = tr("строка %1: %2").arg(problem.line).arg(what);
    if (!problem.path.empty())
        what = QStringLiteral("%1, %2").arg(QString::fromStdString(problem.path), what);
    return what;
}
