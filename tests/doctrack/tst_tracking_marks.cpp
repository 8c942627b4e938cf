/*
 * Tests TrackingMarks, which decides which controls of the tracking screen are enabled and whether
 * a field edit counts as a pending change. Each case builds a fresh TrackingMarks, calls open()
 * and then sets the shown, page, navigating and changed marks before asking. It then checks either
 * enabled() for a record state or changed() after fieldEdited(). enabledText turns the Enabled
 * flags into one string, so a data row names the expected controls.
 */
#include "doctrack/tracking_marks.h"

#include <QtTest>

using namespace dv;

namespace {

using Page = TrackingMarks::Page;

// The enabled controls as one text: "save cancel new delete print view navigator fields".
QString enabledText(const TrackingMarks::Enabled& e)
{
    QStringList on;
    // This array fixes the order of names, so expected strings list the controls in this order.
    const std::pair<bool, const char*> controls[] = {
        {e.save, "save"},   {e.cancel, "cancel"}, {e.newRecord, "new"},       {e.remove, "delete"},
        {e.print, "print"}, {e.view, "view"},     {e.navigator, "navigator"}, {e.fields, "fields"}};
    for (const auto& [enabled, name] : controls)
        if (enabled)
            on.append(QString::fromLatin1(name));
    return on.join(' ');
}

} // namespace

class TestTrackingMarks : public QObject
{
    Q_OBJECT

private slots:
    // With the tables closed nothing is enabled, even with edits pending. Pending edits allow only
    // save, cancel and fields. A dealer with no stored record allows new and navigator, and no
    // dealer leaves only the navigator.
    void enabling_data()
    {
        QTest::addColumn<bool>("tablesOpen");
        QTest::addColumn<bool>("changed");
        QTest::addColumn<bool>("stored");
        QTest::addColumn<bool>("isNew");
        QTest::addColumn<bool>("dealer");
        QTest::addColumn<QString>("enabled");
        QTest::newRow("stored record, nothing pending")
            << true << false << true << false << true << "new delete print view navigator fields";
        QTest::newRow("stored record with edits pending")
            << true << true << true << false << true << "save cancel fields";
        QTest::newRow("new record not yet saved")
            << true << true << false << true << true << "save cancel fields";
        QTest::newRow("dealer without records") << true << false << false << false << true << "new navigator";
        QTest::newRow("no dealer at all") << true << false << false << false << false << "navigator";
        QTest::newRow("tables not opened") << false << false << true << false << true << "";
        QTest::newRow("tables not opened, edits pending") << false << true << true << false << true << "";
    }
    void enabling()
    {
        QFETCH(bool, tablesOpen);
        QFETCH(bool, changed);
        QFETCH(bool, stored);
        QFETCH(bool, isNew);
        QFETCH(bool, dealer);
        QFETCH(QString, enabled);
        TrackingMarks marks;
        // open() comes before setChanged because opening clears the marks, as
        // openingClearsTheMarks shows.
        marks.open(tablesOpen);
        marks.setChanged(changed);
        // The braces build the record state as stored, isNew and dealer, in that order.
        QCOMPARE(enabledText(marks.enabled({stored, isNew, dealer})), enabled);
    }

    // An edit counts only from the Details page of a shown window, and never while
    // the navigator has the focus; what does not count leaves the mark as it was.
    void editsThatCount_data()
    {
        QTest::addColumn<bool>("shown");
        QTest::addColumn<bool>("details");
        QTest::addColumn<bool>("navigating");
        QTest::addColumn<bool>("counts");
        QTest::newRow("details page of the shown window") << true << true << false << true;
        QTest::newRow("window not shown yet") << false << true << false << false;
        QTest::newRow("documents page") << true << false << false << false;
        QTest::newRow("navigator has the focus") << true << true << true << false;
    }
    void editsThatCount()
    {
        QFETCH(bool, shown);
        QFETCH(bool, details);
        QFETCH(bool, navigating);
        QFETCH(bool, counts);
        // Each row runs once without and once with a pending mark. That shows an edit that does
        // not count never clears a mark already set.
        for (bool pending : {false, true}) {
            TrackingMarks marks;
            marks.open(true);
            if (shown)
                marks.setShown();
            marks.setPage(details ? Page::Details : Page::Documents);
            marks.setNavigating(navigating);
            marks.setChanged(pending);
            marks.fieldEdited();
            QCOMPARE(marks.changed(), pending || counts);
        }
    }

    void openingClearsTheMarks()
    {
        TrackingMarks marks;
        marks.setShown();
        marks.setNavigating(true);
        marks.setChanged(true);
        marks.setPage(Page::Details);
        // open() resets every mark set above, including returning the page to Documents.
        marks.open(true);
        QVERIFY(!marks.changed());
        QVERIFY(!marks.shown());
        QVERIFY(!marks.navigating());
        QCOMPARE(marks.page(), Page::Documents);
        // pageSwitchQuestion is a static text that needs no instance.
        QCOMPARE(TrackingMarks::pageSwitchQuestion(), QStringLiteral("Save Changes ?"));
    }
};

QTEST_GUILESS_MAIN(TestTrackingMarks)
#include "tst_tracking_marks.moc"
