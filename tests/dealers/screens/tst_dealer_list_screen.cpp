/*
 * Qt Test cases for the dealer list screen, each driven through a ScreenDriver that is made fresh
 * in init. They check the dealer and contact grids and their headers, and that clicking a dealer
 * makes it current and shows its contacts. They also check that the edit button and a double-click
 * open a modal edit screen on that dealer, that an insert shows at its place by name, and that
 * Alt+X and Escape close the screen. The two grid helpers read the view's model, so rows that are
 * scrolled out of view count too.
 */
#include "dealers/screens/dealer_list_screen.h"
#include "dealers/screens/screen_driver.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

using namespace dv;
using namespace dv::test;

namespace {

// Collects the horizontal header text of each model column, in column order.
QStringList headers(const QTableView* grid)
{
    QStringList out;
    for (int c = 0; c < grid->model()->columnCount(); ++c)
        out.append(grid->model()->headerData(c, Qt::Horizontal).toString());
    return out;
}

// Collects the display text of every row in column c.
QStringList column(const QTableView* grid, int c)
{
    QStringList out;
    for (int r = 0; r < grid->model()->rowCount(); ++r)
        out.append(grid->model()->index(r, c).data().toString());
    return out;
}

} // namespace

class TestDealerListScreen : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ScreenDriver<DealerListScreen>> m_s;
    // Clicks the centre of the row's first cell, which makes that dealer current.
    void chooseDealer(int row)
    {
        QTableView* grid = m_s->form->dealerGrid();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          grid->visualRect(grid->model()->index(row, 0)).center());
    }
    // Runs `open` and reads the caption and the name field of the modal screen it opens.
    QPair<QString, QString> editScreenOpenedBy(const std::function<void()>& action)
    {
        QPair<QString, QString> seen;
        // The zero timer is queued before action runs. If action opens a modal, the timer fires
        // inside its event loop, reads the caption and the name, and closes it; otherwise the pair
        // stays empty.
        QTimer::singleShot(0, this, [&] {
            QWidget* edit = QApplication::activeModalWidget();
            if (!edit)
                return;
            seen.first = edit->windowTitle();
            // The name field is found by its hint and is left empty in the pair when absent.
            if (auto* name = byHint<QLineEdit>(*edit, "Enter the dealership name"))
                seen.second = name->text();
            edit->close();
        });
        action();
        return seen;
    }

private slots:
    void init() { m_s = std::make_unique<ScreenDriver<DealerListScreen>>(); }
    void cleanup() { m_s.reset(); }

    void listsDealersWithTheChosenOnesContacts()
    {
        m_s->open();
        saveScreenshot(*m_s->form, "dealers");
        QCOMPARE(m_s->form->windowTitle(), QStringLiteral("Dealers"));
        QTableView* dealers = m_s->form->dealerGrid();
        QTableView* contacts = m_s->form->contactGrid();
        QCOMPARE(headers(dealers), (QStringList{"Name", "Phone", "FAX", "City", "ZEB Code", "ZIV License"}));
        QCOMPARE(headers(contacts), (QStringList{"Contact", "Title", "Phone", "Ext", "FAX", "EMail"}));
        QCOMPARE(column(dealers, 0),
                 (QStringList{"BAYSIDE FORD LINCOLN", "HARLAN FALLS CHEVROLET", "NEW ARDEN MOTOR SALES"}));
        QCOMPARE(column(dealers, 4), (QStringList{"D1042", "D2217", "D3308"}));
        QCOMPARE(column(contacts, 0), (QStringList{"MARGARET HOLLOWAY", "DEREK OYELARAN"}));
        // Opening makes the first dealer current, so the contacts shown are Bayside's.
        QCOMPARE(dealers->currentIndex().row(), 0);
        QVERIFY(dealers->editTriggers() == QAbstractItemView::NoEditTriggers);

        chooseDealer(1);
        QCOMPARE(m_s->dm->dealers().currentKey(), m_s->dealers.harlan);
        // Harlan has one contact, and the third dealer has none.
        QCOMPARE(column(contacts, 0), QStringList{"ROSA BETANCOURT"});
        chooseDealer(2);
        QCOMPARE(contacts->model()->rowCount(), 0);
    }

    void editNewOpensDealerEditOnTheChosenDealer()
    {
        m_s->open();
        chooseDealer(1);
        // Harlan is chosen first, so the edit screen must open on Harlan.
        const auto seen = editScreenOpenedBy([&] { m_s->click("Edit/Add Dealers and Contacts"); });
        QCOMPARE(seen, (QPair<QString, QString>{"Dealer Edit", "HARLAN FALLS CHEVROLET"}));
    }

    void aDoubleClickOpensDealerEdit()
    {
        m_s->open();
        QTableView* grid = m_s->form->dealerGrid();
        const QPoint at = grid->visualRect(grid->model()->index(2, 0)).center();
        // The first click makes row 2 current before the double-click opens the edit screen.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
        const auto seen =
            editScreenOpenedBy([&] { QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at); });
        QCOMPARE(seen.second, QStringLiteral("NEW ARDEN MOTOR SALES"));
    }

    // A dealer saved in Dealer Edit shows in the list at its place by name.
    void theListFollowsChangesMadeInDealerEdit()
    {
        m_s->open();
        m_s->dm->dealers().insert({{field::Name, "CEDAR RIDGE AUTO MALL"}, {field::ZEBCode, "D4410"}});
        // By name, CEDAR sorts between BAYSIDE and HARLAN, so it lands at row 1 and becomes
        // current.
        QCOMPARE(column(m_s->form->dealerGrid(), 0).value(1), QStringLiteral("CEDAR RIDGE AUTO MALL"));
        QCOMPARE(m_s->form->dealerGrid()->currentIndex().row(), 1);
    }

    void altXAndEscapeClose_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        // Key and modifiers are stored as ints and cast back to Qt types in the test.
        QTest::newRow("Alt+X") << int(Qt::Key_X) << int(Qt::AltModifier);
        QTest::newRow("Escape") << int(Qt::Key_Escape) << int(Qt::NoModifier);
    }
    void altXAndEscapeClose()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        m_s->open();
        // Through the window, where shortcuts are matched.
        QTest::keyClick(m_s->form->windowHandle(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QTRY_VERIFY(!m_s->form->isVisible());
    }
};

QTEST_MAIN(TestDealerListScreen)
#include "tst_dealer_list_screen.moc"
