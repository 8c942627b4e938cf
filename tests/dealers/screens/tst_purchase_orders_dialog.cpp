/*
 * Drives the Purchase Orders dialog through a ScreenDriver over an OrderFixture. Each test first
 * sets up data, either order lines added directly or an orders file written to the reports folder,
 * then opens the form, clicks buttons by their hint text and reads back the grids, the prompter's
 * messages and each line's stored text. Modal child windows, such as the quantity dialog and the
 * report preview, are handled by whenModal callbacks that are registered before the click that
 * opens them. The tests cover which orders are listed, import, assigning inventory, the order in
 * which orders are chosen, the rules for changing quantities, and closing with Escape.
 */
#include "database/field_names.h"
#include "dealers/order_fixture.h"
#include "dealers/order_import.h"
#include "dealers/order_records.h"
#include "dealers/screens/change_purchase_order_quantity_dialog.h"
#include "dealers/screens/purchase_orders_dialog.h"
#include "dealers/screens/quantity_box.h"
#include "dealers/screens/shipping_screen_fixture.h"
#include "report/screens/report_preview.h"
#include "shell/view_grid.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QTableView>

using namespace dv;
using namespace dv::test;

class TestPurchaseOrdersDialog : public QObject
{
    Q_OBJECT

private:
    // Rebuilt by init and dropped by cleanup, so each test starts with its own fixture, database
    // and form.
    std::unique_ptr<ScreenDriver<PurchaseOrdersDialog, OrderFixture>> m_s;

    PurchaseOrdersDialog& form() const { return *m_s->form; }
    OrderFixture& f() const { return *m_s; }
    // The display texts of one column of the order grid, read top to bottom.
    QStringList listed(int column = 0) const { return columnTexts(form().orderGrid(), column); }
    // Joins the first three columns of each line row with single blanks; an empty Shipped cell
    // leaves a trailing blank, as in "TEMP TAG FORMS 500 ".
    QStringList lineRows() const
    {
        QStringList out;
        const QAbstractItemModel* model = form().lineGrid()->model();
        for (int row = 0; row < model->rowCount(); ++row)
            out.append(QStringLiteral("%1 %2 %3")
                           .arg(model->index(row, 0).data().toString(),
                                model->index(row, 1).data().toString(),
                                model->index(row, 2).data().toString()));
        return out;
    }
    // The path of the orders file that import reads; the tests check that import removes this
    // file, or cuts it down.
    QString orderPath() const { return f().environment.reportsFolder() + orderFileName(); }
    // Creates the reports folder first, so that opening the file can succeed. A failed QVERIFY
    // here returns only from this helper, but the failure is still recorded for the test.
    void writeOrders(const QByteArray& contents) const
    {
        QDir().mkpath(f().environment.reportsFolder());
        QFile file(orderPath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(contents);
    }
    // Finds one of the order grid's context actions by its exact text, including the ampersand; it
    // returns null when there is no such action.
    QAction* popupAction(const QString& text) const
    {
        for (QAction* action : form().orderGrid()->actions())
            if (action->text() == text)
                return action;
        return nullptr;
    }
    // Changes the current line's quantity in the dialog with `act`, then presses "Ok".
    void changeQuantity(const std::function<void(ChangePurchaseOrderQuantityDialog*)>& act)
    {
        // Registered before the click below, so the callback can act on the dialog once the click
        // opens it; pressing Ok is what applies the change.
        whenModal<ChangePurchaseOrderQuantityDialog>([act](ChangePurchaseOrderQuantityDialog* dialog) {
            act(dialog);
            QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
        });
        m_s->click("Edit order quantity");
    }

private slots:
    void init() { m_s = std::make_unique<ScreenDriver<PurchaseOrdersDialog, OrderFixture>>(); }
    void cleanup() { m_s.reset(); }

    void showsTheOrdersOfLiveTemplates()
    {
        // A template that is then marked retired; its lines must not make an order show up in the
        // order grid.
        const int retired = f().addTemplate("DECAL 2019", "D", "D", "aa9999", "aa9999", "DC19");
        f().dm->allTemplates().update(retired, {{field::IvRetired, "Y"}});
        f().addLine(f().dealers.harlan, "DECAL 2027", 40, "P000990");
        f().addLine(f().dealers.bayside, "PASSENGER", 100, "P000418");
        f().addLine(f().dealers.bayside, "DECAL 2019", 10, "P000418");
        f().addLine(f().dealers.bayside, "TEMP TAG FORMS", 500, "P000417");
        // New Arden's only order holds nothing but retired-series lines, so New Arden is missing
        // from the expected dealer column.
        f().addLine(f().dealers.arden, "DECAL 2019", 25, "P000500");
        m_s->open();

        QCOMPARE(form().windowTitle(), QStringLiteral("Purchase Orders"));
        QCOMPARE(headerTexts(form().orderGrid()), (QStringList{"Dealer", "POnum", "OrderDate"}));
        QCOMPARE(headerTexts(form().lineGrid()), (QStringList{"IvDescription", "Ordered", "Shipped"}));
        // Rows are sorted by dealer name and then by PO number, so Bayside's P000417 comes before
        // its P000418.
        QCOMPARE(listed(),
                 (QStringList{"BAYSIDE FORD LINCOLN", "BAYSIDE FORD LINCOLN", "HARLAN FALLS CHEVROLET"}));
        QCOMPARE(listed(1), (QStringList{"P000417", "P000418", "P000990"}));
        // The order date is shown in the locale's short date format.
        QCOMPARE(listed(2).first(), QLocale().toString(QDate(2026, 3, 5), QLocale::ShortFormat));
        // On opening, the first order (P000417) is current, and its single line is shown.
        QCOMPARE(lineRows(), QStringList{"TEMP TAG FORMS 500 "});
        // The current purchase order shows all its lines, retired templates too.
        clickRow(form().orderGrid(), 1);
        // P000418's lines include the DECAL 2019 line of the retired template.
        QCOMPARE(lineRows(), (QStringList{"PASSENGER 100 ", "DECAL 2019 10 "}));
        // No orders file has been written in this test, so import is expected to be off.
        QVERIFY(!m_s->button("Import new ZEB purchase orders")->isEnabled());
        QVERIFY(m_s->button("Edit order quantity")->isEnabled());
        // Both grids can be found by their accessibility hint.
        QVERIFY(m_s->control<QTableView>("Dealer purchase orders"));
        QVERIFY(m_s->control<QTableView>("Line items for selected dealer purchase order"));
        for (const char* hint : {"View pending order items", "Assign inventory to selected purchase orders",
                                 "Close this screen"})
            QVERIFY2(m_s->button(hint)->isEnabled(), hint);
        saveScreenshot(form(), "purchase_orders");
    }

    // Import, process, see the back order, change a line, print the report.
    void importProcessAndBackOrder()
    {
        // Receives only 60 decals against the 100 ordered below, so assigning inventory fills part
        // of the line and leaves a back order.
        f().receive("DECAL 2027", "AB0001", 60);
        // Two order lines, one for Harlan Falls (code D2217) and one for Bayside (code D1042).
        writeOrders(joined({orderLine("D2217", "DC27", "100", "20260305", "P000990"),
                            orderLine("D1042", "TTF", "500", "20260306", "P000417")}));
        m_s->open();
        QVERIFY(m_s->button("Import new ZEB purchase orders")->isEnabled());

        m_s->click("Import new ZEB purchase orders");
        // A successful import shows no messages.
        QCOMPARE(f().prompter.shown, QStringList());
        QCOMPARE(listed(), (QStringList{"BAYSIDE FORD LINCOLN", "HARLAN FALLS CHEVROLET"}));
        // Once imported, the orders file is gone, so the import button turns off.
        QVERIFY(!QFile::exists(orderPath()));
        QVERIFY(!form().progressBar()->isVisible());
        QVERIFY(!m_s->button("Import new ZEB purchase orders")->isEnabled());
        QVERIFY(m_s->button("Assign inventory to selected purchase orders")->isEnabled());

        // Row 1 is Harlan Falls' P000990, since Bayside sorts first.
        clickRow(form().orderGrid(), 1);
        m_s->click("Assign inventory to selected purchase orders");
        QCOMPARE(f().prompter.shown, QStringList());
        // Worked example: the 100 ordered becomes a filled line of 60 with 60 shipped, plus a
        // back-order line of 40 with nothing shipped yet.
        QCOMPARE(lineRows(), (QStringList{"DECAL 2027 60 60", "DECAL 2027 40 "}));
        QVERIFY(!form().progressBar()->isVisible());
        saveScreenshot(form(), "purchase_orders_processed");
        // The filled line cannot be changed; the back order can.
        form().lineGrid()->selectRow(0);
        QVERIFY(!m_s->button("Edit order quantity")->isEnabled());
        form().lineGrid()->selectRow(1);
        QVERIFY(m_s->button("Edit order quantity")->isEnabled());
        changeQuantity([](ChangePurchaseOrderQuantityDialog* dialog) {
            saveScreenshot(*dialog, "change_purchase_order_quantity");
            dialog->quantityBox()->setFocus();
            // For inventory other than plates, one Up step adds one unit, so 40 becomes 41.
            QTest::keyClick(dialog->quantityBox(), Qt::Key_Up);
        });
        QCOMPARE(lineRows(), (QStringList{"DECAL 2027 60 60", "DECAL 2027 41 "}));

        whenModal<ReportPreview>([](ReportPreview* preview) {
            saveScreenshot(*preview, "outstanding_orders_preview");
            // All the outstanding items fit on one page of the report.
            QCOMPARE(preview->pageText(), QStringLiteral("Page 1 of 1"));
            preview->close();
        });
        m_s->click("View pending order items");
        QCOMPARE(f().prompter.shown, QStringList());
    }

    void importErrorStopsBothButtons()
    {
        // The second line names an unknown dealer code.
        writeOrders(joined({orderLine("D1042", "PA", "100"), orderLine("D9999", "PA", "50")}));
        m_s->open();
        m_s->click("Import new ZEB purchase orders");
        // The import stops with exactly one error message, which names the bad code.
        QCOMPARE(f().prompter.shown.size(), 1);
        QVERIFY2(f().prompter.shown.first().startsWith("error: ") &&
                     f().prompter.shown.first().contains("Invalid CMF:D9999"),
                 qPrintable(f().prompter.shown.first()));
        // The line read before the failure stays imported.
        QCOMPARE(listed(), QStringList{"BAYSIDE FORD LINCOLN"});
        QVERIFY(!m_s->button("Import new ZEB purchase orders")->isEnabled());
        QVERIFY(!m_s->button("Assign inventory to selected purchase orders")->isEnabled());
        // The file is left holding only the line that failed: its size equals the size of that one
        // line.
        QCOMPARE(QFile(orderPath()).size(), qint64(orderLine("D9999", "PA", "50").size()));
    }

    void processWithoutAChoiceWarns()
    {
        f().addLine(f().dealers.bayside, "DECAL 2027", 10);
        m_s->open();
        m_s->click("Assign inventory to selected purchase orders");
        // With no order chosen, assigning only warns.
        QCOMPARE(f().prompter.shown, QStringList{"warning: No purchase orders selected"});
    }

    // Ctrl+click adds to the choice in the order clicked; a plain click chooses one alone.
    void choiceKeepsTheOrderChosen()
    {
        f().addLine(f().dealers.bayside, "DECAL 2027", 10, "P1");
        f().addLine(f().dealers.harlan, "DECAL 2027", 10, "P2");
        f().addLine(f().dealers.arden, "DECAL 2027", 10, "P3");
        m_s->open();
        // Returns the chosen orders' PO numbers in the order the form keeps them.
        const auto chosen = [this] {
            QStringList out;
            for (const PurchaseOrder& order : form().chosenOrders())
                out.append(order.poNum);
            return out;
        };
        QVERIFY(chosen().isEmpty());
        clickRow(form().orderGrid(), 2);
        // A Ctrl+click adds P1 after P3, so the choice follows click order, not grid order.
        clickRow(form().orderGrid(), 0, Qt::ControlModifier);
        QCOMPARE(chosen(), (QStringList{"P3", "P1"}));
        clickRow(form().orderGrid(), 1);
        QCOMPARE(chosen(), QStringList{"P2"});
        // Select all keeps P2 first and then appends the other orders in grid order.
        popupAction("&Select all")->trigger();
        QCOMPARE(chosen(), (QStringList{"P2", "P1", "P3"}));
        popupAction("&Unselect all")->trigger();
        QVERIFY(chosen().isEmpty());
    }

    // Plates change by whole cases with the arrows only, up to 100 cases; "R" marks the change.
    void plateQuantityChangesByCases()
    {
        const int line = f().addLine(f().dealers.bayside, "PASSENGER", 100);
        m_s->open();
        changeQuantity([](ChangePurchaseOrderQuantityDialog* dialog) {
            QCOMPARE(dialog->windowTitle(), QStringLiteral("BAYSIDE FORD LINCOLN"));
            // The label shows the current quantity in parentheses, followed by the description.
            QCOMPARE(dialog->descriptionLabel()->text(), QStringLiteral("(100) PASSENGER"));
            QuantityBox* box = dialog->quantityBox();
            // The edit field is read-only, so typing 7 leaves the value at 100.
            QCOMPARE(box->findChild<QLineEdit*>()->isReadOnly(), true);
            QTest::keyClicks(box, "7");
            QCOMPARE(box->value(), 100);
            // For plates, one Up step is one case of 50, so 100 becomes 150.
            QTest::keyClick(box, Qt::Key_Up);
            QCOMPARE(box->value(), 150);
            // From 4950 two steps stop at 5000, which is 100 cases of 50.
            box->setValue(4950);
            QTest::keyClick(box, Qt::Key_Up);
            QTest::keyClick(box, Qt::Key_Up);
            QCOMPARE(box->value(), 5000);
            box->setValue(150);
        });
        // The line's text shows the new quantity, and the last field changes from "-" to "R".
        QCOMPARE(f().lineText(line), QStringLiteral("150/-/-/R"));
        // Zero is accepted for a plate line.
        changeQuantity([](ChangePurchaseOrderQuantityDialog* dialog) { dialog->quantityBox()->setValue(0); });
        QCOMPARE(f().lineText(line), QStringLiteral("0/-/-/R"));
    }

    // Other inventory takes typed digits, beyond where the arrows stop; Cancel changes nothing.
    void typedQuantityIsNotHeldToTheArrows()
    {
        const int line = f().addLine(f().dealers.bayside, "DECAL 2027", 40);
        m_s->open();
        // Escape cancels the dialog, so the typed 77 is discarded and the line keeps 40 with no
        // "R" mark.
        whenModal<ChangePurchaseOrderQuantityDialog>([](ChangePurchaseOrderQuantityDialog* dialog) {
            dialog->quantityBox()->selectAll();
            QTest::keyClicks(dialog->quantityBox(), "77");
            QTest::keyClick(dialog, Qt::Key_Escape);
        });
        m_s->click("Edit order quantity");
        QCOMPARE(f().lineText(line), QStringLiteral("40/-/-/-"));
        changeQuantity([](ChangePurchaseOrderQuantityDialog* dialog) {
            // The arrows stop at 100, but typed input is not held to that limit: the letter x is
            // dropped, and 250 is saved.
            QCOMPARE(dialog->quantityBox()->limit(), 100);
            dialog->quantityBox()->selectAll();
            QTest::keyClicks(dialog->quantityBox(), "x250");
        });
        QCOMPARE(f().lineText(line), QStringLiteral("250/-/-/R"));
    }

    void escapeClosesAndShowsEveryLineAgain()
    {
        f().addLine(f().dealers.bayside, "DECAL 2027", 10, "P1");
        f().addLine(f().dealers.harlan, "DECAL 2027", 10, "P2");
        m_s->open();
        // While the form is open, the order-lines cursor holds only the current order's single
        // line.
        QCOMPARE(f().dm->orderLines().rowCount(), 1);
        QTest::keyClick(form().orderGrid(), Qt::Key_Escape);
        QVERIFY(!form().isVisible());
        // The form is destroyed before the check, and afterwards the cursor again holds both
        // lines.
        m_s->form.reset();
        QCOMPARE(f().dm->orderLines().rowCount(), 2);
    }
};

QTEST_MAIN(TestPurchaseOrdersDialog)
#include "tst_purchase_orders_dialog.moc"
