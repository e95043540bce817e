// The window as it opens: its client area and the bands at their places (that every control
// starts as the headless window does is the oracle test's first check). And the program's start where it cannot open
// its window: no display, no usable OpenGL; and the largest window it lets a window manager ask for.

#include <QtTest>

#include "programrun.h"
#include "ui/form/glprobe.h"
#include "windowfixture.h"

using sim::Widget;

class TestStartup : public QObject
{
    Q_OBJECT
private slots:
    void clientAreaAndBands();
    void refusesWithoutUsableOpenGl_data();
    void refusesWithoutUsableOpenGl();
    void noDisplayPrintsOneLine_data();
    void noDisplayPrintsOneLine();
    void windowSizeCappedAtDriverLimit_data();
    void windowSizeCappedAtDriverLimit();
    void sizeBeyondTheLimitFromOutsideIsTakenBack();
};

void TestStartup::clientAreaAndBands()
{
    WindowFixture f;
    QVERIFY(f.show());
    QCOMPARE(f.viewport()->size(), QSize(1024, 527));
    QCOMPARE(f.form->angle1, 0.0);
    QVERIFY(f.form->windowTitle().contains("Simulateur"));
    // Bands at y 0 to 50 and 387 to 527; the top band's panel centred at 312.
    QCOMPARE(f.onScreen(Widget::Layer3D2, {0, 0}), QPoint(0, 0));
    QCOMPARE(f.onScreen(Widget::Layer3D1, {0, 0}), QPoint(0, 387));
    QCOMPARE(f.widget(Widget::Panel3)->pos(), QPoint(312, -35));
    QCOMPARE(f.widget(Widget::fondbas)->size(), QSize(1024, 140));
    QCOMPARE(f.widget(Widget::Rectangle1)->size(), QSize(1024, 50));
}

void TestStartup::refusesWithoutUsableOpenGl_data()
{
    QTest::addColumn<QString>("environment");
    QTest::addColumn<QString>("named");
    QTest::addColumn<bool>("messageBox");
    QTest::newRow("OpenGL 1.4") << "MESA_GL_VERSION_OVERRIDE=1.4"
                                << "n'offre que OpenGL 1.4" << true;
    QTest::newRow("OpenGL 2.0") << "MESA_GL_VERSION_OVERRIDE=2.0"
                                << "n'offre que OpenGL 2.0" << true;
    QTest::newRow("no framebuffer objects")
        << "MESA_EXTENSION_OVERRIDE=-GL_ARB_framebuffer_object -GL_EXT_framebuffer_object"
        << "n'offre pas les framebuffer objects" << true;
    QTest::newRow("no OpenGL in the window system") << "QT_XCB_GL_INTEGRATION=none"
                                                    << "aucun contexte OpenGL" << true;
    // Nobody would see a box there, and nobody could close it.
    QTest::newRow("offscreen platform") << "QT_QPA_PLATFORM=offscreen"
                                        << "« offscreen »" << false;
}

// The program says what is missing on standard error and in a message box, and once the box is
// closed it ends with a failure status, never having shown its window.
void TestStartup::refusesWithoutUsableOpenGl()
{
    QFETCH(QString, environment);
    QFETCH(QString, named);
    QFETCH(bool, messageBox);
    ProgramRun run({environment});
    if (messageBox) {
        QTRY_COMPARE_WITH_TIMEOUT(run.windows().size(), size_t(1), 120000);
        QTRY_VERIFY_WITH_TIMEOUT(run.errorText().contains(named), 10000);
        ProgramRun::close(run.windows().front());
    }
    QVERIFY2(run.finished(), qPrintable(run.errorText()));
    QVERIFY2(run.process.exitCode() == 2, qPrintable(run.errorText()));
    QVERIFY2(run.errorText().contains("Le simulateur ne peut pas afficher sa vue 3D : "), qPrintable(run.errorText()));
    QVERIFY2(run.errorText().contains(named), qPrintable(run.errorText()));
}

void TestStartup::noDisplayPrintsOneLine_data()
{
    QTest::addColumn<QStringList>("set");
    QTest::addColumn<QStringList>("unset");
    QTest::addColumn<QString>("line");
    QTest::newRow("DISPLAY unset") << QStringList() << QStringList{"DISPLAY", "WAYLAND_DISPLAY"}
                                   << "simulateur : aucun affichage graphique (DISPLAY n'est pas défini)";
    QTest::newRow("no server at DISPLAY") << QStringList{"DISPLAY=:4095"} << QStringList{"WAYLAND_DISPLAY"}
                                          << "simulateur : impossible d'ouvrir l'affichage « :4095 »";
}

// One line, status 1, instead of Qt's abort and its advice to reinstall.
void TestStartup::noDisplayPrintsOneLine()
{
    QFETCH(QStringList, set);
    QFETCH(QStringList, unset);
    QFETCH(QString, line);
    ProgramRun run(set, unset);
    QVERIFY2(run.finished(), qPrintable(run.errorText()));
    QVERIFY2(run.process.exitCode() == 1, qPrintable(run.errorText()));
    const QString text = run.errorText();
    QVERIFY2(text.startsWith(line), qPrintable(text));
    QVERIFY2(text.endsWith("desktop session]\n") && text.count('\n') == 1, qPrintable(text));
}

void TestStartup::windowSizeCappedAtDriverLimit_data()
{
    QTest::addColumn<QString>("scale");
    QTest::newRow("100 %") << "1";
    QTest::newRow("200 %") << "2";
    QTest::newRow("50 %") << "0.5";
}

// The window asks the window manager for no size beyond what the GL driver renders (in device
// pixels, whatever the scale), and closes like any window.
void TestStartup::windowSizeCappedAtDriverLimit()
{
    QFETCH(QString, scale);
    const QSize limit = ui::GlProbe().maximumPixels();
    QVERIFY(!limit.isEmpty());

    ProgramRun run({"QT_SCALE_FACTOR=" + scale});
    QTRY_COMPARE_WITH_TIMEOUT(run.windows().size(), size_t(1), 120000);
    const std::optional<QSize> hint = ProgramRun::maximumSizeHint(run.windows().front());
    QVERIFY(hint.has_value());
    // Rounded down to whole device-independent pixels, at most a pixel less at 200 %.
    QVERIFY2(hint->width() <= limit.width() && hint->width() >= limit.width() - 1 && hint->height() <= limit.height()
                 && hint->height() >= limit.height() - 1,
             qPrintable(QString("%1x%2 for a limit of %3x%4")
                            .arg(hint->width())
                            .arg(hint->height())
                            .arg(limit.width())
                            .arg(limit.height())));

    ProgramRun::close(run.windows().front());
    QVERIFY2(run.finished(), qPrintable(run.errorText()));
    QVERIFY2(run.process.exitCode() == 0, qPrintable(run.errorText()));
}

// Without a window manager anyone may give the window any size: the window takes itself back to
// its limit, and its GL viewport never goes beyond it.
void TestStartup::sizeBeyondTheLimitFromOutsideIsTakenBack()
{
    WindowFixture f;
    f.form->setMaximumPixels(QSize(1100, 600));
    QVERIFY(f.show());
    ProgramRun::resize(xcb_window_t(f.form->winId()), QSize(1900, 1100));
    QTRY_COMPARE(f.form->windowHandle()->size(), QSize(1100, 600));
    QTRY_COMPARE(f.viewport()->size(), QSize(1100, 600));
    // Still drawn: the white background right of where the window's first width ended.
    QTRY_COMPARE(f.screen().pixel(1080, 200), QRgb(0xFFFFFFFF));
}

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
