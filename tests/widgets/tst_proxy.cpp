#include "pointer.h"

#include "ui/widgets/band.h"
#include "ui/widgets/dial.h"
#include "ui/widgets/editbox.h"
#include "ui/widgets/picturebutton.h"
#include "ui/widgets/radiobutton.h"
#include "ui/widgets/slider.h"

#include <QApplication>
#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <memory>

// The widgets as the window uses them: in a plain widget band embedded in one proxy of a
// graphics scene, drawn turned about the band's horizontal centre line with a projective
// transform. The pointer acts on the view's viewport only; Qt carries it through the turn.
class TestProxy : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void dialFollowsThePointerThroughTheTurn();
    void dialKeepsThePointerBeyondTheBand();
    void pictureButtonClicks();
    void radioButtonChecksAndSliderSteps();
    void editMenuIsARealPopupAtThePointer();

private:
    // Where a point of a widget of the band lies on the viewport.
    QPoint onViewport(QWidget* w, QPointF local) const;
    QWidget* viewport() const { return m_view->viewport(); }

    std::unique_ptr<QGraphicsView> m_view;
    QGraphicsScene* m_scene = nullptr;
    QGraphicsProxyWidget* m_proxy = nullptr;
    QWidget* m_band = nullptr;
    ui::Dial* m_dial = nullptr;
    ui::PictureButton* m_button = nullptr;
    ui::RadioButton* m_radio = nullptr;
    ui::Slider* m_slider = nullptr;
    ui::EditBox* m_edit = nullptr;
    Pointer m_pointer;
};

void TestProxy::init()
{
    m_view = std::make_unique<QGraphicsView>();
    m_scene = new QGraphicsScene(0, 0, 700, 500, m_view.get());
    m_view->setScene(m_scene);
    m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_view->setFrameShape(QFrame::NoFrame);
    m_view->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_view->resize(700, 500);

    m_band = new ui::Band;
    m_band->resize(500, 140);
    m_dial = new ui::Dial(m_band);
    m_dial->setGeometry(160, 8, 100, 100);
    m_dial->setRotationAngle(-90.0f);
    m_button = new ui::PictureButton(m_band);
    m_button->setGeometry(24, 40, 123, 50);
    QImage picture(123, 46, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::blue);
    m_button->setPicture(picture);
    m_radio = new ui::RadioButton("Trame simplifiée (binaire)", m_band);
    m_radio->setGeometry(300, 80, 177, 23);
    m_slider = new ui::Slider(m_band);
    m_slider->setGeometry(290, 20, 161, 20);
    m_slider->setMaximum(3.0f);
    m_edit = new ui::EditBox(m_band);
    m_edit->setGeometry(300, 50, 113, 25);
    m_edit->setText("00000007DB00");
    m_proxy = m_scene->addWidget(m_band);
    m_proxy->setPos(100, 250);
    QTransform turn;
    turn.translate(0, 70);
    turn.rotate(40, Qt::XAxis);
    turn.translate(0, -70);
    m_proxy->setTransform(turn);
    QVERIFY(m_proxy->transform().isAffine() == false);
    QVERIFY(showAndActivate(*m_view));
}

void TestProxy::cleanup() { m_view.reset(); }

QPoint TestProxy::onViewport(QWidget* w, QPointF local) const
{
    const QPointF inBand = w->mapTo(m_band, local);
    return m_view->mapFromScene(m_proxy->mapToScene(inBand));
}

void TestProxy::dialFollowsThePointerThroughTheTurn()
{
    QList<float> moves;
    connect(m_dial, &ui::Dial::userChanged, this, [&](float v) { moves << v; });
    const QPointF centre(50, 50);
    m_pointer.press(viewport(), onViewport(m_dial, centre + QPointF(0, -35)));
    m_pointer.move(viewport(), onViewport(m_dial, centre + QPointF(-35, 0)));
    QVERIFY2(std::abs(m_dial->value() - 90.0f) < 2.0f, qPrintable(QString::number(m_dial->value())));
    m_pointer.move(viewport(), onViewport(m_dial, centre + QPointF(35, 0)));
    QVERIFY(std::abs(m_dial->value() + 90.0f) < 2.0f);
    m_pointer.release(viewport(), onViewport(m_dial, centre + QPointF(35, 0)));
    QCOMPARE(moves.size(), 2);
}

void TestProxy::dialKeepsThePointerBeyondTheBand()
{
    const QPointF centre(50, 50);
    m_pointer.press(viewport(), onViewport(m_dial, centre + QPointF(35, 0)));
    QCOMPARE(m_dial->value(), 0.0f);
    // Up and out of the band, then left of it: the value keeps following the direction.
    m_pointer.move(viewport(), onViewport(m_dial, centre + QPointF(0, -120)));
    QVERIFY(std::abs(m_dial->value()) < 2.0f);
    m_pointer.move(viewport(), onViewport(m_dial, centre + QPointF(-140, -100)));
    QVERIFY2(std::abs(m_dial->value() - 54.5f) < 2.0f, qPrintable(QString::number(m_dial->value())));
    m_pointer.release(viewport(), onViewport(m_dial, centre + QPointF(-140, -100)));
}

void TestProxy::pictureButtonClicks()
{
    QSignalSpy clicks(m_button, &ui::PictureButton::clicked);
    m_pointer.click(viewport(), onViewport(m_button, QPointF(60, 25)));
    QCOMPARE(clicks.count(), 1);
    m_pointer.doubleClick(viewport(), onViewport(m_button, QPointF(60, 25)));
    QCOMPARE(clicks.count(), 2);
    m_pointer.press(viewport(), onViewport(m_button, QPointF(60, 25)));
    m_pointer.move(viewport(), onViewport(m_button, QPointF(60, 70)));
    m_pointer.release(viewport(), onViewport(m_button, QPointF(60, 70))); // below it
    QCOMPARE(clicks.count(), 2);
}

void TestProxy::radioButtonChecksAndSliderSteps()
{
    QSignalSpy reports(m_radio, &ui::RadioButton::changed);
    m_pointer.click(viewport(), onViewport(m_radio, QPointF(100, 11)));
    QVERIFY(m_radio->isChecked());
    QCOMPARE(reports.count(), 1);
    QVERIFY(m_radio->hasFocus());

    QSignalSpy steps(m_slider, &ui::Slider::changed);
    m_pointer.press(viewport(), onViewport(m_slider, QPointF(4, 10)));
    QVERIFY(m_slider->hasFocus());
    for (int x = 6; x <= 157; x += 3)
        m_pointer.move(viewport(), onViewport(m_slider, QPointF(x, 10)));
    m_pointer.release(viewport(), onViewport(m_slider, QPointF(157, 10)));
    QCOMPARE(steps.count(), 3);
    QCOMPARE(m_slider->value(), 3.0f);
    QTest::keyClick(m_view->windowHandle(), Qt::Key_Home);
    QCOMPARE(m_slider->value(), 0.0f);
}

void TestProxy::editMenuIsARealPopupAtThePointer()
{
    const QPoint at = onViewport(m_edit, QPointF(40, 12));
    // The menu runs its own event loop and is gone after it: look at it from inside.
    bool shown = false;
    bool isOwnWindow = false;
    QPoint popupAt;
    // A local timer that looks until a menu runs: the menu opens on the press on some
    // platforms and on the release on others (Windows). Should none run, the check dies with
    // the test instead of firing later.
    QTimer look;
    look.setInterval(10);
    int looks = 0;
    connect(&look, &QTimer::timeout, this, [&] {
        // Searched among all widgets, so that a menu embedded in the scene is found (and
        // closed) too.
        for (QWidget* widget : QApplication::allWidgets()) {
            auto* menu = qobject_cast<QMenu*>(widget);
            if (!menu || !menu->isVisible())
                continue;
            shown = true;
            // A window of its own, not a widget embedded in the turned scene.
            isOwnWindow = menu->isWindow() && !menu->graphicsProxyWidget() && menu == QApplication::activePopupWidget();
            popupAt = menu->pos();
            menu->close();
        }
        if (shown || ++looks > 200)
            look.stop();
    });
    look.start();
    m_pointer.click(viewport(), at, Qt::RightButton);
    QTRY_VERIFY(!look.isActive());
    QVERIFY(shown);
    QVERIFY(isOwnWindow);
    QCOMPARE(popupAt, viewport()->mapToGlobal(at));
}

QTEST_MAIN(TestProxy)
#include "tst_proxy.moc"
