#include "core/errors.h"
#include "inventory/serial_advance.h"
#include "inventory/serial_mask.h"

#include <QTest>

#include <random>

namespace {

// One random case: a serial under a mask, with the series' description and tag type.
struct Case
{
    QString serial;
    QString mask;
    QString description;
    QString tagType;
    int steps = 0;

    QString describe() const
    {
        return QStringLiteral("serial \"%1\" mask \"%2\" description \"%3\" tag \"%4\" steps %5")
            .arg(serial, mask, description, tagType)
            .arg(steps);
    }
};

// Deterministic cases (a fixed seed and only the engine's raw output, so every
// platform draws the same table).
class CaseMaker
{
public:
    explicit CaseMaker(quint32 seed) : m_engine(seed) {}

    int below(int n) { return int(m_engine() % quint32(n)); }
    bool chance(int percent) { return below(100) < percent; }
    QChar pick(const char* from) { return QLatin1Char(from[below(int(qstrlen(from)))]); }

    // A series mask with at least one counting position and a serial that fits
    // it, except that about `oddPercent` in a hundred of its characters are ones
    // a position does not count through (I, O, Q, punctuation, lower case, "0").
    Case make(int oddPercent, int maxSteps)
    {
        Case c;
        const bool passenger = chance(15);
        c.mask = passenger ? QStringLiteral("a99aaa") : randomMask();
        c.description = passenger || chance(30) ? QStringLiteral("PASSENGER") : QStringLiteral("TRUCK");
        c.tagType = QString(pick("PCDNQ"));
        for (const QChar shape : c.mask)
            c.serial.append(charFor(shape, oddPercent));
        c.steps = chance(60) ? below(300) : below(maxSteps + 1);
        return c;
    }

private:
    QString randomMask()
    {
        const int length = 1 + below(dv::kSerialWidth);
        QString mask;
        for (int i = 0; i < length; ++i)
            mask.append(pick("99999aaaaA-"));
        if (!mask.contains(QLatin1Char('9')) && !mask.contains(QLatin1Char('a')))
            mask[below(length)] = QLatin1Char('9');
        return mask;
    }

    QChar charFor(QChar shape, int oddPercent)
    {
        if (chance(oddPercent))
            return pick("IOQ0/:@[z9Z");
        if (shape == QLatin1Char('9'))
            return chance(20) ? QLatin1Char('9') : pick("0123456789");
        if (shape == QLatin1Char('a'))
            return chance(20) ? QLatin1Char('Z') : pick("ABCDEFGHJKLMNPRSTUVWXYZ");
        return shape == QLatin1Char('A') ? pick("ABC") : shape;
    }

    std::mt19937 m_engine;
};

QString advanceOne(const Case& c, const QString& serial)
{
    return dv::advanceSerial(serial, c.mask, c.description, c.tagType, 1).serial;
}

} // namespace

class TestSerialAdvance : public QObject
{
    Q_OBJECT

private slots:
    void examples_data();
    void examples();
    void refusals_data();
    void refusals();
    void arithmeticMatchesStepping_data();
    void arithmeticMatchesStepping();
    void neverSortsLowerNorLandsOnIOQ();
};

void TestSerialAdvance::examples_data()
{
    QTest::addColumn<QString>("serial");
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("tagType");
    QTest::addColumn<int>("steps");
    QTest::addColumn<QString>("expected");

    const QString pas = QStringLiteral("PASSENGER");
    const QString plate = QStringLiteral("a99aaa");
    QTest::newRow("zero steps") << "A12BCD" << plate << pas << "P" << 0 << "A12BCD";
    QTest::newRow("plain step") << "A12BCD" << plate << pas << "P" << 1 << "A13BCD";
    QTest::newRow("passenger: digits carry into the first letter")
        << "A99BCD" << plate << pas << "P" << 1 << "B10BCD";
    QTest::newRow("passenger: O skipped on carry") << "N99BCD" << plate << pas << "P" << 1 << "P10BCD";
    QTest::newRow("passenger: first letter carries into the last")
        << "Z99BCD" << plate << pas << "P" << 1 << "A10BCE";
    QTest::newRow("other description: digits carry into the last letter") << "A99BCD" << plate << "TRUCK"
                                                                          << "P" << 1 << "A10BCE";
    QTest::newRow("carry through digits into a letter") << "AB9999"
                                                        << "aa9999"
                                                        << ""
                                                        << "D" << 1 << "AC0000";
    QTest::newRow("I skipped on carry") << "AH9999"
                                        << "aa9999"
                                        << ""
                                        << "D" << 1 << "AJ0000";
    QTest::newRow("decal: second position never rests on 0") << "AB0999"
                                                             << "aa9999"
                                                             << ""
                                                             << "C" << 1 << "AB1010";
    QTest::newRow("other tag types count through 0") << "AB0999"
                                                     << "aa9999"
                                                     << ""
                                                     << "D" << 1 << "AB1000";
    QTest::newRow("49 steps") << "000001"
                              << "999999"
                              << ""
                              << "D" << 49 << "000050";
    QTest::newRow("two cases of passenger plates") << "A10BCD" << plate << pas << "P" << 99 << "B19BCD";
    QTest::newRow("first raise not filtered") << "AAH"
                                              << "aaa"
                                              << ""
                                              << "D" << 1 << "AAI";
    QTest::newRow("fixed characters stay") << "A1-9"
                                           << "A9-9"
                                           << ""
                                           << "D" << 1 << "A2-0";
    QTest::newRow("only the first 10 characters") << "0000000001XY"
                                                  << "9999999999"
                                                  << ""
                                                  << "D" << 1 << "0000000002";
    QTest::newRow("empty serial, empty mask") << ""
                                              << ""
                                              << ""
                                              << "Q" << 5 << "";
    QTest::newRow("no counting position, zero steps") << "ABC"
                                                      << "ABC"
                                                      << ""
                                                      << "D" << 0 << "ABC";
    QTest::newRow("largest count") << "0000000"
                                   << "9999999"
                                   << ""
                                   << "D" << 65535 << "0065535";
}

void TestSerialAdvance::examples()
{
    QFETCH(QString, serial);
    QFETCH(QString, mask);
    QFETCH(QString, description);
    QFETCH(QString, tagType);
    QFETCH(int, steps);
    QFETCH(QString, expected);
    const dv::SerialAdvance result = dv::advanceSerial(serial, mask, description, tagType, steps);
    QVERIFY2(result.ok(), qPrintable(result.error));
    QCOMPARE(result.serial, expected);
    QCOMPARE(result.value(), expected);
}

void TestSerialAdvance::refusals_data()
{
    QTest::addColumn<QString>("serial");
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("tagType");
    QTest::addColumn<int>("steps");

    QTest::newRow("carry out of the last digit") << "999"
                                                 << "999"
                                                 << "D" << 1;
    QTest::newRow("carry out of the last letter") << "ZZ"
                                                  << "aa"
                                                  << "D" << 1;
    QTest::newRow("carry out after many steps") << "0000"
                                                << "9999"
                                                << "D" << 65535;
    QTest::newRow("carry out of a decal's second position") << "19"
                                                            << "99"
                                                            << "C" << 81;
    QTest::newRow("no counting position") << "ABC"
                                          << "ABC"
                                          << "D" << 1;
    QTest::newRow("unresolved template") << "AB12"
                                         << "xxxx"
                                         << "D" << 1;
    QTest::newRow("empty mask") << "A1"
                                << ""
                                << "D" << 1;
    QTest::newRow("serial shorter than the mask") << "12"
                                                  << "999"
                                                  << "D" << 1;
    QTest::newRow("negative count") << "12"
                                    << "99"
                                    << "D" << -1;
    QTest::newRow("count too large") << "12"
                                     << "99"
                                     << "D" << 65536;
}

void TestSerialAdvance::refusals()
{
    QFETCH(QString, serial);
    QFETCH(QString, mask);
    QFETCH(QString, tagType);
    QFETCH(int, steps);
    const dv::SerialAdvance result = dv::advanceSerial(serial, mask, QStringLiteral("TRUCK"), tagType, steps);
    QVERIFY(!result.ok());
    QVERIFY(result.serial.isEmpty());
    QVERIFY2(result.error.contains(QLatin1Char('"') + serial + QLatin1Char('"')), qPrintable(result.error));
    try {
        (void)result.value();
        QFAIL("a refused advance must throw when its value is taken");
    } catch (const dv::Error& e) {
        QCOMPARE(e.message(), result.error);
    }
}

void TestSerialAdvance::arithmeticMatchesStepping_data()
{
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<int>("oddPercent");
    QTest::addColumn<int>("maxSteps");

    QTest::newRow("serials that fit their masks") << 1u << 0 << dv::kMaxAdvanceSteps;
    QTest::newRow("some characters off the cycles") << 2u << 15 << dv::kMaxAdvanceSteps;
    QTest::newRow("short runs, many odd characters") << 3u << 40 << 600;
}

// The lap-wise arithmetic of AdvanceSerial gives exactly what taking the steps
// one by one gives, refusals included; and n advances by one equal one by n.
void TestSerialAdvance::arithmeticMatchesStepping()
{
    QFETCH(quint32, seed);
    QFETCH(int, oddPercent);
    QFETCH(int, maxSteps);
    CaseMaker maker(seed);
    for (int i = 0; i < 1500; ++i) {
        const Case c = maker.make(oddPercent, maxSteps);
        const dv::SerialAdvance fast = dv::advanceSerial(c.serial, c.mask, c.description, c.tagType, c.steps);
        const dv::SerialAdvance slow =
            dv::advanceSerialStepwise(c.serial, c.mask, c.description, c.tagType, c.steps);
        QVERIFY2(fast.serial == slow.serial && fast.error == slow.error,
                 qPrintable(c.describe() + QStringLiteral(": fast \"%1\" %2, stepwise \"%3\" %4")
                                               .arg(fast.serial, fast.error, slow.serial, slow.error)));
        if (c.steps > 2000 || !fast.ok())
            continue;
        QString chained = c.serial;
        for (int n = 0; n < c.steps; ++n)
            chained = advanceOne(c, chained);
        QVERIFY2(
            chained == fast.serial,
            qPrintable(c.describe() +
                       QStringLiteral(": chained \"%1\", one advance \"%2\"").arg(chained, fast.serial)));
    }
}

// Walking a series item by item: each serial sorts after the one before, and a
// position that received a carry never shows I, O or Q.
void TestSerialAdvance::neverSortsLowerNorLandsOnIOQ()
{
    CaseMaker maker(4);
    for (int i = 0; i < 400; ++i) {
        const Case c = maker.make(0, 0);
        const bool passenger = dv::isPassengerPattern(c.description, c.mask);
        const QList<int> order = dv::serialPositionOrder(c.description, c.mask);
        QString serial = c.serial;
        for (int n = 0; n < 200; ++n) {
            const dv::SerialAdvance next = dv::advanceSerial(serial, c.mask, c.description, c.tagType, 1);
            if (!next.ok())
                break;
            QVERIFY2(
                dv::compareSerials(next.serial, serial, passenger) > 0,
                qPrintable(c.describe() + QStringLiteral(": \"%1\" after \"%2\"").arg(next.serial, serial)));
            for (int k = 1; k < order.size(); ++k) {
                const QChar now = next.serial.at(order.at(k) - 1);
                const bool carried = now != serial.at(order.at(k) - 1);
                QVERIFY2(!carried || !QStringLiteral("IOQ").contains(now),
                         qPrintable(c.describe() + QStringLiteral(": \"%1\"").arg(next.serial)));
            }
            serial = next.serial;
        }
    }
}

QTEST_GUILESS_MAIN(TestSerialAdvance)
#include "tst_serial_advance.moc"
