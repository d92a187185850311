// The lab's images in docs/images/ (docs/images/en/ for the English guide) show the states the
// guide's commands make: each image keeps the command it was made with
// (tools/screenshot-lab.sh), and the guide of its language shows that command.
#include <QtTest>

#include <QImage>

namespace {

// The shell lines of a guide (a file of docs/), a line continued by "\" joined to the next,
// spaces made single.
QStringList guideCommands(const QString& guide) {
    QFile file(QStringLiteral(ULVAMIR_SOURCE_DIR "/docs/") + guide);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList commands;
    QString pending;
    bool inCode = false;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("```"))) {
            inCode = !inCode;
            continue;
        }
        if (!inCode)
            continue;
        QString text = line.trimmed();
        if (text.startsWith(QLatin1String("$ ")))
            text.remove(0, 2);
        pending += (pending.isEmpty() ? QString() : QStringLiteral(" ")) + text;
        if (pending.endsWith(QLatin1Char('\\'))) {
            pending.chop(1);
            pending = pending.trimmed();
            continue;
        }
        commands << pending.simplified();
        pending.clear();
    }
    return commands;
}

} // namespace

class LabDocsImagesTest : public QObject {
    Q_OBJECT

private slots:
    void imagesShowTheGuidesCommands_data();
    void imagesShowTheGuidesCommands();
};

void LabDocsImagesTest::imagesShowTheGuidesCommands_data() {
    QTest::addColumn<QString>("guide");
    QTest::addColumn<QString>("image");
    // A window's picture: the guide's command may go on (with an export to a file, --quit).
    QTest::addColumn<bool>("window");
    const struct {
        const char* language;
        const char* guide;
        const char* images;
    } guides[] = {
        {"ru", "guide-ru.md", "images/"},
        {"en", "guide-en.md", "images/en/"},
    };
    const struct {
        const char* what;
        const char* image;
        bool window;
    } images[] = {
        {"the series in the window", "lab.png", true},
        {"two series compared", "lab-compare.png", true},
        {"the four protocols' figure", "protocols.png", false},
    };
    for (const auto& guide : guides)
        for (const auto& image : images)
            QTest::addRow("%s: %s", guide.language, image.what)
                << QString::fromLatin1(guide.guide)
                << QString::fromLatin1(guide.images) + QString::fromLatin1(image.image)
                << image.window;
}

void LabDocsImagesTest::imagesShowTheGuidesCommands() {
    QFETCH(QString, guide);
    QFETCH(QString, image);
    QFETCH(bool, window);
    const QStringList commands = guideCommands(guide);
    QVERIFY(!commands.isEmpty());
    const QImage picture(QStringLiteral(ULVAMIR_SOURCE_DIR "/docs/") + image);
    QVERIFY(!picture.isNull());
    const QString made = picture.text(QStringLiteral("Command"));
    QVERIFY2(!made.isEmpty(),
             "the image keeps no command: make it with tools/screenshot.sh --docs");
    for (const QString& line : made.split(QStringLiteral("\\n"))) {
        const QString command = line.simplified();
        const bool shown =
            std::any_of(commands.begin(), commands.end(), [&](const QString& shownLine) {
                return shownLine == command ||
                       (window && command.startsWith(QLatin1String("ulvamir-lab")) &&
                        shownLine.startsWith(command + QLatin1Char(' ')));
            });
        QVERIFY2(shown, qPrintable(QStringLiteral("%1 was made with «%2», which %3 does "
                                                  "not show")
                                       .arg(image, command, guide)));
    }
}

QTEST_GUILESS_MAIN(LabDocsImagesTest)
#include "LabDocsImagesTest.moc"
