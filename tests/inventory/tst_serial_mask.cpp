#include "inventory/serial_mask.h"

#include <QTest>

using dv::SerialTemplate;

class TestSerialMask : public QObject
{
    Q_OBJECT

private slots:
    void checkSerialFormat_data();
    void checkSerialFormat();
    void resolveSerialMask_data();
    void resolveSerialMask();
    void seriesMask_data();
    void seriesMask();
    void isPassengerPattern_data();
    void isPassengerPattern();
    void serialPositionOrder_data();
    void serialPositionOrder();
    void compareSerials_data();
    void compareSerials();
};

void TestSerialMask::checkSerialFormat_data()
{
    QTest::addColumn<QString>("tagType");
    QTest::addColumn<QString>("begin");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("serial");
    QTest::addColumn<bool>("valid");

    const QString pas = QStringLiteral("PASSENGER");
    const QString plate = QStringLiteral("a99aaa");
    QTest::newRow("plate of 6") << "P" << plate << plate << pas << "A12BCD" << true;
    QTest::newRow("plate of 7, longer than the template")
        << "P" << plate << plate << pas << "A12BCDE" << true;
    QTest::newRow("plate of 6 under a 4-wide template") << "P"
                                                        << "9999"
                                                        << "9999"
                                                        << ""
                                                        << "1234AB" << true;
    QTest::newRow("plate of 5") << "P" << plate << plate << pas << "A12BC" << false;
    QTest::newRow("plate of 8") << "P" << plate << plate << pas << "A12BCDEF" << false;
    QTest::newRow("plate, second counting position 0") << "P" << plate << plate << pas << "A05BCD" << false;
    QTest::newRow("decal, second counting position 0") << "C" << plate << plate << pas << "A05BCD" << true;
    QTest::newRow("plate, 0 at second of the order, not position 2") << "P"
                                                                     << "aaaa99"
                                                                     << "aaaa99"
                                                                     << ""
                                                                     << "ABCD05" << false;
    QTest::newRow("plate, 0 elsewhere") << "P"
                                        << "aaaa99"
                                        << "aaaa99"
                                        << ""
                                        << "ABCD50" << true;
    QTest::newRow("I on a plate") << "P" << plate << plate << pas << "A12BID" << false;
    QTest::newRow("Q on a decal") << "C" << plate << plate << ""
                                  << "A12BQD" << false;
    QTest::newRow("I and Q elsewhere") << "D" << plate << plate << ""
                                       << "I12BQD" << true;
    QTest::newRow("O anywhere") << "D" << plate << plate << ""
                                << "A12BOD" << false;
    QTest::newRow("space in an unchecked position") << "D"
                                                    << "a99xaa"
                                                    << "a99xaa"
                                                    << ""
                                                    << "A12 CD" << false;
    QTest::newRow("length other than the template's") << "D"
                                                      << "999999"
                                                      << "999999"
                                                      << ""
                                                      << "12345" << false;
    QTest::newRow("letter where a digit belongs") << "D"
                                                  << "999999"
                                                  << "999999"
                                                  << ""
                                                  << "12345A" << false;
    QTest::newRow("digit where a letter belongs") << "D"
                                                  << "aa9999"
                                                  << "aa9999"
                                                  << ""
                                                  << "A11234" << false;
    QTest::newRow("lower-case letter") << "D"
                                       << "aa9999"
                                       << "aa9999"
                                       << ""
                                       << "Ab1234" << false;
    QTest::newRow("x takes either") << "D"
                                    << "xx9999"
                                    << "xx9999"
                                    << ""
                                    << "1B1234" << true;
    QTest::newRow("fixed letter within range") << "D"
                                               << "A99aaa"
                                               << "C99aaa"
                                               << ""
                                               << "B12XYZ" << true;
    QTest::newRow("fixed letter at the low end") << "D"
                                                 << "A99aaa"
                                                 << "C99aaa"
                                                 << ""
                                                 << "A12XYZ" << true;
    QTest::newRow("fixed letter at the high end") << "D"
                                                  << "A99aaa"
                                                  << "C99aaa"
                                                  << ""
                                                  << "C12XYZ" << true;
    QTest::newRow("fixed letter out of range") << "D"
                                               << "A99aaa"
                                               << "C99aaa"
                                               << ""
                                               << "D12XYZ" << false;
    QTest::newRow("fixed letter, end template too short") << "D"
                                                          << "A99aaa"
                                                          << ""
                                                          << ""
                                                          << "B12XYZ" << false;
    QTest::newRow("other template characters unchecked") << "D"
                                                         << "99-99"
                                                         << "99-99"
                                                         << ""
                                                         << "12/34" << true;
    QTest::newRow("empty serial, empty template") << "D"
                                                  << ""
                                                  << ""
                                                  << ""
                                                  << "" << true;
    QTest::newRow("empty serial, empty template, decal") << "C"
                                                         << ""
                                                         << ""
                                                         << ""
                                                         << "" << true;
    QTest::newRow("empty serial, empty template, plate") << "P"
                                                         << ""
                                                         << ""
                                                         << ""
                                                         << "" << false;
    QTest::newRow("empty serial, template not empty") << "D"
                                                      << "999"
                                                      << "999"
                                                      << ""
                                                      << "" << false;
    QTest::newRow("only the first 10 characters count") << "D"
                                                        << "9999999999"
                                                        << "9999999999"
                                                        << ""
                                                        << "1234567890XYZ" << true;
}

void TestSerialMask::checkSerialFormat()
{
    QFETCH(QString, tagType);
    QFETCH(QString, begin);
    QFETCH(QString, end);
    QFETCH(QString, description);
    QFETCH(QString, serial);
    QFETCH(bool, valid);
    QCOMPARE(dv::checkSerialFormat(serial, SerialTemplate{description, tagType, begin, end}), valid);
}

void TestSerialMask::resolveSerialMask_data()
{
    QTest::addColumn<QString>("serial");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("mask");

    QTest::newRow("letters and digits") << "AB1234"
                                        << "xx9999"
                                        << "aa9999";
    QTest::newRow("run of x") << "1A2B3C"
                              << "xxxxxx"
                              << "9a9a9a";
    QTest::newRow("past the serial's end") << "12"
                                           << "xxxx"
                                           << "99aa";
    QTest::newRow("other characters copied") << "1-2"
                                             << "xA-9x"
                                             << "9A-9a";
    QTest::newRow("non-alphanumeric gives a") << "-"
                                              << "x"
                                              << "a";
}

void TestSerialMask::resolveSerialMask()
{
    QFETCH(QString, serial);
    QFETCH(QString, pattern);
    QFETCH(QString, mask);
    QCOMPARE(dv::resolveSerialMask(serial, pattern), mask);
}

void TestSerialMask::seriesMask_data()
{
    QTest::addColumn<QString>("tagType");
    QTest::addColumn<QString>("begin");
    QTest::addColumn<QString>("serial");
    QTest::addColumn<QString>("mask");

    QTest::newRow("plate of 6, template ignored") << "P"
                                                  << "999999"
                                                  << "A12BCD"
                                                  << "a99aaa";
    QTest::newRow("plate of 7") << "P"
                                << "a99aaa"
                                << "1ABC234"
                                << "9aaa999";
    QTest::newRow("plate of 5 has none") << "P"
                                         << "a99aaa"
                                         << "A12BC"
                                         << "";
    QTest::newRow("plate of 8 has none") << "P"
                                         << "a99aaa"
                                         << "A12BCDEF"
                                         << "";
    QTest::newRow("decal: begin template resolved") << "C"
                                                    << "xx9999"
                                                    << "AB1234"
                                                    << "aa9999";
    QTest::newRow("fixed letters kept") << "D"
                                        << "A99xxx"
                                        << "B12C3D"
                                        << "A99a9a";
    QTest::newRow("empty template") << "Q"
                                    << ""
                                    << ""
                                    << "";
}

void TestSerialMask::seriesMask()
{
    QFETCH(QString, tagType);
    QFETCH(QString, begin);
    QFETCH(QString, serial);
    QFETCH(QString, mask);
    QCOMPARE(dv::seriesMask(serial, SerialTemplate{QStringLiteral("ANY"), tagType, begin, begin}), mask);
}

void TestSerialMask::isPassengerPattern_data()
{
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("mask");
    QTest::addColumn<bool>("passenger");

    QTest::newRow("passenger") << "PASSENGER"
                               << "a99aaa" << true;
    QTest::newRow("other description") << "TRUCK"
                                       << "a99aaa" << false;
    QTest::newRow("description in lower case") << "Passenger"
                                               << "a99aaa" << false;
    QTest::newRow("description with a space") << "PASSENGER "
                                              << "a99aaa" << false;
    QTest::newRow("other mask") << "PASSENGER"
                                << "999aaa" << false;
    QTest::newRow("unresolved template") << "PASSENGER"
                                         << "xxxxxx" << false;
}

void TestSerialMask::isPassengerPattern()
{
    QFETCH(QString, description);
    QFETCH(QString, mask);
    QFETCH(bool, passenger);
    QCOMPARE(dv::isPassengerPattern(description, mask), passenger);
}

void TestSerialMask::serialPositionOrder_data()
{
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QList<int>>("order");

    QTest::newRow("passenger") << "PASSENGER"
                               << "a99aaa" << QList<int>{3, 2, 1, 6, 5, 4};
    QTest::newRow("same mask, other description") << "TRUCK"
                                                  << "a99aaa" << QList<int>{3, 2, 6, 5, 4, 1};
    QTest::newRow("digits then letters") << "TRUCK"
                                         << "999aaa" << QList<int>{3, 2, 1, 6, 5, 4};
    QTest::newRow("letters then digits") << "TRUCK"
                                         << "aa9999" << QList<int>{6, 5, 4, 3, 2, 1};
    QTest::newRow("digits count first wherever they stand") << ""
                                                            << "9a9a" << QList<int>{3, 1, 4, 2};
    QTest::newRow("fixed letters, x and others do not count") << ""
                                                              << "Ax9-a" << QList<int>{3, 5};
    QTest::newRow("no counting position") << ""
                                          << "ABC" << QList<int>{};
    QTest::newRow("empty mask") << ""
                                << "" << QList<int>{};
}

void TestSerialMask::serialPositionOrder()
{
    QFETCH(QString, description);
    QFETCH(QString, mask);
    QFETCH(QList<int>, order);
    QCOMPARE(dv::serialPositionOrder(description, mask), order);
}

void TestSerialMask::compareSerials_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<bool>("passenger");
    QTest::addColumn<int>("sign");

    QTest::newRow("equal") << "A12BCD"
                           << "A12BCD" << false << 0;
    QTest::newRow("letters before digits") << "A99BCD"
                                           << "A10BCE" << false << -1;
    QTest::newRow("first letter most significant") << "B10BCD"
                                                   << "A10BCE" << false << 1;
    QTest::newRow("passenger: first letter after the others") << "B10BCD"
                                                              << "A10BCE" << true << -1;
    QTest::newRow("passenger: first letter before the digits") << "B10BCD"
                                                               << "A99BCD" << true << 1;
    QTest::newRow("passenger: digit in first place") << "1BC"
                                                     << "2BC" << true << -1;
    QTest::newRow("shorter key first when a prefix") << "AB"
                                                     << "AB1" << false << -1;
    QTest::newRow("other characters left out") << "A-1"
                                               << "A1" << false << 0;
    QTest::newRow("lower-case letters left out") << "aB1"
                                                 << "B1" << false << 0;
    QTest::newRow("only the first 10 characters count") << "1234567890A"
                                                        << "1234567890B" << false << 0;
}

void TestSerialMask::compareSerials()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(bool, passenger);
    QFETCH(int, sign);
    const auto signOf = [](int v) { return (v > 0) - (v < 0); };
    QCOMPARE(signOf(dv::compareSerials(a, b, passenger)), sign);
    QCOMPARE(signOf(dv::compareSerials(b, a, passenger)), -sign);
}

QTEST_GUILESS_MAIN(TestSerialMask)
#include "tst_serial_mask.moc"
