// The frame gate: a window asked for a second frame right after one (as a graphics view does
// when its scene changed during the frame) answers what was posted during the first frame before
// drawing the second, and draws it all the same.

#include <QtTest>

#include <QPainter>
#include <QWidget>

#include "ui/form/framegate.h"

namespace {

// A window that logs its frames. During its first frame it posts, in this order, what a graphics
// view's scene posts (a request to draw its pending changes at once) and then a question from
// outside (a screen reader's, delivered by the D-Bus thread as a posted event).
class Window : public QWidget
{
public:
    QStringList log;
    bool armed = false;
    QColor colour = Qt::red;

    void askForFrameNow()
    {
        update();
        QCoreApplication::sendPostedEvents(this, QEvent::UpdateRequest);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter(this).fillRect(rect(), colour);
        if (!armed)
            return;
        log << QStringLiteral("frame");
        if (log.count(QStringLiteral("frame")) == 1) {
            QMetaObject::invokeMethod(
                this,
                [this] {
                    colour = Qt::blue;
                    askForFrameNow();
                },
                Qt::QueuedConnection);
            QMetaObject::invokeMethod(
                this, [this] { log << QStringLiteral("question"); }, Qt::QueuedConnection);
        }
    }
};

} // namespace

class TestFrameGate : public QObject
{
    Q_OBJECT
private slots:
    void questionPostedDuringAFrameComesBeforeTheNext_data();
    void questionPostedDuringAFrameComesBeforeTheNext();
};

void TestFrameGate::questionPostedDuringAFrameComesBeforeTheNext_data()
{
    QTest::addColumn<bool>("active");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<int>("deferred");
    // Without the gate the fixture shows the wait: Qt draws both frames first.
    QTest::newRow("inactive") << false << QStringList{"frame", "frame", "question"} << 0;
    QTest::newRow("active") << true << QStringList{"frame", "question", "frame"} << 1;
}

void TestFrameGate::questionPostedDuringAFrameComesBeforeTheNext()
{
    QFETCH(bool, active);
    QFETCH(QStringList, expected);
    QFETCH(int, deferred);

    Window window;
    window.resize(120, 80);
    auto* gate = new ui::FrameGate(&window, [active] { return active; });
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTest::qWait(100);

    window.armed = true;
    QMetaObject::invokeMethod(
        &window, [&window] { window.askForFrameNow(); }, Qt::QueuedConnection);
    QTRY_COMPARE(window.log.size(), 3);
    QCOMPARE(window.log, expected);
    QCOMPARE(gate->framesDeferred(), deferred);
    // The waiting frame drew the change made before it.
    QCOMPARE(window.grab().toImage().pixelColor(60, 40), QColor(Qt::blue));

    // Later changes still reach the screen: the window asks for frames again as usual.
    window.colour = Qt::green;
    window.update();
    QTRY_COMPARE(window.log.size(), 4);
    QTRY_COMPARE(window.grab().toImage().pixelColor(60, 40), QColor(Qt::green));
}

QTEST_MAIN(TestFrameGate)
#include "tst_framegate.moc"
