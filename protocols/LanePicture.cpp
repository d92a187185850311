// The lanes' texts and pictures: titles, counters, states, caption, legend, an export's rows.
#include "LanePicture.h"

#include <QLocale>
#include <algorithm>
#include <memory>

#include "LaneRun.h"
#include "Language.h"
#include "LossScenario.h"
#include "ProtocolRegistry.h"
#include "Theory.h"

using ulvamir::Protocol;

// With no losses, the channel follows the seed's draws. Otherwise the losses are parsed here, and
// a parse that fails throws out of this call.
ulvamir::RunChannel LanePicture::channelOf(const LaneSetup& setup) {
    if (setup.losses.empty())
        return ulvamir::RunChannel::seeded(setup.seed);
    return ulvamir::RunChannel::scripted(ulvamir::LossScenario::parse(setup.losses));
}

QString LanePicture::title(const Protocol& protocol) {
    // The protocol's own name in the window's language.
    const std::string_view name =
        Language::current() == Language::Code::English ? protocol.nameEn : protocol.nameRu;
    // The size is passed explicitly because a string_view need not end in a null.
    return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}

QString LanePicture::number(double value, int decimals) {
    // Uses fixed notation with the default locale's decimal sign: 0.5 at three decimals is 0.500,
    // or 0,500 where the comma is the decimal sign.
    return QLocale().toString(value, 'f', decimals);
}

// A '*' always becomes a middle dot. The '^' itself is dropped, and after the first '^' every
// later '-' and digit is raised. For "5*10^-3", the 5, ·, 1 and 0 stay as they are, then '^' turns
// raising on, and '-' and 3 give ⁻³. Every other byte passes through on its own as a Latin-1
// character.
QString LanePicture::figure(const std::string& text) {
    static const QString superscripts = QStringLiteral("⁰¹²³⁴⁵⁶⁷⁸⁹");
    QString out;
    bool raised = false;
    for (const char c : text) {
        if (c == '^') {
            raised = true;
        } else if (c == '*') {
            out += QChar(0x00B7);
        } else if (raised && c == '-') {
            out += QChar(0x207B);
        } else if (raised && c >= '0' && c <= '9') {
            // c − '0' is 0 to 9, an index into the ten superscript digits.
            out += superscripts.at(c - '0');
        } else {
            out += QLatin1Char(c);
        }
    }
    return out;
}

QString LanePicture::parameters(const LaneSetup& setup) {
    QString text = tr("k = %1, h = %2, N = %3").arg(setup.k).arg(setup.h).arg(setup.N);
    const auto figure = ulvamir::Theory::bitErrorFigure(setup.p);
    // When the correspondence table knows p, its figure follows in brackets, with the exponent
    // raised by figure().
    text += figure ? tr(", p = %1 (%2)").arg(setup.p).arg(LanePicture::figure(*figure))
                   : tr(", p = %1").arg(setup.p);
    // W is shown only when at least one protocol has a non-empty parameters list.
    const bool windowed = std::any_of(setup.protocols.begin(), setup.protocols.end(),
                                      [](const Protocol* p) { return !p->parameters.empty(); });
    if (windowed)
        text += tr(", W = %1").arg(setup.window);
    // The seed is shown only when there are no losses. Losses are written as the parsed scenario's
    // text() gives them, not as they were typed.
    if (setup.losses.empty())
        text += tr(", зерно %1").arg(setup.seed);
    else
        text += tr(", потери %1")
                    .arg(QString::fromStdString(ulvamir::LossScenario::parse(setup.losses).text()));
    return text;
}

QString LanePicture::caption(const LaneSetup& setup) {
    QStringList names;
    for (const Protocol* protocol : setup.protocols)
        names << title(*protocol);
    // The protocol names are joined by commas, then a semicolon separates them from the
    // parameters.
    return tr("%1; %2").arg(names.join(QStringLiteral(", ")), parameters(setup));
}

QString LanePicture::legend() {
    return tr("синий — первая передача, тёмно-синий — повтор, красный с «*» — блок поражён, "
              "серый — отброшен; +n — блок n принят, −n — блок n нужно повторить, Запрос — "
              "переспрос блокирующего протокола");
}

QString LanePicture::repeatsWord(const Protocol& protocol) {
    // A duplex protocol's repetitions are called re-requests.
    return LaneSetup::duplex(protocol) ? tr("переспросов") : tr("повторов");
}

double LanePicture::theoryThroughput(const Protocol& protocol, const LaneSetup& setup) {
    return protocol.theoryAt(setup.k, setup.p, setup.h, setup.N, setup.valuesFor(protocol))
        .throughput;
}

namespace {

// blocks holds at most the listed entries, while count is the whole number; a trailing ellipsis
// marks the rest. For example, 12 listed of 30 ends in " …", while 12 of 12 does not.
QString blockList(const std::vector<std::int64_t>& blocks, std::int64_t count) {
    QStringList items;
    for (const std::int64_t block : blocks)
        items << QString::number(block);
    QString text = items.join(QLatin1Char(' '));
    if (count > static_cast<std::int64_t>(blocks.size()))
        text += QStringLiteral(" …");
    return text;
}

} // namespace

QStringList LanePicture::headLines(const Protocol& protocol, const LaneSetup& setup,
                                   const LaneView& view) {
    QStringList lines;
    const LaneCounters& c = view.counters;
    lines << tr("шаг %1 · доставлено %2 · %3 %4")
                 .arg(c.step)
                 .arg(c.delivered)
                 .arg(repeatsWord(protocol))
                 .arg(c.repeats);
    // Measured throughput sits beside the exact theory, both to three decimals. The ended mark
    // appears only once the lane has delivered its last block.
    lines << tr("η = %1 · теория %2%3")
                 .arg(number(c.throughput()), number(theoryThroughput(protocol, setup)),
                      c.ended ? tr(" · закончен") : QString());
    // Each direction gets two lines: first the transmitter's acknowledged, in-flight and next
    // blocks, then the receiver's expected block, buffer and blocked mark. A count of zero in
    // flight shows a word instead of a list.
    const auto stateLines = [&](const DirectionState& s, const QString& prefix) {
        std::vector<std::int64_t> flying;
        for (const ulvamir::TraceFlight& f : s.inFlight)
            flying.push_back(f.block);
        lines << prefix +
                     tr("подтверждено %1 · в пути: %2 · следующий %3")
                         .arg(s.acknowledged)
                         .arg(s.inFlightCount == 0 ? tr("нет") : blockList(flying, s.inFlightCount))
                         .arg(s.next);
        QString receiver = tr("приёмник ждёт %1").arg(s.expected);
        // The buffer is named only when it holds something.
        if (s.bufferedCount > 0)
            receiver += tr(" · в буфере: %1").arg(blockList(s.buffered, s.bufferedCount));
        if (s.blocked)
            receiver += tr(" · заблокирован");
        lines << prefix + receiver;
    };
    // A duplex lane gets four such lines with direction prefixes; any other lane gets two without
    // a prefix. Both come under the two counter lines.
    if (LaneSetup::duplex(protocol)) {
        stateLines(view.forward, tr("A→B: "));
        stateLines(view.backward, tr("B→A: "));
    } else {
        stateLines(view.forward, QString());
    }
    return lines;
}

ChartPicture LanePicture::of(const LaneSetup& setup, const LaneSnapshot& snapshot, int rows,
                             bool heads) {
    ChartPicture picture;
    picture.first = snapshot.firstShown;
    // The range is inclusive: firstShown 100 with 20 rows ends at 119.
    picture.last = snapshot.firstShown + rows - 1;
    picture.h = setup.h;
    picture.current = snapshot.clock;
    // Lanes and protocols are paired by index, up to the shorter of the two lists.
    for (std::size_t i = 0; i < snapshot.lanes.size() && i < setup.protocols.size(); ++i) {
        const Protocol& protocol = *setup.protocols[i];
        ChartLane lane;
        lane.title = title(protocol);
        lane.duplex = LaneSetup::duplex(protocol);
        lane.leftName = lane.duplex ? tr("A") : tr("Передатчик");
        lane.rightName = lane.duplex ? tr("B") : tr("Приёмник");
        // Without heads, as compute asks, the head lines stay empty.
        if (heads)
            lane.headLines = headLines(protocol, setup, snapshot.lanes[i]);
        lane.rows = snapshot.lanes[i].rows;
        picture.lanes.push_back(std::move(lane));
    }
    return picture;
}

std::optional<ChartPicture> LanePicture::compute(const LaneSetup& setup, std::int64_t first,
                                                 std::int64_t last, const std::atomic<bool>* cancel,
                                                 std::int64_t* runEnd) {
    LaneSnapshot snapshot;
    snapshot.firstShown = first;
    const ulvamir::RunChannel channel = channelOf(setup);
    bool allEnded = true;
    std::int64_t end = 0;
    for (const Protocol* protocol : setup.protocols) {
        // Each protocol runs from step 0 up to last in its own LaneRun, over the same channel. A
        // cancel returns nothing, discarding the lanes already run.
        LaneRun run(*protocol, setup, channel);
        if (!run.moveTo(last, cancel))
            return std::nullopt;
        // A run that ended at `last` exactly still counts as ended.
        allEnded = allEnded && run.ended();
        // end keeps the farthest step any lane stands at. When every lane has ended, that is the
        // slowest lane's last step.
        end = std::max(end, run.at());
        LaneView view;
        view.counters = run.counters();
        view.rows = run.rows(first, last);
        snapshot.lanes.push_back(std::move(view));
    }
    if (runEnd)
        *runEnd = allEnded ? end : 0;
    // Rows are counted inclusively: steps 1 to 50 make 50 rows.
    ChartPicture picture = of(setup, snapshot, static_cast<int>(last - first + 1), false);
    picture.current = 0;
    picture.caption = caption(setup);
    picture.legend = legend();
    return picture;
}
