/*
 * Checks that texts fit their boxes: the font resolves to one of two accepted families, the
 * captions of the stored design show whole, labels wrap between words and end in an ellipsis when
 * the room runs out, and the ink lands where it should. The caption rows pair the texts of two
 * simulated forms with the box sizes of the design. Except for one test that reads pixels, the
 * tests ask for the font or the fitted text, which needs no shown window. Expected line counts
 * depend on the font's widths, so a failing font test can explain other failures.
 */
#include "sim/headlessform.h"
#include "sim/storeddesign.h"
#include "ui/widgets/label.h"
#include "ui/widgets/radiobutton.h"
#include "ui/widgets/widgetfont.h"

#include <QFontInfo>
#include <QSet>
#include <QTest>

#include <memory>

using ui::Label;

// One character, so chop(1) removes the whole mark.
static const QChar ellipsis(0x2026);

// The widget font and how labels and radio buttons fit their texts into their boxes.
class TestText : public QObject
{
    Q_OBJECT

private slots:
    void fontIsElevenPixelsOfAnInstalledFamily();
    void captionsFitTheirBoxes_data();
    void captionsFitTheirBoxes();
    void labelWrapsAtWordsAndCutsWhatDoesNotFit_data();
    void labelWrapsAtWordsAndCutsWhatDoesNotFit();
    void labelTextIsBlackLeftAlignedAndCentredVertically();
    void hugeLabelTextIsCut();
};

void TestText::fontIsElevenPixelsOfAnInstalledFamily()
{
    const QFont font = ui::widgetFont();
    // A font sized in points would return -1 here.
    QCOMPARE(font.pixelSize(), 11);
    // The family the system really uses, not a silent substitute.
    const QString family = QFontInfo(font).family();
    QVERIFY2(family == "Segoe UI" || family == "Carlito", qPrintable(family));
}

// Every caption a label or radio button of the stored design shows, in either mock-up (the
// mock-up handlers rewrite some), in the box the design gives it.
void TestText::captionsFitTheirBoxes_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QSize>("box");

    sim::HeadlessForm sensor;
    sim::HeadlessForm lighting;
    lighting.check(sim::Widget::choixeclairage);
    // Captions equal in both forms give one row; one that a handler rewrote gives a second row
    // under the same name.
    QSet<QString> listed;
    for (const sim::HeadlessForm* form : {&sensor, &lighting}) {
        for (const sim::WidgetDesign& d : sim::storedDesign) {
            if (d.kind != sim::Kind::Label && d.kind != sim::Kind::RadioButton)
                continue;
            const QString name = QString::fromUtf8(sim::name(d.name).data(), qsizetype(sim::name(d.name).size()));
            const QString text = QString::fromStdString(form->widget(d.name).text);
            if (text.isEmpty() || listed.contains(name + text))
                continue;
            listed << name + text;
            QTest::addRow("%s: %s", qPrintable(name), qPrintable(text))
                << (d.kind == sim::Kind::Label ? "label" : "radio") << text << QSize(d.width, d.height);
        }
    }
}

void TestText::captionsFitTheirBoxes()
{
    QFETCH(QString, kind);
    QFETCH(QString, text);
    QFETCH(QSize, box);

    if (kind == "label") {
        Label label(text);
        label.resize(box);
        // One line equal to the text means neither wrapped nor cut.
        QCOMPARE(label.shownLines(), QStringList{text});
    } else {
        ui::RadioButton radio(text);
        radio.resize(box);
        QCOMPARE(radio.shownText(), text);
    }
}

void TestText::labelWrapsAtWordsAndCutsWhatDoesNotFit_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QSize>("box");
    QTest::addColumn<int>("lines");
    QTest::addColumn<bool>("cut");

    const QString commodo("Commodo éclairage (actionner le curseur pour allumer)");
    QTest::newRow("one line, too narrow") << commodo << QSize(150, 23) << 1 << true;
    QTest::newRow("wrapped, all lines fit") << commodo << QSize(150, 60) << 2 << false;
    QTest::newRow("wrapped, narrower, three fit") << commodo << QSize(90, 50) << 3 << true;
    // No space to wrap at, so the word itself is cut.
    QTest::newRow("one long word") << "Anticonstitutionnellement" << QSize(40, 23) << 1 << true;
    // A line is shown even where its height does not fit.
    QTest::newRow("box lower than a line") << commodo << QSize(80, 6) << 1 << true;
    // An empty text gives one empty line, not an empty list.
    QTest::newRow("empty") << "" << QSize(40, 23) << 1 << false;
}

void TestText::labelWrapsAtWordsAndCutsWhatDoesNotFit()
{
    QFETCH(QString, text);
    QFETCH(QSize, box);
    QFETCH(int, lines);
    QFETCH(bool, cut);

    Label label(text);
    label.resize(box);
    const QStringList shown = label.shownLines();
    QCOMPARE(shown.size(), lines);

    const QFontMetricsF fm(label.font());
    for (const QString& line : shown)
        QVERIFY2(fm.horizontalAdvance(line) <= box.width(), qPrintable(line));
    // Every line but a cut last one is made of whole words of the text, in order.
    const QStringList whole = cut ? shown.mid(0, shown.size() - 1) : shown;
    // Wrapping drops the space at each break, so joining with one space restores the text.
    QString rebuilt = whole.join(' ');
    if (cut) {
        QVERIFY(shown.last().endsWith(ellipsis));
        QString start = shown.last();
        start.chop(1);
        // A cut line must still show some of the text, unless the box is under 10 px wide.
        QVERIFY(!start.isEmpty() || box.width() < 10);
        // With a single cut line there are no whole ones, and a joining space in front would spoil
        // the comparison.
        rebuilt = whole.isEmpty() ? start : rebuilt + ' ' + start;
        QVERIFY2(text.startsWith(rebuilt), qPrintable(rebuilt));
    } else {
        QCOMPARE(rebuilt, text);
    }
}

void TestText::labelTextIsBlackLeftAlignedAndCentredVertically()
{
    QWidget host;
    host.setAutoFillBackground(true);
    host.setPalette(QPalette(Qt::white));
    host.resize(200, 40);
    auto* label = new Label("Ident", &host);
    label->setGeometry(10, 5, 60, 23);
    const QImage shot = label->grab().toImage();
    // These start beyond the opposite edges, so the first ink pixel sets all three; bottom stays
    // at -1 when nothing was drawn.
    int top = shot.height();
    int bottom = -1;
    int left = shot.width();
    int darkest = 255;
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            const int l = shot.pixelColor(x, y).lightness();
            // Counts the softer edge pixels of the letters as ink; the darkest pixel is tracked
            // apart to prove real black.
            if (l < 160) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
                left = std::min(left, x);
            }
            darkest = std::min(darkest, l);
        }
    }
    QVERIFY(bottom >= 0);
    QVERIFY(darkest < 40);
    QVERIFY2(left <= 2, qPrintable(QString::number(left)));
    // "Ident" has no descender: its ink sits a little above the box's middle, by at most
    // the font's descent.
    const double inkMiddle = (top + bottom) / 2.0;
    // The box is 23 high, so its middle is 11.5. Ink in rows 6 to 13 would have its middle at 9.5
    // and pass.
    QVERIFY2(inkMiddle > 11.5 - 5 && inkMiddle <= 11.5, qPrintable(QString("%1..%2").arg(top).arg(bottom)));
}

void TestText::hugeLabelTextIsCut()
{
    QString huge;
    // Adds whole phrases until the text has at least 1,048,576 characters.
    while (huge.size() < (1 << 20))
        huge += QStringLiteral("Simulateur capteur numérique angle volant ");
    Label label(huge);
    label.resize(265, 23);
    const QStringList shown = label.shownLines();
    QCOMPARE(shown.size(), 1);
    QVERIFY(shown.first().startsWith("Simulateur capteur numérique angle volant"));
    QVERIFY(shown.first().endsWith(ellipsis));
}

QTEST_MAIN(TestText)
#include "tst_text.moc"
