#include "ui/widgets/band.h"
#include "ui/widgets/dial.h"
#include "ui/widgets/label.h"
#include "ui/widgets/panel.h"

#include <QTest>

#include <memory>

using ui::Captioned;

// A control's name for assistive tools, taken from the caption its band shows for it: two dials
// share one caption and are shown in turn, as the dashboard's and the lighting support's do.
class TestCaption : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void nameFollowsTheShownCaption();
    void sharedCaptionNamesTheShownControl();
    void withoutACaptionTheGivenNameStays();
    void onlyCaptionedKindsHaveOne();

private:
    std::unique_ptr<ui::Band> m_band;
    ui::Label* m_caption = nullptr;
    ui::Dial* m_dashboard = nullptr;
    ui::Dial* m_support = nullptr;
};

void TestCaption::init()
{
    m_band = std::make_unique<ui::Band>();
    m_caption = new ui::Label("Rotation tableau de bord", m_band.get());
    m_dashboard = new ui::Dial(m_band.get());
    m_support = new ui::Dial(m_band.get());
    m_support->setVisible(false);
    m_dashboard->setCaption(m_caption, "Tableau de bord");
    m_support->setCaption(m_caption, "Support éclairage");
}

void TestCaption::cleanup() { m_band.reset(); }

void TestCaption::nameFollowsTheShownCaption()
{
    QCOMPARE(m_dashboard->accessibleName(), QString("Rotation tableau de bord"));
    QCOMPARE(m_dashboard->shownCaption(), m_caption);

    m_caption->setText("Rotation support éclairage");
    QCOMPARE(m_dashboard->accessibleName(), QString("Rotation support éclairage"));

    // Hidden by its own flag, the control goes by its own name; shown again, by the caption's.
    m_dashboard->setVisible(false);
    QCOMPARE(m_dashboard->accessibleName(), QString("Tableau de bord"));
    QCOMPARE(m_dashboard->shownCaption(), nullptr);
    m_caption->setText("Rotation");
    QCOMPARE(m_dashboard->accessibleName(), QString("Tableau de bord"));
    m_dashboard->setVisible(true);
    QCOMPARE(m_dashboard->accessibleName(), QString("Rotation"));
}

void TestCaption::sharedCaptionNamesTheShownControl()
{
    QCOMPARE(m_support->accessibleName(), QString("Support éclairage"));
    m_dashboard->setVisible(false);
    m_support->setVisible(true);
    m_caption->setText("Rotation support éclairage");
    QCOMPARE(m_support->accessibleName(), QString("Rotation support éclairage"));
    QCOMPARE(m_support->shownCaption(), m_caption);
    QCOMPARE(m_dashboard->accessibleName(), QString("Tableau de bord"));
    QCOMPARE(m_dashboard->shownCaption(), nullptr);
}

void TestCaption::withoutACaptionTheGivenNameStays()
{
    auto* panel = new ui::Panel(m_band.get());
    panel->setAccessibleName("Trame");
    panel->setVisible(false);
    panel->setVisible(true);
    QCOMPARE(panel->accessibleName(), QString("Trame"));

    // A caption taken away leaves the control with the name it was last given.
    m_dashboard->setCaption(nullptr, QString());
    m_dashboard->setVisible(false);
    m_caption->setText("Rotation");
    m_dashboard->setVisible(true);
    QCOMPARE(m_dashboard->accessibleName(), QString("Rotation tableau de bord"));
    QCOMPARE(m_dashboard->shownCaption(), nullptr);
}

void TestCaption::onlyCaptionedKindsHaveOne()
{
    QCOMPARE(Captioned::of(m_dashboard), static_cast<Captioned*>(m_dashboard));
    QCOMPARE(Captioned::of(m_band.get()), static_cast<Captioned*>(m_band.get()));
    QVERIFY(Captioned::of(new ui::Panel(m_band.get())));
    QCOMPARE(Captioned::of(m_caption), nullptr);
}

QTEST_MAIN(TestCaption)
#include "tst_caption.moc"
