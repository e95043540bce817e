// Exercise targets: what a teacher may type for each kind, what is refused and why, and when the
// window's state reaches a target.

#include <QtTest>

#include "sim/exercisetarget.h"

using namespace sim;

Q_DECLARE_METATYPE(sim::TargetKind)

class TestExerciseTarget : public QObject
{
    Q_OBJECT

private slots:
    void accepted_data()
    {
        QTest::addColumn<TargetKind>("kind");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("sensor");
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("shown");

        QTest::newRow("angle with degree sign") << TargetKind::angle << "-45°" << true << -45 << "-45°";
        QTest::newRow("angle with minus sign")
            << TargetKind::angle << QString::fromUtf8("\u2212 45 °") << true << -45 << "-45°";
        QTest::newRow("angle plus") << TargetKind::angle << "+90" << true << 90 << "90°";
        QTest::newRow("angle -180") << TargetKind::angle << "-180" << true << -180 << "-180°";
        QTest::newRow("angle 180") << TargetKind::angle << " 180 " << true << 180 << "180°";
        QTest::newRow("position digit") << TargetKind::position << "2" << false << 2 << "Feux de croisement";
        QTest::newRow("position name") << TargetKind::position << "FEUX DE ROUTE" << false << 3 << "Feux de route";
        QTest::newRow("position accented name") << TargetKind::position << QString::fromUtf8("feux ÉTEINTS") << false
                                                << 0 << QString::fromUtf8("Feux éteints");
        // -45° is -450 tenths: FE3E.
        QTest::newRow("sensor data") << TargetKind::frame << "fe3e0007db00" << true << -45 << "305 FE3E0007DB00";
        QTest::newRow("sensor with identifier")
            << TargetKind::frame << "305 FE3E 0007 DB00" << true << -45 << "305 FE3E0007DB00";
        // -180 and 180 are different words.
        QTest::newRow("sensor -180") << TargetKind::frame << "F8F80007DB00" << true << -180 << "305 F8F80007DB00";
        QTest::newRow("sensor 180") << TargetKind::frame << "07080007DB00" << true << 180 << "305 07080007DB00";
        QTest::newRow("lighting data") << TargetKind::frame << "8000100000" << false << 2 << "094 8000100000";
        QTest::newRow("lighting with identifier")
            << TargetKind::frame << "094 0800300000" << false << 3 << "094 0800300000";
    }
    void accepted()
    {
        QFETCH(TargetKind, kind);
        QFETCH(QString, typed);
        const TargetParse parse = parseTarget(kind, typed.toStdString());
        QVERIFY2(parse.target, parse.error.c_str());
        QVERIFY(parse.error.empty());
        QTEST(parse.target->sensor, "sensor");
        QTEST(parse.target->value, "value");
        QTEST(QString::fromStdString(parse.target->text), "shown");
    }

    void refused_data()
    {
        QTest::addColumn<TargetKind>("kind");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("says");

        QTest::newRow("empty") << TargetKind::angle << "  "
                               << "Saisissez";
        QTest::newRow("angle beyond") << TargetKind::angle << "181"
                                      << "-180 à 180";
        QTest::newRow("angle beyond negative") << TargetKind::angle << "-200°"
                                               << "-180 à 180";
        QTest::newRow("angle not whole") << TargetKind::angle << "12,5"
                                         << "nombre entier";
        QTest::newRow("angle words") << TargetKind::angle << "gauche"
                                     << "nombre entier";
        QTest::newRow("angle sign alone") << TargetKind::angle << "-"
                                          << "nombre entier";
        QTest::newRow("position 4") << TargetKind::position << "4"
                                    << "0, 1, 2 ou 3";
        QTest::newRow("position unknown") << TargetKind::position << "antibrouillard"
                                          << "0, 1, 2 ou 3";
        QTest::newRow("frame not hex") << TargetKind::frame << "FE3E0007DBZZ"
                                       << "hexadécimal";
        QTest::newRow("frame too short") << TargetKind::frame << "FE3E"
                                         << "hexadécimal";
        // An angle in tenths that is not whole degrees: no position of the dial gives it.
        QTest::newRow("sensor not whole degrees") << TargetKind::frame << "FE3F0007DB00"
                                                  << "Aucun angle";
        QTest::newRow("sensor beyond 180") << TargetKind::frame << "07120007DB00"
                                           << "Aucun angle";
        QTest::newRow("sensor constant bytes") << TargetKind::frame << "FE3E0007DB01"
                                               << "Aucun angle";
        QTest::newRow("lighting unknown") << TargetKind::frame << "FFFFFFFFFF"
                                          << "Aucun angle";
        QTest::newRow("wrong identifier") << TargetKind::frame << "094 FE3E0007DB00"
                                          << "Aucun angle";
    }
    void refused()
    {
        QFETCH(TargetKind, kind);
        QFETCH(QString, typed);
        QFETCH(QString, says);
        const TargetParse parse = parseTarget(kind, typed.toStdString());
        QVERIFY(!parse.target);
        const QString error = QString::fromStdString(parse.error);
        QVERIFY2(error.contains(says), qPrintable(error));
    }

    void reached_data()
    {
        QTest::addColumn<TargetKind>("kind");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("sensorInFront");
        QTest::addColumn<float>("dial");
        QTest::addColumn<float>("switchPosition");
        QTest::addColumn<bool>("reached");

        QTest::newRow("angle reached") << TargetKind::angle << "-45" << true << -45.0f << 0.0f << true;
        // The window shows the angle rounded: -45.4 reads -45°.
        QTest::newRow("angle reached when rounded") << TargetKind::angle << "-45" << true << -45.4f << 0.0f << true;
        QTest::newRow("angle one off") << TargetKind::angle << "-45" << true << -44.4f << 0.0f << false;
        QTest::newRow("angle other mock-up") << TargetKind::angle << "0" << false << 0.0f << 0.0f << false;
        QTest::newRow("position reached") << TargetKind::position << "3" << false << 0.0f << 3.0f << true;
        QTest::newRow("position other") << TargetKind::position << "3" << false << 0.0f << 2.0f << false;
        QTest::newRow("position other mock-up") << TargetKind::position << "0" << true << 0.0f << 0.0f << false;
        QTest::newRow("sensor frame reached")
            << TargetKind::frame << "305 00000007DB00" << true << 0.2f << 0.0f << true;
        QTest::newRow("lighting frame reached") << TargetKind::frame << "4000080000" << false << 0.0f << 1.0f << true;
        QTest::newRow("lighting frame other") << TargetKind::frame << "4000080000" << false << 0.0f << 0.0f << false;
    }
    void reached()
    {
        QFETCH(TargetKind, kind);
        QFETCH(QString, typed);
        QFETCH(bool, sensorInFront);
        QFETCH(float, dial);
        QFETCH(float, switchPosition);
        const TargetParse parse = parseTarget(kind, typed.toStdString());
        QVERIFY2(parse.target, parse.error.c_str());
        QTEST(targetReached(*parse.target, sensorInFront, dial, switchPosition), "reached");
    }
};

QTEST_APPLESS_MAIN(TestExerciseTarget)
#include "tst_exercisetarget.moc"
