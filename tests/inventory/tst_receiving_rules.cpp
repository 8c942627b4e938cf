/*
 * Tests the receiving form's rules for serialized inventory. refreshReceiving takes an optional
 * template and the typed beginning serial, ending serial and quantity, and returns the form state:
 * whether the fields are enabled, cases or units mode, the quantity limit, whether Save is
 * enabled, and the mask labels. checkReceipt takes the same entry and the stored ranges. It either
 * refuses with a message and the field to focus, or returns a plan with the item count. The
 * helpers seriesMask, collidesWithSeries and itemSerials are also tested on their own, using the
 * order in which passenger serials advance.
 */
#include "inventory/receiving_rules.h"

#include <QTest>

using namespace dv;

// Registers ReceivingField with Qt's meta-type system, so check_data can keep the expected focus
// field in a column and QTEST can compare it.
Q_DECLARE_METATYPE(dv::ReceivingField)

namespace {

// Uses the same mask text for the begin and end serial, which is why refresh expects the end label
// to equal the begin label.
ReceivingTemplate makeTemplate(const QString& description, const QString& tagType, const QString& invType,
                               const QString& begin)
{
    return {1, {description, tagType, begin, begin}, invType, 12};
}

ReceivingTemplate templateNamed(const QString& name)
{
    if (name == QLatin1String("PASSENGER"))
        return makeTemplate(name, "P", "D", "a99aaa");
    if (name == QLatin1String("CYCLE"))
        return makeTemplate(name, "C", "D", "aa999");
    if (name == QLatin1String("DECAL 2027"))
        return makeTemplate(name, "D", "D", "aa9999");
    if (name == QLatin1String("DEALER PLATE"))
        return makeTemplate(name, "DL", "N", "9999aa");
    if (name == QLatin1String("TRUCK"))
        return makeTemplate(name, "TK", "D", "999aaa");
    // Any other name falls through to a template with an empty mask. This includes the empty name
    // of the "no series" row and "TEMP TAG FORMS", and the quantities-only rows rely on it.
    return makeTemplate(name, "F", "Q", "");
}

// The passenger series A10BCD..B19BCD (100 plates) received before.
const QList<SerialRange> passengerVault{{"A10BCD", "B19BCD"}};

} // namespace

class TestReceivingRules : public QObject
{
    Q_OBJECT

private slots:
    // Each row gives a template name and the three typed entries, then the state refreshReceiving
    // must return for them.
    void refresh_data()
    {
        QTest::addColumn<QString>("templateName"); // empty: no series chosen
        QTest::addColumn<QString>("serialBeg");
        QTest::addColumn<QString>("serialEnd");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<bool>("cases");
        QTest::addColumn<int>("limit");
        QTest::addColumn<bool>("save");
        QTest::addColumn<QString>("beginLabel");
        QTest::addColumn<QString>("unitLabel");

        // With no template, the fields stay disabled and Save stays off, even though both serials
        // and a quantity are typed.
        QTest::newRow("no series") << ""
                                   << "A10BCD"
                                   << "B19BCD"
                                   << "2" << false << 10000 << false << ""
                                   << "(units)";
        // Passenger plates count in cases with a limit of 50, and their label puts a placeholder
        // before the mask. The cycle row shows that cases mode alone does not add that prefix.
        QTest::newRow("passenger in cases") << "PASSENGER"
                                            << "A10BCD"
                                            << "B19BCD"
                                            << "2" << true << 50 << true << "xxxxxx /a99aaa"
                                            << "(cases)";
        // The limit is inclusive: 50 cases keeps Save enabled, and 51 turns it off.
        QTest::newRow("50 cases") << "PASSENGER"
                                  << "A10BCD"
                                  << "B19BCD"
                                  << "50" << true << 50 << true << "xxxxxx /a99aaa"
                                  << "(cases)";
        QTest::newRow("51 cases") << "PASSENGER"
                                  << "A10BCD"
                                  << "B19BCD"
                                  << "51" << true << 50 << false << "xxxxxx /a99aaa"
                                  << "(cases)";
        QTest::newRow("cycle in cases, no prefix") << "CYCLE"
                                                   << "AB010"
                                                   << "AB059"
                                                   << "1" << true << 50 << true << "aa999"
                                                   << "(cases)";
        // Units mode allows up to 10000. The next row shows that 10001 disables Save.
        QTest::newRow("decal in units") << "DECAL 2027"
                                        << "DC0001"
                                        << "DC0100"
                                        << "10000" << false << 10000 << true << "aa9999"
                                        << "(units)";
        QTest::newRow("over 10000 units") << "DECAL 2027"
                                          << "DC0001"
                                          << "DC0100"
                                          << "10001" << false << 10000 << false << "aa9999"
                                          << "(units)";
        // A quantity of zero or an empty quantity disables Save even when both serials are
        // present, and so does a missing ending serial.
        QTest::newRow("quantity 0") << "DECAL 2027"
                                    << "DC0001"
                                    << "DC0001"
                                    << "0" << false << 10000 << false << "aa9999"
                                    << "(units)";
        QTest::newRow("quantity empty") << "DECAL 2027"
                                        << "DC0001"
                                        << "DC0001"
                                        << "" << false << 10000 << false << "aa9999"
                                        << "(units)";
        QTest::newRow("ending serial missing") << "DECAL 2027"
                                               << "DC0001"
                                               << ""
                                               << "1" << false << 10000 << false << "aa9999"
                                               << "(units)";
        // A template with no mask enables Save on the quantity alone, with both serials empty and
        // an empty label.
        QTest::newRow("quantities only, no serials") << "TEMP TAG FORMS"
                                                     << ""
                                                     << ""
                                                     << "500" << false << 10000 << true << ""
                                                     << "(units)";
    }
    void refresh()
    {
        QFETCH(QString, templateName);
        QFETCH(QString, serialBeg);
        QFETCH(QString, serialEnd);
        QFETCH(QString, quantity);
        const ReceivingTemplate tpl = templateNamed(templateName);
        // The null pointer for an empty name is the case that the fieldsEnabled comparison below
        // checks.
        const ReceivingState state =
            refreshReceiving(templateName.isEmpty() ? nullptr : &tpl, {serialBeg, serialEnd, quantity});
        QCOMPARE(state.fieldsEnabled, !templateName.isEmpty());
        QTEST(state.casesMode, "cases");
        QTEST(state.quantityMax, "limit");
        QTEST(state.saveEnabled, "save");
        QTEST(state.beginLabel, "beginLabel");
        QTEST(state.unitLabel, "unitLabel");
        if (!templateName.isEmpty())
            QCOMPARE(state.endLabel, state.beginLabel); // the end template equals the begin one here
    }

    // resetEntry blanks both serials and sets the quantity to the text "0". With a real template,
    // that state alone must not enable Save.
    void resetLeavesSaveDisabled()
    {
        const ReceivingTemplate tpl = templateNamed("PASSENGER");
        const ReceivingEntry entry = resetEntry();
        QVERIFY(entry.serialBeg.isEmpty() && entry.serialEnd.isEmpty());
        QCOMPARE(entry.quantity, QStringLiteral("0"));
        QVERIFY(!refreshReceiving(&tpl, entry).saveEnabled);
    }

    // Every row runs through checkReceipt against passengerVault. An empty message means a plan
    // with the given count is expected; otherwise a refusal with that text and that focus is
    // expected.
    void check_data()
    {
        QTest::addColumn<QString>("templateName");
        QTest::addColumn<QString>("serialBeg");
        QTest::addColumn<QString>("serialEnd");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("message"); // empty: accepted
        QTest::addColumn<ReceivingField>("focus");
        QTest::addColumn<int>("count");

        const QString format = "The beginning serial does not match the required format.";
        const QString endFormat = "The ending serial does not match the required format.";
        const QString duplicate =
            "Using the beginning serial and ending serial specified, duplicate inventory would be generated.";
        // Two cases are 100 plates: C10 to C99 gives 90, and D10 to D19 gives ten more, so the
        // ending must be D19BCD.
        QTest::newRow("2 cases of passenger plates") << "PASSENGER"
                                                     << "C10BCD"
                                                     << "D19BCD"
                                                     << "2"
                                                     << "" << ReceivingField::Series << 100;
        // An ending one plate short is refused. The message names the expected ending, and focus
        // goes to the ending serial.
        QTest::newRow("wrong ending in cases")
            << "PASSENGER"
            << "C10BCD"
            << "D18BCD"
            << "2"
            << "The ending serial number should be D19BCD using a batch count of 2."
            << ReceivingField::SerialEnd << 0;
        // The message repeats the quantity exactly as typed, leading zero included.
        QTest::newRow("quantity as typed")
            << "PASSENGER"
            << "C10BCD"
            << "C10BCD"
            << "02"
            << "The ending serial number should be D19BCD using a batch count of 02."
            << ReceivingField::SerialEnd << 0;
        // With a quantity of one, the ending must equal the beginning; the next row refuses any
        // other ending.
        QTest::newRow("quantity 1 ends where it begins") << "DECAL 2027"
                                                         << "DC0001"
                                                         << "DC0001"
                                                         << "1"
                                                         << "" << ReceivingField::Series << 1;
        QTest::newRow("quantity 1, other ending")
            << "DECAL 2027"
            << "DC0001"
            << "DC0002"
            << "1"
            << "The ending serial number should be DC0001 using a batch count of 1."
            << ReceivingField::SerialEnd << 0;
        // Both serials fail the format here, and only the beginning one is reported.
        QTest::newRow("beginning checked first") << "PASSENGER"
                                                 << "A05BCD"
                                                 << "XO1BCD"
                                                 << "2" << format << ReceivingField::SerialBeg << 0;
        QTest::newRow("ending format") << "PASSENGER"
                                       << "C10BCD"
                                       << "DO1BCD"
                                       << "2" << endFormat << ReceivingField::SerialEnd << 0;
        // The beginning is one character longer than the mask. That format refusal comes before
        // any check of the ending against the quantity.
        QTest::newRow("format before ending serial") << "DECAL 2027"
                                                     << "DC00001"
                                                     << "DC0001"
                                                     << "1" << format << ReceivingField::SerialBeg << 0;
        // This range lies inside A10BCD..B19BCD from passengerVault, so it is refused as duplicate
        // inventory, with focus on the beginning serial.
        QTest::newRow("inside an existing series") << "PASSENGER"
                                                   << "A20BCD"
                                                   << "A69BCD"
                                                   << "1" << duplicate << ReceivingField::SerialBeg << 0;
        // Serials 0001AB to 0250AB give 250 items, which matches the typed quantity.
        QTest::newRow("series by serials only") << "DEALER PLATE"
                                                << "0001AB"
                                                << "0250AB"
                                                << "250"
                                                << "" << ReceivingField::Series << 250;
        // With no mask, the count is the typed quantity and no serials are needed.
        QTest::newRow("quantities only") << "TEMP TAG FORMS"
                                         << ""
                                         << ""
                                         << "500"
                                         << "" << ReceivingField::Series << 500;
    }
    void check()
    {
        QFETCH(QString, templateName);
        QFETCH(QString, serialBeg);
        QFETCH(QString, serialEnd);
        QFETCH(QString, quantity);
        QFETCH(QString, message);
        const ReceiptCheck result =
            checkReceipt(templateNamed(templateName), {serialBeg, serialEnd, quantity}, passengerVault);
        // Exactly one of refusal and plan must be set, depending on whether the row expects a
        // message.
        QCOMPARE(result.refusal.has_value(), !message.isEmpty());
        QCOMPARE(result.plan.has_value(), message.isEmpty());
        if (result.refusal) {
            QCOMPARE(result.refusal->message, message);
            QTEST(result.refusal->focus, "focus");
        } else {
            QTEST(result.plan->count, "count");
        }
    }

    // The quantities-only plan stores the text "N/A" in both serial fields, not empty strings.
    void quantitiesOnlyCarriesNoSerials()
    {
        const ReceiptCheck result = checkReceipt(templateNamed("TEMP TAG FORMS"), {"", "", "500"}, {});
        QVERIFY(result.plan);
        QCOMPARE(result.plan->serialBeg, QStringLiteral("N/A"));
        QCOMPARE(result.plan->serialEnd, QStringLiteral("N/A"));
    }

    void collision_data()
    {
        QTest::addColumn<QString>("begin");
        QTest::addColumn<QString>("end");
        QTest::addColumn<bool>("collides");
        // Existing: A10BCD..B19BCD. Passenger serials sort by the letters after the
        // first, then the first letter, then the digits: Z99BCC comes right before A10BCD.
        QTest::newRow("inside") << "A20BCD"
                                << "A69BCD" << true;
        // Starts before the stored range, because Z60BCC sorts before A10BCD, and ends inside it.
        QTest::newRow("over the beginning") << "Z60BCC"
                                            << "A19BCD" << true;
        QTest::newRow("over the end") << "B10BCD"
                                      << "B59BCD" << true;
        QTest::newRow("the same range") << "A10BCD"
                                        << "B19BCD" << true;
        // Covers the whole stored range, from before its start to after its end.
        QTest::newRow("enclosing") << "Z60BCC"
                                   << "C10BCD" << true;
        // Ranges that touch the stored one without sharing a serial do not collide: B20BCD follows
        // B19BCD, and Z99BCC precedes A10BCD.
        QTest::newRow("right after") << "B20BCD"
                                     << "B69BCD" << false;
        QTest::newRow("right before") << "Z50BCC"
                                      << "Z99BCC" << false;
        // Serials that do not fit the passenger shape must not collide, even though their leading
        // characters would place them inside the stored range.
        QTest::newRow("7 characters, other shape") << "A10BCDE"
                                                   << "B19BCDE" << false;
        QTest::newRow("digit last, other shape") << "A10BC1"
                                                 << "A59BC1" << false;
    }
    void collision()
    {
        QFETCH(QString, begin);
        QFETCH(QString, end);
        const ReceivingTemplate tpl = templateNamed("PASSENGER");
        // The mask comes from the beginning serial and the template's masks, so the shape rows are
        // checked with whatever mask seriesMask picks for them.
        const QString mask = seriesMask(begin, tpl.serial);
        QTEST(collidesWithSeries(tpl, mask, {begin, end}, passengerVault), "collides");
    }

    void passengerItemsCountFirstLetterAfterDigits()
    {
        const ReceivingTemplate tpl = templateNamed("PASSENGER");
        // A plan of 100 items from A10BCD to B19BCD runs A10 to A99 at indexes 0 to 89, then B10
        // to B19. The digits restart at 10, not 00, when the first letter advances.
        const QStringList serials = itemSerials(tpl, {"A10BCD", "B19BCD", "a99aaa", 100});
        QCOMPARE(serials.size(), 100);
        QCOMPARE(serials.at(89), QStringLiteral("A99BCD"));
        QCOMPARE(serials.at(90), QStringLiteral("B10BCD"));
        QCOMPARE(serials.last(), QStringLiteral("B19BCD"));
    }

    // Running past the last serial of the mask is a typing mistake: refused with
    // the reason for the clerk, never thrown as a program error.
    void carryPastTheLastPositionIsRefused_data()
    {
        QTest::addColumn<QString>("templateName");
        QTest::addColumn<QString>("serialBeg");
        QTest::addColumn<QString>("serialEnd");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("message");
        // The advance is the item count less one, so two units need one step past 999ZZZ.
        QTest::newRow("truck, last serial, 2 units")
            << "TRUCK"
            << "999ZZZ"
            << "999ZZZ"
            << "2"
            << "Serial number \"999ZZZ\" cannot be advanced by 1 item: that runs past the last serial "
               "number of the series mask \"999aaa\".";
        // Twenty units need 19 steps from ZZ9990, but only nine remain up to ZZ9999, so the entry
        // is refused even though the typed ending is ZZ9999.
        QTest::newRow("decal, ten short of the end, 20 units")
            << "DECAL 2027"
            << "ZZ9990"
            << "ZZ9999"
            << "20"
            << "Serial number \"ZZ9990\" cannot be advanced by 19 items: that runs past the last serial "
               "number of the series mask \"aa9999\".";
        // One passenger case is 50 items, so the check tries to advance 49 from this plate.
        QTest::newRow("passenger, last plate, 1 case")
            << "PASSENGER"
            << "Z99ZZZ"
            << "Z99ZZZ"
            << "1"
            << "Serial number \"Z99ZZZ\" cannot be advanced by 49 items: that runs past the last serial "
               "number of the series mask \"a99aaa\".";
    }
    void carryPastTheLastPositionIsRefused()
    {
        QFETCH(QString, templateName);
        QFETCH(QString, serialBeg);
        QFETCH(QString, serialEnd);
        QFETCH(QString, quantity);
        const ReceiptCheck result =
            checkReceipt(templateNamed(templateName), {serialBeg, serialEnd, quantity}, {});
        QVERIFY(!result.plan);
        QVERIFY(result.refusal);
        QTEST(result.refusal->message, "message");
        // The refusal focuses the beginning serial even though an ending serial was typed.
        QCOMPARE(result.refusal->focus, ReceivingField::SerialBeg);
    }
};

// QTEST_GUILESS_MAIN builds a main that runs every private slot without a GUI application. The moc
// include supplies the meta-object code for the class declared in this source file.
QTEST_GUILESS_MAIN(TestReceivingRules)
#include "tst_receiving_rules.moc"
