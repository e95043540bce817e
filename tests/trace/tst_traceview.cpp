// The oscilloscope view with a small made-up trace: what is drawn where (the wires at their
// volts, the difference, the stuff bit's colour; a bit's own voltages on axes that widen for
// them), the pointer's drag and wheel, a new trace that keeps the view, and an empty trace or a
// tiny widget that must not break anything.

#include <QtTest>

#include <QScreen>
#include <QWheelEvent>

#include <cmath>
#include <memory>

#include "ui/trace/smallscalehost.h"
#include "ui/trace/tracepalette.h"
#include "ui/trace/traceview.h"

namespace {

// Twelve bits: five 0s, a stuff bit (1), then 1 0 1 1 1 1; two fields.
ui::Trace sample(int extraBits = 0)
{
    ui::Trace t;
    const int levels[] = {0, 0, 0, 0, 0, 1, 1, 0, 1, 1, 1, 1};
    for (int i = 0; i < 12 + extraBits; ++i)
        t.bits.append({i < 12 ? levels[i] : 1, i == 5, i < 6 ? 0 : 1});
    const QString b = QStringLiteral("101111") + QString(extraBits, QLatin1Char('1'));
    t.fields = {{"A", "00", 0, 6, "00000[1]", "000001"}, {"B", "2F", 6, 6 + extraBits, b, b}};
    t.levels[0] = {"dominant", 3.5, 1.5};
    t.levels[1] = {"récessif", 2.5, 2.5};
    t.wireNames[0] = "H";
    t.wireNames[1] = "L";
    t.frameEnd = int(t.bits.size());
    t.stuffCount = 1;
    return t;
}

// The sample trace lifted to a bus whose high wire sits on 12 V, its bit 7 (dominant) with
// voltages of its own: the low wire falling from 10 to 8 V over the bit's four quarters.
ui::Trace onTwelveVolts()
{
    ui::Trace t = sample();
    t.levels[0] = {"dominant", 12.0, 8.0};
    t.levels[1] = {"récessif", 12.0, 11.9};
    t.samples.resize(t.bits.size());
    t.samples[7] = {{12.0, 12.0, 12.0, 12.0}, {10.0, 9.0, 8.5, 8.0}};
    return t;
}

int distance(QColor a, QColor b)
{
    return std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue())});
}

// Whether `colour` is drawn within two pixels of (x, y), given in the widget's coordinates.
bool drawnNear(const QImage& image, qreal ratio, double x, double y, QColor colour)
{
    for (int dy = -2; dy <= 2; ++dy) {
        const QPoint p(int(std::round(x * ratio)), int(std::round((y + dy) * ratio)));
        if (image.valid(p) && distance(image.pixelColor(p), colour) <= 24)
            return true;
    }
    return false;
}

// A 640 x 320 view on the screen at any display scale: below 100 % inside the host that scales
// it, as the program shows it; what the screen shows of it, and its pixels a widget pixel.
struct Shown {
    std::unique_ptr<QWidget> window;
    QImage image;
    qreal ratio = 1;
};
Shown showAsTheProgramDoes(ui::TraceView* view)
{
    Shown shown;
    view->resize(640, 320);
    if (ui::SmallScaleHost::needed(QGuiApplication::primaryScreen()->devicePixelRatio()))
        shown.window = std::make_unique<ui::SmallScaleHost>(view);
    else
        shown.window.reset(view);
    shown.window->show();
    if (!QTest::qWaitForWindowExposed(shown.window.get()) || view->size() != QSize(640, 320))
        return shown;
    QCoreApplication::processEvents();
    shown.image = shown.window->screen()->grabWindow(shown.window->winId()).toImage();
    shown.ratio = qreal(shown.image.width()) / shown.window->width();
    if (std::abs(shown.ratio - QGuiApplication::primaryScreen()->devicePixelRatio()) >= 0.01)
        shown.image = QImage();
    return shown;
}

void wheel(QWidget* w, QPointF at, int delta, Qt::KeyboardModifiers modifiers = {})
{
    QWheelEvent event(at, w->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, modifiers, Qt::NoScrollPhase,
                      false);
    QApplication::sendEvent(w, &event);
}

} // namespace

class TestTraceView : public QObject
{
    Q_OBJECT
private slots:
    // The program speaks French, numbers included (Application sets the default locale).
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::French)); }
    void drawnWhereTheBitsAre();
    void bitsWithVoltagesOfTheirOwn();
    void voltAxesFollowTheLevels_data();
    void voltAxesFollowTheLevels();
    void dragPansAndWheelZoomsAboutThePointer();
    void aNewTraceKeepsTheViewAndTheCursor();
    void emptyTraceAndTinySizes();
};

// Drawn on the screen at any display scale: below 100 % inside the host that scales it, as the
// program shows it.
void TestTraceView::drawnWhereTheBitsAre()
{
    auto* view = new ui::TraceView;
    view->setTrace(sample());
    const Shown shown = showAsTheProgramDoes(view);
    QVERIFY(!shown.image.isNull());
    const QImage& image = shown.image;
    const qreal ratio = shown.ratio;

    const QRectF plot = view->plotRect();
    const double division = plot.height() / 8;
    const auto wireY = [&](double v) { return plot.top() + (4 - v) * division; };
    const auto differenceY = [&](double v) { return plot.top() + (7 - v) * division; };
    const auto middleOf = [&](int bit) { return view->xOfTime((bit + 0.5) * view->bitTime()); };
    const QColor high = ui::TracePalette::highWire.screen, low = ui::TracePalette::lowWire.screen,
                 difference = ui::TracePalette::difference.screen, stuff = ui::TracePalette::stuff.screen;

    // A dominant bit: H at 3.5 V, L at 1.5 V, the difference at 2 V.
    QVERIFY(drawnNear(image, ratio, middleOf(2), wireY(3.5), high));
    QVERIFY(drawnNear(image, ratio, middleOf(2), wireY(1.5), low));
    QVERIFY(drawnNear(image, ratio, middleOf(2), differenceY(2), difference));
    QVERIFY(!drawnNear(image, ratio, middleOf(2), wireY(2.5), low));
    // A recessive bit: both wires at 2.5 V (L drawn over H), the difference at 0.
    QVERIFY(drawnNear(image, ratio, middleOf(8), wireY(2.5), low));
    QVERIFY(!drawnNear(image, ratio, middleOf(8), wireY(3.5), high));
    QVERIFY(drawnNear(image, ratio, middleOf(8), differenceY(0), difference));
    // The stuff bit's cell in the bit strip is orange; its neighbours are not.
    const double stripY = plot.top() - 4 - 9; // the middle of the bit strip
    const auto cellColour = [&](int bit) {
        return image.pixelColor(QPoint(int((view->xOfTime(bit * view->bitTime()) + 2) * ratio), int(stripY * ratio)));
    };
    QVERIFY(distance(cellColour(5), stuff) <= 8);
    QVERIFY(distance(cellColour(4), stuff) > 60);
    QVERIFY(distance(cellColour(6), stuff) > 60);
}

// Drawn through its samples, on a wire axis of 5 V a division that holds the 12 V, the
// difference's at 2 V a division; the cursor reads the sample under it, to the hundredth. The
// textbook levels keep the axes of 1 V a division.
void TestTraceView::bitsWithVoltagesOfTheirOwn()
{
    auto* shownView = new ui::TraceView;
    ui::TraceView& view = *shownView;
    view.setTrace(sample());
    QCOMPARE(view.wireScale(), (ui::TraceView::VoltScale{0, 1}));
    QCOMPARE(view.differenceScale(), (ui::TraceView::VoltScale{-1, 1}));
    view.setTrace(onTwelveVolts());
    QCOMPARE(view.wireScale(), (ui::TraceView::VoltScale{0, 5}));
    QCOMPARE(view.differenceScale(), (ui::TraceView::VoltScale{-2, 2}));
    const Shown shown = showAsTheProgramDoes(shownView);
    QVERIFY(!shown.image.isNull());
    const QImage& image = shown.image;
    const qreal ratio = shown.ratio;

    const QRectF plot = view.plotRect();
    const double division = plot.height() / 8;
    const auto wireY = [&](double v) { return plot.top() + (4 - v / 5) * division; };
    const auto differenceY = [&](double v) { return plot.top() + (8 - (v + 2) / 2) * division; };
    const auto at = [&](double bits) { return view.xOfTime(bits * view.bitTime()); };
    const QColor high = ui::TracePalette::highWire.screen, low = ui::TracePalette::lowWire.screen,
                 difference = ui::TracePalette::difference.screen;
    // Bit 2, dominant at its level's voltages; bit 8, recessive.
    QVERIFY(drawnNear(image, ratio, at(2.5), wireY(12), high));
    QVERIFY(drawnNear(image, ratio, at(2.5), wireY(8), low));
    QVERIFY(drawnNear(image, ratio, at(2.5), differenceY(4), difference));
    QVERIFY(drawnNear(image, ratio, at(8.5), wireY(11.9), low));
    // Bit 7 through its samples: 9 V at the end of its second quarter, 8.5 V at its third's,
    // not at its level's 8 V there.
    QVERIFY(drawnNear(image, ratio, at(7.5), wireY(9), low));
    QVERIFY(drawnNear(image, ratio, at(7.75), wireY(8.5), low));
    QVERIFY(!drawnNear(image, ratio, at(7.5), wireY(8), low));
    QVERIFY(drawnNear(image, ratio, at(7.5), differenceY(3), difference));

    view.setCursorTime(7.6 * view.bitTime());
    QCOMPARE(
        view.reading(),
        QString("t = 15,2 µs ; bit 8 sur 12 : 0 ; B (2F) ; niveau dominant : H 12,00 V, L 8,50 V, différence 3,50 V"));
    view.setCursorTime(2.5 * view.bitTime());
    QVERIFY(view.reading().endsWith(QString("niveau dominant : H 12,0 V, L 8,0 V, différence 4,0 V")));

    // The numbers follow the default locale.
    QLocale::setDefault(QLocale::c());
    QVERIFY2(view.reading().endsWith(QString("niveau dominant : H 12.0 V, L 8.0 V, différence 4.0 V")),
             qPrintable(view.reading()));
    QLocale::setDefault(QLocale(QLocale::French));
}

// The axes come from the levels the axes are laid out for (the trace's own unless it names
// others): 1, 2 or 5 × 10^n V a division, the wires' from 0 V up to the highest level, the
// difference's with a division below 0 V up to the largest difference; a pane whose levels do
// not differ takes the other's step. Then they widen to hold the trace's levels.
void TestTraceView::voltAxesFollowTheLevels_data()
{
    QTest::addColumn<QList<double>>("levels");     // dominant high, low; recessive high, low
    QTest::addColumn<QList<double>>("axisLevels"); // the same, or none
    QTest::addColumn<QList<double>>("wires");      // bottom, volts a division
    QTest::addColumn<QList<double>>("difference");

    const QList<double> none;
    const QList<double> textbook{3.5, 1.5, 2.5, 2.5};
    QTest::newRow("textbook") << textbook << none << QList<double>{0, 1} << QList<double>{-1, 1};
    QTest::newRow("10 V supply") << QList<double>{7, 3, 5, 5} << none << QList<double>{0, 2} << QList<double>{-2, 2};
    QTest::newRow("small difference") << QList<double>{2.52, 2.48, 2.5, 2.5} << none << QList<double>{0, 1}
                                      << QList<double>{-0.02, 0.02};
    QTest::newRow("small difference, a sound bus's axes")
        << QList<double>{2.52, 2.48, 2.5, 2.5} << textbook << QList<double>{0, 1} << QList<double>{-1, 1};
    QTest::newRow("beyond a sound bus's axes")
        << QList<double>{12, 8, 12, 11.9} << textbook << QList<double>{0, 5} << QList<double>{-2, 2};
    QTest::newRow("lines shorted") << QList<double>{2.5, 2.5, 2.5, 2.5} << none << QList<double>{0, 1}
                                   << QList<double>{-1, 1};
    QTest::newRow("below ground") << QList<double>{2.0, -3.0, 2.5, 2.5} << none << QList<double>{-4, 2}
                                  << QList<double>{-2, 2};
}

void TestTraceView::voltAxesFollowTheLevels()
{
    QFETCH(QList<double>, levels);
    QFETCH(QList<double>, axisLevels);
    QFETCH(QList<double>, wires);
    QFETCH(QList<double>, difference);

    ui::Trace t = sample();
    t.levels[0].high = levels[0];
    t.levels[0].low = levels[1];
    t.levels[1].high = levels[2];
    t.levels[1].low = levels[3];
    if (!axisLevels.isEmpty())
        t.axisLevels = {{"dominant", axisLevels[0], axisLevels[1]}, {"récessif", axisLevels[2], axisLevels[3]}};
    ui::TraceView view;
    view.setTrace(t);
    const auto near = [](ui::TraceView::VoltScale got, const QList<double>& expected) {
        return std::abs(got.bottom - expected[0]) < 1e-9 && std::abs(got.perDivision - expected[1]) < 1e-9;
    };
    const auto text = [](ui::TraceView::VoltScale v) { return QString("%1 %2").arg(v.bottom).arg(v.perDivision); };
    QVERIFY2(near(view.wireScale(), wires), qPrintable(text(view.wireScale())));
    QVERIFY2(near(view.differenceScale(), difference), qPrintable(text(view.differenceScale())));
}

void TestTraceView::dragPansAndWheelZoomsAboutThePointer()
{
    ui::TraceView view;
    view.resize(640, 320);
    view.setTrace(sample());
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    const double whole = view.viewSpan();
    const double y = view.plotRect().center().y();

    // The wheel zooms in about the pointer: the time under it stays put.
    const double x = view.plotRect().left() + view.plotRect().width() * 0.3;
    const double under = view.timeAtX(x);
    wheel(&view, QPointF(x, y), 120);
    QVERIFY(view.viewSpan() < whole);
    QVERIFY(std::abs(view.timeAtX(x) - under) < 1e-9);

    // A drag 100 px to the left moves the view later by as much time as 100 px show.
    const double start = view.viewStart();
    const double perPixel = view.viewSpan() / view.plotRect().width();
    QTest::mousePress(&view, Qt::LeftButton, {}, QPoint(400, int(y)));
    QTest::mouseMove(&view, QPoint(350, int(y)));
    QTest::mouseMove(&view, QPoint(300, int(y)));
    QTest::mouseRelease(&view, Qt::LeftButton, {}, QPoint(300, int(y)));
    QVERIFY(std::abs(view.viewStart() - std::min(start + 100 * perPixel, whole - view.viewSpan())) < 1e-9);

    // Shift+wheel pans; the view never leaves the trace.
    for (int i = 0; i < 50; ++i)
        wheel(&view, QPointF(x, y), 120, Qt::ShiftModifier);
    QCOMPARE(view.viewStart(), 0.0);
    for (int i = 0; i < 50; ++i)
        wheel(&view, QPointF(x, y), -120, Qt::ShiftModifier);
    QCOMPARE(view.viewStart() + view.viewSpan(), view.totalTime());
    // The pointer moved without a button places the cursor under it (the window system delivers
    // the move when it gets to it: a slow, sanitized run may see it a little later).
    QTest::mouseMove(&view, QPoint(int(view.xOfTime(view.viewStart() + view.viewSpan() / 2)), int(y)));
    QTRY_VERIFY(std::abs(view.cursorTime() - (view.viewStart() + view.viewSpan() / 2)) < perPixel * 2);
}

void TestTraceView::aNewTraceKeepsTheViewAndTheCursor()
{
    ui::TraceView view;
    view.resize(640, 320);
    view.setTrace(sample());
    view.setCursorBit(7);
    view.zoomIn();
    const double start = view.viewStart();
    const double span = view.viewSpan();
    const double cursor = view.cursorTime();
    QSignalSpy moved(&view, &ui::TraceView::cursorMoved);
    view.setTrace(sample(4));
    QCOMPARE(view.viewStart(), start);
    QCOMPARE(view.viewSpan(), span);
    QCOMPARE(view.cursorTime(), cursor);
    QCOMPARE(moved.count(), 1); // what the cursor reads may have changed
    // A shorter trace brings the cursor and the view back within it.
    view.setCursorBit(15);
    view.setTrace(sample());
    QCOMPARE(view.cursorBit(), 11);
    QVERIFY(view.viewStart() + view.viewSpan() <= view.totalTime() + 1e-9);
    // A view of the whole trace shows the whole of a longer one.
    view.showAll();
    view.setTrace(sample(7));
    QCOMPARE(view.viewStart(), 0.0);
    QCOMPARE(view.viewSpan(), view.totalTime());
    // The bit rate scales the times and keeps the same bits in view.
    const int bit = view.cursorBit();
    view.setBitRate(125000);
    QCOMPARE(view.bitTime(), 8.0);
    QCOMPARE(view.cursorBit(), bit);
}

void TestTraceView::emptyTraceAndTinySizes()
{
    ui::TraceView view;
    view.resize(200, 100);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QCOMPARE(view.reading(), QString("Aucune trame"));
    QCOMPARE(view.cursorBit(), -1);
    for (Qt::Key key : {Qt::Key_Right, Qt::Key_Left, Qt::Key_Home, Qt::Key_End, Qt::Key_Plus, Qt::Key_Minus, Qt::Key_0,
                        Qt::Key_PageUp, Qt::Key_PageDown})
        QTest::keyClick(&view, key);
    QTest::keyClick(&view, Qt::Key_Right, Qt::ShiftModifier);
    wheel(&view, QPointF(100, 50), 120);
    QVERIFY(!view.grab().isNull());

    view.setTrace(sample());
    view.setBitRate(0);  // refused
    view.setBitRate(-5); // refused
    QCOMPARE(view.bitRate(), 500000);
    view.setView(std::nan(""), std::nan(""));
    QVERIFY(std::isfinite(view.viewStart()) && std::isfinite(view.viewSpan()));
    view.setCursorTime(std::nan(""));
    QVERIFY(std::isfinite(view.cursorTime()));
    for (QSize size : {QSize(1, 1), QSize(70, 40), QSize(4000, 30)}) {
        view.resize(size);
        QVERIFY(!view.grab().isNull());
        QTest::keyClick(&view, Qt::Key_Right, Qt::ShiftModifier);
        wheel(&view, QPointF(0, 0), -120);
    }
    QVERIFY(view.cursorBit() >= 0 && view.cursorBit() < 12);
}

QTEST_MAIN(TestTraceView)
#include "tst_traceview.moc"
