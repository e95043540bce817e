// The "Trame sur le bus" window on the real main window: opened by its button, by F2 and from the
// keyboard without changing the main window; following a dial drag, the light switch and a change
// of mock-up live, its field values always those of the main window's read-outs; its cursor from
// the pointer and the keys; the bit rate; "Copier"; the files it saves; what assistive tools read.

#include <QtTest>

#include <QAccessible>
#include <QClipboard>
#include <QRadioButton>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>

#include "app/busframelink.h"
#include "sim/lightingcircuit.h"
#include "ui/trace/traceexport.h"
#include "ui/trace/traceview.h"
#include "ui/trace/tracewindow.h"
#include "windowfixture.h"

using sim::Widget;

namespace {

ui::TraceWindow* busWindow(const WindowFixture& f) { return f.form->busFrame().window(); }

// Where the top band's button is on the view's viewport.
QPoint buttonCentre(const WindowFixture& f)
{
    QPushButton* button = f.form->busFrame().button();
    QWidget* band = button->window();
    const QPointF inBand = button->mapTo(band, button->rect().center());
    return f.form->mapFromScene(band->graphicsProxyWidget()->sceneTransform().map(inBand));
}

bool openWithF2(WindowFixture& f)
{
    f.keyClick(Qt::Key_F2);
    return busWindow(f) && QTest::qWaitForWindowExposed(busWindow(f));
}

// Opened with F2, then the main window active again, as when the student goes back to the dial.
bool openBesideTheMainWindow(WindowFixture& f)
{
    if (!openWithF2(f))
        return false;
    f.form->activateWindow();
    return QTest::qWaitForWindowActive(f.form.get());
}

// The table's column for every row, in order.
QStringList column(const ui::TraceWindow& w, int c)
{
    QStringList out;
    for (int row = 0; row < w.fieldTable()->rowCount(); ++row)
        out << w.fieldTable()->item(row, c)->text();
    return out;
}

// What the table says the frame carries, as the main window writes it: the identifier, and the
// data bytes joined as the data read-out shows them.
QString identifierIn(const ui::TraceWindow& w) { return column(w, 2).value(column(w, 0).indexOf("Identificateur")); }
QString dataIn(const ui::TraceWindow& w)
{
    QString data;
    const QStringList names = column(w, 0);
    const QStringList values = column(w, 2);
    for (int row = 0; row < names.size(); ++row) {
        if (names[row].startsWith(QStringLiteral("Donnée ")))
            data += values[row];
    }
    return data;
}

QString readout(const WindowFixture& f, Widget w) { return f.form->widget<ui::EditBox>(w)->text(); }

} // namespace

class TestBusFrame : public QObject
{
    Q_OBJECT
private slots:
    void opensWithoutChangingTheMainWindow_data();
    void opensWithoutChangingTheMainWindow();
    void followsADialDrag();
    void followsTheSwitchAndTheMockupChange();
    void cursorFromThePointerAndTheKeys();
    void bitRateAndCopy();
    void savesTheFrameInFront();
    void readByAssistiveTools();
    void closingTheMainWindowEndsTheProgram();
};

void TestBusFrame::opensWithoutChangingTheMainWindow_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("button") << "button";
    QTest::newRow("F2") << "F2";
    QTest::newRow("Tab to the button, Space") << "Tab";
}

void TestBusFrame::opensWithoutChangingTheMainWindow()
{
    QFETCH(QString, how);
    WindowFixture f;
    QVERIFY(f.show());
    sim::HeadlessForm reference;
    // The button lies in the top band's free right part, clear of the mock-up choice.
    const QRect button = f.form->busFrame().button()->geometry();
    QVERIFY(button.left() > f.widget(Widget::Panel3)->geometry().right());
    QVERIFY(button.right() < f.widget(Widget::Layer3D2)->width());
    QVERIFY(button.top() >= 0 && button.bottom() < 50);

    if (how == "button") {
        f.click(buttonCentre(f));
    } else if (how == "F2") {
        f.keyClick(Qt::Key_F2);
    } else {
        // After the band's two radio buttons.
        if (QWidget* focused = QApplication::focusWidget())
            focused->clearFocus();
        for (int i = 0; i < 3; ++i)
            f.keyClick(Qt::Key_Tab);
        QVERIFY(f.form->busFrame().button()->hasFocus());
        f.keyClick(Qt::Key_Space);
    }
    QVERIFY(busWindow(f));
    QVERIFY(QTest::qWaitForWindowExposed(busWindow(f)));
    QCOMPARE(busWindow(f)->windowTitle(), QString("Trame sur le bus"));
    QCOMPARE(identifierIn(*busWindow(f)), QString("305"));
    QCOMPARE(dataIn(*busWindow(f)), QString("00000007DB00"));
    QCOMPARE(differences(*f.form, reference), QStringList());

    // Closing it leaves the main window as it was; opening it again shows the same window.
    ui::TraceWindow* first = busWindow(f);
    first->close();
    QVERIFY(!first->isVisible());
    QVERIFY(f.form->isVisible());
    QCOMPARE(differences(*f.form, reference), QStringList());
    f.form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.form.get()));
    QVERIFY(openWithF2(f));
    QCOMPARE(busWindow(f), first);
}

// Each pointer movement of a drag on the steering dial changes the frame at once: after each
// one, the window's identifier and data are those of the main window's read-outs, and its bits
// those of that frame.
void TestBusFrame::followsADialDrag()
{
    WindowFixture f;
    QVERIFY(f.show());
    QVERIFY(openBesideTheMainWindow(f));
    ui::TraceWindow& w = *busWindow(f);

    const QPoint centre = f.centreOf(Widget::rotationvolant);
    f.press(centre + QPoint(0, -40));
    QStringList seen;
    for (QPoint offset : {QPoint(-20, -35), QPoint(-40, 0), QPoint(-30, 30), QPoint(0, 40), QPoint(30, 30)}) {
        f.move(centre + offset);
        QCOMPARE(identifierIn(w), readout(f, Widget::Edit1));
        QCOMPARE(dataIn(w), readout(f, Widget::hexa));
        const float dial = f.form->widget<ui::Dial>(Widget::rotationvolant)->value();
        QCOMPARE(w.trace(), BusFrameLink::traceOf(sim::sensorCanFrame(dial)));
        QVERIFY(w.trace().bits.size() >= 19 + 48 + 15 + 13);
        seen << readout(f, Widget::hexa);
    }
    f.release(centre + QPoint(30, 30));
    seen.removeDuplicates();
    QVERIFY2(seen.size() == 5, qPrintable(seen.join(' '))); // each step a different frame
    QVERIFY(w.countsText().contains(QStringLiteral(" µs à 500 kbit/s")));
}

void TestBusFrame::followsTheSwitchAndTheMockupChange()
{
    WindowFixture f;
    QVERIFY(f.show());
    QVERIFY(openBesideTheMainWindow(f));
    ui::TraceWindow& w = *busWindow(f);

    f.click(f.centreOf(Widget::choixeclairage));
    // At once, before the turn has run.
    QCOMPARE(identifierIn(w), QString("094"));
    QCOMPARE(dataIn(w), QString("0000000000"));
    QVERIFY(w.trace().bits.size() > 0);
    f.finishAnimations();

    // The switch moved from the keyboard, one position at a time, then straight to the end.
    auto* slider = f.form->widget<ui::Slider>(Widget::positioneclairage);
    slider->setFocus(Qt::TabFocusReason);
    for (Qt::Key key : {Qt::Key_Right, Qt::Key_Right, Qt::Key_Home, Qt::Key_End}) {
        f.keyClick(key);
        QCOMPARE(dataIn(w), readout(f, Widget::hexa));
        QVERIFY(w.windowTitle() == "Trame sur le bus");
    }
    QCOMPARE(dataIn(w), QString("0800300000"));
    QCOMPARE(w.trace(), BusFrameLink::traceOf(sim::lightingCanFrame(3)));

    f.click(f.centreOf(Widget::choixcapteur));
    QCOMPARE(identifierIn(w), QString("305"));
    QCOMPARE(dataIn(w), QString("00000007DB00"));
    f.finishAnimations();
}

void TestBusFrame::cursorFromThePointerAndTheKeys()
{
    WindowFixture f;
    QVERIFY(f.show());
    QVERIFY(openWithF2(f));
    ui::TraceWindow& w = *busWindow(f);
    ui::TraceView* view = w.view();
    QVERIFY(QTest::qWaitForWindowActive(&w));

    // The pointer over the middle of bit 21 (index 20).
    const double middle = 20.5 * view->bitTime();
    QTest::mouseMove(view, QPoint(qRound(view->xOfTime(middle)), int(view->plotRect().center().y())));
    QTRY_COMPARE(view->cursorBit(), 20);
    QVERIFY(w.reading()->text().contains(QStringLiteral("bit 21 sur %1").arg(w.trace().bits.size())));

    // Keys: Home, one bit right, a field right, End.
    view->setFocus(Qt::TabFocusReason);
    QTest::keyClick(view, Qt::Key_Home);
    QCOMPARE(view->cursorBit(), 0);
    QVERIFY(w.reading()->text().startsWith(QStringLiteral("t = 1,0 µs ; bit 1 sur")));
    QVERIFY(w.reading()->text().contains(QStringLiteral("SOF")));
    QVERIFY(w.reading()->text().contains(QStringLiteral("niveau dominant : CAN_H 3,5 V, CAN_L 1,5 V")));
    QTest::keyClick(view, Qt::Key_Right);
    QCOMPARE(view->cursorBit(), 1);
    QVERIFY(w.reading()->text().contains(QStringLiteral("Identificateur (305)")));
    QTest::keyClick(view, Qt::Key_Right, Qt::ShiftModifier);
    QCOMPARE(view->cursorBit(), w.trace().fields[2].first); // RTR
    const QList<QTableWidgetItem*> selected = w.fieldTable()->selectedItems();
    QVERIFY(!selected.isEmpty());
    QCOMPARE(selected.first()->row(), 2);
    // The 0° frame's tenth bit is its first stuff bit.
    view->setCursorBit(9);
    QVERIFY(w.reading()->text().contains(QStringLiteral("bit de bourrage")));
    QTest::keyClick(view, Qt::Key_End);
    QCOMPARE(view->cursorBit(), int(w.trace().bits.size()) - 1);
    QVERIFY(w.reading()->text().contains(QStringLiteral("Intertrame")));
    QVERIFY(w.reading()->text().contains(QStringLiteral("niveau récessif : CAN_H 2,5 V, CAN_L 2,5 V")));

    // Zoom about the cursor, pan, and back to the whole frame.
    const double whole = view->viewSpan();
    QCOMPARE(whole, view->totalTime());
    QTest::keyClick(view, Qt::Key_Plus);
    QTest::keyClick(view, Qt::Key_Plus);
    QCOMPARE(view->viewSpan(), whole / 4);
    QVERIFY(view->cursorTime() >= view->viewStart() && view->cursorTime() <= view->viewStart() + view->viewSpan());
    const double start = view->viewStart();
    QTest::keyClick(view, Qt::Key_PageUp);
    QCOMPARE(view->viewStart(), start - whole / 8);
    QTest::keyClick(view, Qt::Key_0);
    QCOMPARE(view->viewStart(), 0.0);
    QCOMPARE(view->viewSpan(), whole);
    // Zooming never goes below four bits nor beyond the frame.
    for (int i = 0; i < 20; ++i)
        QTest::keyClick(view, Qt::Key_Plus);
    QCOMPARE(view->viewSpan(), 4 * view->bitTime());
    for (int i = 0; i < 20; ++i)
        QTest::keyClick(view, Qt::Key_Minus);
    QCOMPARE(view->viewSpan(), whole);

    // A row chosen in the table puts the cursor on its field.
    w.fieldTable()->selectRow(6); // the first data byte
    QCOMPARE(view->cursorBit(), w.trace().fields[6].first);
}

void TestBusFrame::bitRateAndCopy()
{
    WindowFixture f;
    QVERIFY(f.show());
    f.form->widget<ui::Dial>(Widget::rotationvolant)->setValue(-45);
    QVERIFY(openWithF2(f));
    ui::TraceWindow& w = *busWindow(f);

    // The sensor frame at -45°: 101 bits, 9 of them stuff bits; 2, 4 or 8 µs a bit.
    QCOMPARE(w.countsText(),
             QStringLiteral("101 bits dans la trame, dont 9 bits de bourrage, + 3 bits d'intertrame ; "
                            "durée de la trame 202 µs à 500 kbit/s (un bit : 2 µs)"));
    QCOMPARE(w.bitRateButtons().size(), 3);
    QCOMPARE(w.bitRateButtons()[0]->text(), QString("125 kbit/s"));
    QVERIFY(w.bitRateButtons()[2]->isChecked());
    const double span = w.view()->viewSpan();
    w.bitRateButtons()[0]->click();
    QVERIFY(w.countsText().endsWith(QStringLiteral("durée de la trame 808 µs à 125 kbit/s (un bit : 8 µs)")));
    QCOMPARE(w.view()->viewSpan(), span * 4); // the same bits in view
    w.setBitRate(250000);
    QVERIFY(w.countsText().contains(QStringLiteral("404 µs à 250 kbit/s")));

    QApplication::clipboard()->clear();
    w.copyButton()->click();
    const QString copied = QApplication::clipboard()->text();
    QVERIFY(copied.contains(QStringLiteral("0 01100000[1]101 0 0 0 0110 11111[0]110 0011111[0]0 ")));
    QVERIFY(copied.contains(QStringLiteral("\nChamp\tBits\tValeur\tPosition\n")));
    QVERIFY(copied.contains(QStringLiteral("\nIdentificateur\t01100000[1]101\t305\tbits 2 à 13\n")));
    QVERIFY(copied.contains(QStringLiteral("\nDonnée 1\t11111[0]110\tFE\tbits 21 à 29\n")));
    QVERIFY(copied.contains(QStringLiteral("\nCRC\t00[1]0011110010000\t0790\tbits 76 à 91\n")));
    QVERIFY(copied.contains(QStringLiteral("404 µs à 250 kbit/s")));
}

// The frame in front saved as the window shows it; every frame of the two mock-ups makes a lab
// sheet of one page, its table filled or blank.
void TestBusFrame::savesTheFrameInFront()
{
    WindowFixture f;
    QVERIFY(f.show());
    f.form->widget<ui::Dial>(Widget::rotationvolant)->setValue(-45);
    QVERIFY(openWithF2(f));
    ui::TraceWindow& w = *busWindow(f);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QString error;
    QVERIFY2(w.saveTo(dir.filePath("trame.csv"), ui::TraceExport::Format::csv, &error), qPrintable(error));
    QFile csv(dir.filePath("trame.csv"));
    QVERIFY(csv.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(csv.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 1 + 2 * 104); // the header, two rows for each of the 101 + 3 bits
    QVERIFY(lines[0].endsWith(QStringLiteral("Temps (µs);CAN_H (V);CAN_L (V);Différence CAN_H − CAN_L (V);Bit;Champ")));
    QCOMPARE(lines[1], QStringLiteral("0;3,5;1,5;2;1;SOF"));
    // The identifier 305 begins 0 1: bit 2 ends dominant at 4 µs, where recessive bit 3 starts.
    QCOMPARE(lines[4], QStringLiteral("4;3,5;1,5;2;2;Identificateur"));
    QCOMPARE(lines[5], QStringLiteral("4;2,5;2,5;0;3;Identificateur"));
    QVERIFY2(w.saveTo(dir.filePath("trame.png"), ui::TraceExport::Format::png, &error), qPrintable(error));
    QCOMPARE(QImage(dir.filePath("trame.png")).size(), w.view()->size() * 2);

    const auto pages = [&](const ui::Trace& trace, bool blank) {
        ui::TraceExport::Sheet sheet;
        sheet.title = f.form->busFrame().heading();
        sheet.details = w.countsText();
        sheet.trace = trace;
        sheet.date = QDate(2025, 9, 30);
        sheet.blankTable = blank;
        const QString path = dir.filePath("fiche.pdf");
        if (!ui::TraceExport::writePdf(sheet, path, nullptr))
            return -1;
        QFile pdf(path);
        static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?![a-zA-Z])"));
        return pdf.open(QIODevice::ReadOnly) ? int(QString::fromLatin1(pdf.readAll()).count(page)) : -1;
    };
    QList<sim::CanFrame> frames;
    for (float angle : {-180.0f, -45.0f, 0.0f, 90.0f, 179.9f})
        frames << sim::sensorCanFrame(angle);
    for (std::size_t row = 0; row < sim::lightingRows.size(); ++row)
        frames << sim::lightingCanFrame(float(row));
    for (const sim::CanFrame& frame : frames) {
        for (bool blank : {false, true})
            QCOMPARE(pages(BusFrameLink::traceOf(frame), blank), 1);
    }
}

// The field table is a table to assistive tools, row by row; the scope's cursor reading is its
// description and the reading label's text.
void TestBusFrame::readByAssistiveTools()
{
    WindowFixture f;
    QVERIFY(f.show());
    QAccessibleInterface* button = QAccessible::queryAccessibleInterface(f.form->busFrame().button());
    QVERIFY(button);
    QCOMPARE(button->role(), QAccessible::Button);
    QCOMPARE(button->text(QAccessible::Name), QString("Trame sur le bus"));

    QVERIFY(openWithF2(f));
    ui::TraceWindow& w = *busWindow(f);
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(w.fieldTable());
    QVERIFY(table && table->tableInterface());
    QCOMPARE(table->text(QAccessible::Name), QString("Champs de la trame"));
    QCOMPARE(table->tableInterface()->rowCount(), int(w.trace().fields.size()));
    QCOMPARE(table->tableInterface()->columnCount(), 4);
    QCOMPARE(table->tableInterface()->cellAt(1, 0)->text(QAccessible::Name), QString("Identificateur"));
    QCOMPARE(table->tableInterface()->cellAt(1, 2)->text(QAccessible::Name), QString("305"));

    w.view()->setCursorBit(12);
    QAccessibleInterface* view = QAccessible::queryAccessibleInterface(w.view());
    QCOMPARE(view->text(QAccessible::Name), QString("Oscilloscope"));
    QCOMPARE(view->text(QAccessible::Description), w.view()->reading());
    QCOMPARE(w.reading()->text(), w.view()->reading());
    QVERIFY(w.view()->reading().contains(QStringLiteral("bit 13 sur")));
}

// With the bus window open, closing the main window is still the end of the program (its event
// loop ends), and the bus window goes with the main window.
void TestBusFrame::closingTheMainWindowEndsTheProgram()
{
    WindowFixture f;
    QVERIFY(f.show());
    QVERIFY(openWithF2(f));
    QPointer<ui::TraceWindow> w = busWindow(f);
    QVERIFY(w->isVisible());

    QApplication::setQuitOnLastWindowClosed(true);
    bool timedOut = false;
    QTimer::singleShot(0, f.form.get(), [&f] { f.form->close(); });
    QTimer::singleShot(5000, qApp, [&timedOut] {
        timedOut = true;
        QCoreApplication::exit(1);
    });
    const int code = QCoreApplication::exec();
    QVERIFY(!timedOut);
    QCOMPARE(code, 0);
    f.form.reset();
    QVERIFY(w.isNull());
}

QTEST_MAIN(TestBusFrame)
#include "tst_busframe.moc"
