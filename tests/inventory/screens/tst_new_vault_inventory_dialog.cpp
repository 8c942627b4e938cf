#include "inventory/screens/new_vault_inventory_dialog.h"
#include "inventory/screens/screen_context.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace dv;
using namespace dv::test;

class TestInvNewForm : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ScreenContext> m_screen;
    std::unique_ptr<NewVaultInventoryDialog> m_form;
    QComboBox* m_series = nullptr;
    QLineEdit* m_begin = nullptr;
    QLineEdit* m_end = nullptr;
    QLineEdit* m_quantity = nullptr;
    QPushButton* m_save = nullptr;

    void open(const QString& currentTemplate)
    {
        m_screen->vault.dm->templates().locate(m_screen->vault.tpl(currentTemplate).id);
        m_form = std::make_unique<NewVaultInventoryDialog>(m_screen->ctx);
        m_form->show();
        QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
        m_series = childWithHint<QComboBox>(*m_form, "Select inventory received");
        m_begin = childWithHint<QLineEdit>(*m_form, "Enter beginning serial number");
        m_end = childWithHint<QLineEdit>(*m_form, "Enter the ending serial number");
        m_quantity = childWithHint<QLineEdit>(*m_form, "Enter quantity received");
        m_save = childWithHint<QPushButton>(*m_form, "Save current changes");
        QVERIFY(m_series && m_begin && m_end && m_quantity && m_save);
    }
    QStringList labels() const
    {
        QStringList out;
        for (const QLabel* label : m_form->findChildren<QLabel*>())
            if (!label->buddy() && !label->text().isEmpty() && label->frameShape() == QFrame::NoFrame)
                out.append(label->text());
        return out;
    }
    void type(QLineEdit* edit, const QString& text)
    {
        edit->setFocus();
        edit->clear();
        QTest::keyClicks(edit, text);
    }

private slots:
    void init() { m_screen = std::make_unique<ScreenContext>(); }
    void cleanup()
    {
        m_form.reset();
        m_screen.reset();
    }

    void receivesPassengerPlatesAndStartsOver()
    {
        open("PASSENGER");
        QCOMPARE(m_form->windowTitle(), QStringLiteral("New Vault Inventory"));
        QCOMPARE(m_series->currentText(), QStringLiteral("PASSENGER"));
        QCOMPARE(labels(), (QStringList{"xxxxxx /a99aaa", "xxxxxx /a99aaa", "(cases)"}));
        QVERIFY(!m_save->isEnabled());

        type(m_begin, "a10bcd");
        type(m_end, "b19bcd");
        type(m_quantity, "2");
        QCOMPARE(m_begin->text(), QStringLiteral("A10BCD"));
        QVERIFY(m_save->isEnabled());
        QTest::mouseClick(m_save, Qt::LeftButton);

        QCOMPARE(m_screen->vault.prompter.shown, QStringList());
        QCOMPARE(m_screen->vault.rows("IvMaster", "IvSerialBeg = 'A10BCD' AND IvCount = 100"), 1);
        QCOMPARE(m_screen->vault.rows("IvDetail"), 100);
        QVERIFY(m_form->lastSeries() > 0);
        // Ready for the next series.
        QVERIFY(m_begin->text().isEmpty() && m_end->text().isEmpty());
        QCOMPARE(m_quantity->text(), QStringLiteral("0"));
        QVERIFY(!m_save->isEnabled());
        QCOMPARE(QApplication::focusWidget(), m_series);
        QCOMPARE(m_series->currentText(), QStringLiteral("PASSENGER"));
    }

    void refusalsKeepTheEntryAndFocusTheField()
    {
        open("PASSENGER");
        type(m_begin, "A10BCD");
        type(m_end, "B18BCD");
        type(m_quantity, "2");
        QTest::mouseClick(m_save, Qt::LeftButton);
        QCOMPARE(m_screen->vault.prompter.last(),
                 QStringLiteral(
                     "information: The ending serial number should be B19BCD using a batch count of 2."));
        QCOMPARE(QApplication::focusWidget(), m_end);
        QCOMPARE(m_end->text(), QStringLiteral("B18BCD"));
        QCOMPARE(m_screen->vault.rows("IvMaster"), 0);
    }

    void leavingABadSerialReturnsToIt()
    {
        open("PASSENGER");
        type(m_begin, "A05BCD");
        QTest::keyClick(m_begin, Qt::Key_Return);
        QCOMPARE(m_screen->vault.prompter.last(),
                 QStringLiteral("information: The beginning serial does not match the required format."));
        QCOMPARE(QApplication::focusWidget(), m_begin);
    }

    void quantitiesOnlyGoesStraightToQuantity()
    {
        open("PASSENGER");
        m_series->setFocus();
        m_series->setCurrentIndex(m_series->findText("TEMP TAG FORMS"));
        QCOMPARE(labels(), QStringList{"(units)"});
        QTest::keyClick(m_series, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), m_quantity);
        QTest::keyClicks(m_quantity, "500");
        QVERIFY(m_save->isEnabled());
        QTest::mouseClick(m_save, Qt::LeftButton);
        QCOMPARE(
            m_screen->vault.rows("IvMaster", "IvSerialBeg = 'N/A' AND IvSerialEnd = 'N/A' AND IvCount = 500"),
            1);
    }

    void escapeAndAltXClose_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Esc") << int(Qt::Key_Escape) << int(Qt::NoModifier);
        QTest::newRow("Alt+X") << int(Qt::Key_X) << int(Qt::AltModifier);
    }
    void escapeAndAltXClose()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        open("DECAL 2027");
        m_begin->setFocus();
        // Through the window, as the platform delivers keys, so that shortcuts apply.
        QTest::keyClick(m_form->windowHandle(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QTRY_VERIFY(!m_form->isVisible()); // a shortcut clicks after a short animation
    }
};

QTEST_MAIN(TestInvNewForm)
#include "tst_new_vault_inventory_dialog.moc"
