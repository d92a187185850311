// The sideways scroll range of a log view follows its widest line, whatever it remembers.
#include <QtTest>

#include <QScrollBar>

#include "LogView.h"

class LogViewWidthTest : public QObject {
    Q_OBJECT

private slots:
    void rangeFollowsTheWidestLine_data();
    void rangeFollowsTheWidestLine();
};

namespace {

constexpr int kMargin = 2; // the view's margin on each side of the text

// A line of n copies of c.
QString repeated(QChar c, int n) {
    return QString(n, c);
}

} // namespace

void LogViewWidthTest::rangeFollowsTheWidestLine_data() {
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<int>("pixelSize"); // a font change after the lines; 0: none

    QStringList fewTexts;
    for (int i = 0; i < 30000; ++i)
        fewTexts << repeated(QChar(u'a' + i % 26), 5 + (i * 7) % 46);
    QTest::newRow("the same few texts many times") << fewTexts << 0;

    // More distinct texts than the view remembers widths of; the widest comes first and is
    // long forgotten by the end.
    QStringList manyTexts{repeated(u'W', 50)};
    for (int i = 0; i < 6000; ++i)
        manyTexts << QString::number(i) + repeated(u'i', i % 40);
    manyTexts << repeated(u'M', 30);
    QTest::newRow("more texts than remembered") << manyTexts << 0;

    QStringList widerLater{repeated(u'i', 50), repeated(u'm', 20)};
    for (int i = 0; i < 5000; ++i)
        widerLater << widerLater[i % 2];
    QTest::newRow("a larger font") << widerLater << 40;
    QTest::newRow("a smaller font") << widerLater << 6;
}

void LogViewWidthTest::rangeFollowsTheWidestLine() {
    QFETCH(QStringList, lines);
    QFETCH(int, pixelSize);
    LogView view;
    view.resize(120, 120);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));

    // Half the lines one at a time, half in one batch, as a refresh brings them.
    const qsizetype half = lines.size() / 2;
    for (qsizetype i = 0; i < half; ++i)
        view.appendLine(lines[i]);
    ulvamir::LineBatch batch;
    for (qsizetype i = half; i < lines.size(); ++i)
        batch.append(lines[i].toStdU16String());
    view.appendLines(batch);
    if (pixelSize > 0) {
        QFont font = view.font();
        font.setPixelSize(pixelSize);
        view.setFont(font);
    }

    // Every line ever appended counts, also those that scrolled out of the kept ones.
    const QFontMetrics metrics(view.font());
    int widest = 0;
    for (const QString& line : lines)
        widest = std::max(widest, metrics.horizontalAdvance(line));
    if (pixelSize > 0) { // a font change measures the kept lines only
        widest = 0;
        for (int i = 0; i < view.lineCount(); ++i)
            widest = std::max(widest, metrics.horizontalAdvance(view.line(i)));
    }
    const int expected = std::max(0, widest + 2 * kMargin - view.viewport()->width());
    QVERIFY(expected > 0);
    QCOMPARE(view.horizontalScrollBar()->maximum(), expected);

    view.clear();
    QCOMPARE(view.horizontalScrollBar()->maximum(), 0);
}

QTEST_MAIN(LogViewWidthTest)
#include "LogViewWidthTest.moc"
