/*
 * Exercises TemplatesScreen, which edits inventory templates (description, tag type and code,
 * begin and end masks, tracking type, retired flag), through its widgets. init seeds extra
 * templates, one retired and one explicitly not, puts the template cursor on PASSENGER and opens
 * the screen; openScreen then finds the fields by their hints. Tests type text, click buttons by
 * caption and answer scripted prompts. They check the grid, the enabled state that enabling sums
 * up, the prompter's texts and rows in the IvTplate table. Each prompter answer must be queued
 * with setNextAnswer before the action that asks, and cleanup destroys the form before the context
 * it was built on.
 */
#include "inventory/screens/screen_context.h"
#include "inventory/screens/templates_screen.h"
#include "support/screenshots.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

using namespace dv;
using namespace dv::test;

class TestTemplatesScreen : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ScreenContext> m_screen;
    // Built on m_screen's context, so it is reset first wherever both are reset.
    std::unique_ptr<TemplatesScreen> m_form;
    // Set by openScreen; they dangle after m_form.reset until openScreen runs again.
    QLineEdit* m_description = nullptr;
    QLineEdit* m_tagCode = nullptr;
    QLineEdit* m_begin = nullptr;
    QLineEdit* m_end = nullptr;
    QComboBox* m_invType = nullptr;
    QCheckBox* m_retired = nullptr;
    QTableView* m_grid = nullptr;

    ScriptedPrompter& prompter() { return m_screen->vault.prompter; }
    TableCursor& templates() { return m_screen->vault.dm->templates(); }
    QPushButton* button(const QString& caption) const
    {
        // Matches the exact text, mnemonic ampersand included, so callers pass "&New", not "New".
        for (QPushButton* b : m_form->findChildren<QPushButton*>())
            if (b->text() == caption)
                return b;
        return nullptr;
    }
    void click(const QString& caption) { QTest::mouseClick(button(caption), Qt::LeftButton); }
    // Display text of every grid row in one column; used both to check order and to find a row's
    // index.
    QStringList gridColumn(int column) const
    {
        QStringList texts;
        for (int row = 0; row < m_grid->model()->rowCount(); ++row)
            texts.append(m_grid->model()->index(row, column).data().toString());
        return texts;
    }
    void selectTemplate(const QString& description)
    {
        // Picks the row by the description's position in column 0. The QCOMPARE checks that
        // selecting a grid row also moves the templates cursor.
        m_grid->selectRow(int(gridColumn(0).indexOf(description)));
        QCOMPARE(templates().value(field::IvDescription).toString(), description);
    }
    // Which of New, Save, Cancel, Delete and the grid are enabled.
    QString enabling() const
    {
        QString s;
        // Each enabled button adds the first letter of its caption with the ampersand removed
        // ("D&elete" gives 'D'); a disabled one adds '-'. The grid then adds 'G' or '-'. Browsing
        // reads "N--DG" and editing reads "-SC--".
        for (const QString caption : {"&New", "&Save", "&Cancel", "D&elete"})
            s += button(caption)->isEnabled() ? QString(caption).remove('&').at(0) : QChar('-');
        return s + (m_grid->isEnabled() ? "G" : "-");
    }
    void fillNew(const QString& description, const QString& tagCode)
    {
        click("&New");
        QTest::keyClicks(m_description, description);
        QTest::keyClicks(m_tagCode, tagCode);
        // These masks pass the entry rules unchanged, so later checks can rely on the typed text.
        QTest::keyClicks(m_begin, "9aaa999");
        QTest::keyClicks(m_end, "9ZZZ999");
    }

    QLabel* statusLine() const
    {
        // Takes the first QLabel with a Panel frame as the status line.
        for (QLabel* label : m_form->findChildren<QLabel*>())
            if (label->frameShape() == QFrame::Panel)
                return label;
        return nullptr;
    }

    void openScreen()
    {
        m_form = std::make_unique<TemplatesScreen>(m_screen->ctx);
        m_form->show();
        // Waits for activation so focus checks and key clicks reach the form.
        QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
        m_description = childWithHint<QLineEdit>(*m_form, "Enter new or modify description of inventory");
        m_tagCode = childWithHint<QLineEdit>(*m_form, "Enter the Tag Code Assigned by ZEB");
        m_begin = childWithHint<QLineEdit>(*m_form, "Enter beginning edit mask provided by ZEB");
        m_end = childWithHint<QLineEdit>(*m_form, "Enter ending edit mask provided by ZEB");
        m_invType = childWithHint<QComboBox>(*m_form, "Select inventory tracking method");
        // The check box and the table are found by type alone; the line edits and the combo are
        // found by hint.
        m_retired = m_form->findChild<QCheckBox*>();
        m_grid = m_form->findChild<QTableView*>();
        QVERIFY(m_description && m_tagCode && m_begin && m_end && m_invType && m_retired && m_grid);
    }

private Q_SLOTS:
    void init()
    {
        m_screen = std::make_unique<ScreenContext>();
        VaultFixture& vault = m_screen->vault;
        vault.addTemplate("TITLE FORMS", "T", "D", "99999999", "99999999", "TTL");
        // A retired template, and next a template whose flag is set to 'N', give the grid-order
        // test rows with each flag value.
        const int old = vault.addTemplate("ANTIQUE PLATES", "P", "D", "aaa999", "aaa999", "ANT");
        vault.dm->allTemplates().update(old, {{field::IvRetired, "Y"}});
        const int checked = vault.addTemplate("BOAT DECALS", "D", "D", "aa9999", "aa9999", "BD");
        vault.dm->allTemplates().update(checked, {{field::IvRetired, "N"}});
        // Making PASSENGER current before opening lets the grid-order test check that the screen
        // keeps the current template.
        templates().locate(vault.tpl("PASSENGER").id);
        openScreen();
    }
    void cleanup()
    {
        m_form.reset();
        m_screen.reset();
    }

    void gridIsOrderedByRetiredFlagWhileOpen()
    {
        // Rows with no retired flag come first, then BOAT DECALS ('N'), then ANTIQUE PLATES ('Y'),
        // each group in description order. TITLE FORMS is not listed at all.
        QCOMPARE(gridColumn(0), (QStringList{"DEALER PLATE", "DECAL 2027", "PASSENGER", "TEMP TAG FORMS",
                                             "BOAT DECALS", "ANTIQUE PLATES"}));
        QStringList captions;
        for (int column = 0; column < m_grid->model()->columnCount(); ++column)
            captions.append(m_grid->model()->headerData(column, Qt::Horizontal).toString());
        QCOMPARE(captions, (QStringList{" Series Description", "Tag Type", "Tag Code", "Begin Template",
                                        "End Template"}));
        // Column 4 is End Template; row 2 is PASSENGER.
        QCOMPARE(gridColumn(4).at(2), QString("a99aaa"));
        QCOMPARE(m_description->text(), QString("PASSENGER")); // the current template stays current
        QCOMPARE(m_grid->currentIndex().row(), 2);
        QCOMPARE(enabling(), QString("N--DG"));
        selectTemplate("DECAL 2027");
        QCOMPARE(m_tagCode->text(), QString("DC27"));
        // Once the screen is closed, the cursor is back in description order and still on the
        // template chosen in the grid.
        m_form.reset();
        QCOMPARE(templates().order(), QString("byIvDescription"));
        QCOMPARE(templates().value(field::IvDescription).toString(), QString("DECAL 2027"));
    }

    void newTemplateIsSavedWithItsEntryRules()
    {
        click("&New");
        QCOMPARE(enabling(), QString("-SC--"));
        QCOMPARE(m_invType->currentText(), QString("Serialized with Detail"));
        QVERIFY(m_description->hasFocus());
        // Trace: "motorcycle #plates&" becomes "MOTORCYCLE PLATES", upper-cased with '#' and '&'
        // dropped. "9a-a#a 999" keeps only "9aaa999", and "9ZZZ99&9" becomes "9ZZZ999".
        QTest::keyClicks(m_description, "motorcycle #plates&");
        QTest::keyClicks(m_tagCode, "mc");
        QTest::keyClicks(m_begin, "9a-a#a 999");
        QTest::keyClicks(m_end, "9ZZZ99&9");
        QCOMPARE(m_description->text(), QString("MOTORCYCLE PLATES"));
        QCOMPARE(m_tagCode->text(), QString("MC"));
        QCOMPARE(m_begin->text(), QString("9aaa999"));
        QCOMPARE(m_end->text(), QString("9ZZZ999"));

        // No to "Add another new template ?" returns the screen to browsing.
        prompter().setNextAnswer(Prompter::Answer::No);
        click("&Save");
        QCOMPARE(prompter().texts(), QStringList{"Add another new template ?"});
        QCOMPARE(enabling(), QString("N--DG"));
        QCOMPARE(m_screen->vault.rows("IvTplate",
                                      "IvDescription = 'MOTORCYCLE PLATES' AND IvTagCode = 'MC' AND "
                                      "IvType = 'D' AND IvBeginTemplate = '9aaa999'"),
                 1);
        // The saved template becomes the grid's current row.
        QCOMPARE(gridColumn(0).at(m_grid->currentIndex().row()), QString("MOTORCYCLE PLATES"));
    }

    void storedMaskWithOtherCharactersStaysEditable()
    {
        const int decal = m_screen->vault.tpl("DECAL 2027").id;
        // The stored mask contains '-', which typed entry would drop.
        m_screen->vault.dm->allTemplates().update(decal, {{field::IvBeginTemplate, "99-9999"}});
        selectTemplate("DECAL 2027");
        m_begin->setFocus();
        m_begin->end(false);
        QTest::keyClick(m_begin, Qt::Key_Backspace);
        QTest::keyClicks(m_begin, "-a");
        // Trace: "99-9999", Backspace at the end gives "99-999", then typing "-a" adds only 'a'.
        // The stored '-' survives while a typed one is refused.
        QCOMPARE(m_begin->text(), QString("99-999a"));
    }

    void cancellingANewRowShowsTheCurrentTemplateAgain()
    {
        fillNew("MOTORCYCLE PLATES", "MC");
        // Escape on a new row cancels it without closing the form and without writing a row.
        QTest::keyClick(m_description, Qt::Key_Escape);
        QCOMPARE(m_description->text(), QString("PASSENGER"));
        QCOMPARE(m_invType->currentText(), QString("Serialized with Detail"));
        QCOMPARE(enabling(), QString("N--DG"));
        QVERIFY(m_form->isVisible());
        QCOMPARE(m_screen->vault.rows("IvTplate", "IvDescription = 'MOTORCYCLE PLATES'"), 0);
    }

    void addAnotherStartsANewRow()
    {
        fillNew("MOTORCYCLE PLATES", "MC");
        prompter().setNextAnswer(Prompter::Answer::Yes);
        click("&Save");
        // Lets work that the screen posts to the event loop after the Yes answer run before the
        // checks.
        QCoreApplication::processEvents();
        QCOMPARE(enabling(), QString("-SC--"));
        QVERIFY(m_description->text().isEmpty());
    }

    void typingIntoAnEmptyListStartsATemplate()
    {
        m_form.reset();
        m_screen->vault.dm->connection().exec("DELETE FROM IvTplate");
        // Closing and reopening the cursor makes it reread the table that was just emptied.
        templates().close();
        templates().open();
        openScreen();
        QVERIFY(gridColumn(0).isEmpty());
        // With no rows, typing into the fields starts a new template without pressing New.
        QTest::keyClicks(m_description, "TEMP TAGS");
        QTest::keyClicks(m_tagCode, "TT");
        click("&Save");
        // The first Save stops at the inventory type, which this path leaves empty, and moves
        // focus to that combo.
        QCOMPARE(prompter().texts(), QStringList{"Field cannot be empty"});
        QVERIFY(m_invType->hasFocus());
        // Selects the item whose data is "Q".
        m_invType->setCurrentIndex(m_invType->findData("Q"));
        prompter().setNextAnswer(Prompter::Answer::No);
        click("&Save");
        QCOMPARE(gridColumn(0), QStringList{"TEMP TAGS"});
    }

    void saveRefusesEmptyAndDuplicateFields()
    {
        click("&New");
        // The first Save stops at the empty tag code before the duplicate description is looked
        // at.
        QTest::keyClicks(m_description, "TITLE FORMS");
        click("&Save");
        QCOMPARE(prompter().texts(), QStringList{"Field cannot be empty"});
        QVERIFY(m_tagCode->hasFocus());

        QTest::keyClicks(m_tagCode, "MC");
        QTest::keyClicks(m_begin, "9aaa999");
        QTest::keyClicks(m_end, "9ZZZ999");
        // Cleared between saves so texts() holds only the latest message.
        prompter().clear();
        click("&Save");
        QCOMPARE(prompter().texts(), QStringList{"Duplicate Description's are not allowed."});
        QVERIFY(m_description->hasFocus());
        // The duplicate description is selected, so the next typing replaces it.
        QCOMPARE(m_description->selectedText(), QString("TITLE FORMS"));

        QTest::keyClicks(m_description, "SNOWMOBILE DECALS");
        m_tagCode->selectAll();
        // ANT belongs to the retired ANTIQUE PLATES, so the duplicate check also covers retired
        // templates.
        QTest::keyClicks(m_tagCode, "ANT");
        prompter().clear();
        click("&Save");
        QCOMPARE(prompter().texts(), QStringList{"Duplicate Tag Code's are not allowed."});
        QVERIFY(m_tagCode->hasFocus());
        QCOMPARE(enabling(), QString("-SC--")); // still being edited
        QCOMPARE(m_screen->vault.rows("IvTplate", "IvDescription = 'SNOWMOBILE DECALS'"), 0);
    }

    void leavingEndTemplateOfANewRowOffersToSave()
    {
        fillNew("MOTORCYCLE PLATES", "MC");
        // Answers are queued in the order the questions come: Yes to "Save Changes ?", then No to
        // "Add another new template ?".
        prompter().setNextAnswer(Prompter::Answer::Yes);
        prompter().setNextAnswer(Prompter::Answer::No);
        m_end->setFocus();
        QTest::keyClick(m_end, Qt::Key_Return); // Enter moves on
        QCOMPARE(prompter().texts(), (QStringList{"Save Changes ?", "Add another new template ?"}));
        QCOMPARE(m_screen->vault.rows("IvTplate", "IvDescription = 'MOTORCYCLE PLATES'"), 1);
        QCOMPARE(enabling(), QString("N--DG"));
    }

    void deletingATemplateInUseIsRefused()
    {
        const ReceivingTemplate decal = m_screen->vault.tpl("DECAL 2027");
        // Writes a series under DECAL 2027 so the template is in use.
        writeSeries(*m_screen->vault.dm, decal, {"AB0001", "AB0002", "aa9999", 2});
        selectTemplate("DECAL 2027");
        click("D&elete");
        // Entries in shown carry the message kind before the text, unlike texts().
        QCOMPARE(prompter().shown, QStringList{"information: You cannot delete a template that is in use"});

        selectTemplate("DEALER PLATE");
        prompter().clear();
        prompter().setNextAnswer(Prompter::Answer::Yes);
        click("D&elete");
        QCOMPARE(prompter().texts(), QStringList{"Delete DEALER PLATE"});
        QVERIFY(!gridColumn(0).contains("DEALER PLATE"));
        // After a delete, the fields show whatever template the cursor moved to.
        QCOMPARE(m_description->text(), templates().value(field::IvDescription).toString());
    }

    void retireBoxAsksAndWritesAtOnce()
    {
        selectTemplate("DEALER PLATE");
        QVERIFY(!m_retired->isChecked());
        prompter().setNextAnswer(Prompter::Answer::No);
        // No leaves the box unchecked and the row unchanged.
        QTest::mouseClick(m_retired, Qt::LeftButton);
        QVERIFY(!m_retired->isChecked());

        prompter().setNextAnswer(Prompter::Answer::Yes);
        // Yes writes IvRetired = 'Y' at once with no Save, and the row moves to the end of the
        // grid.
        QTest::mouseClick(m_retired, Qt::LeftButton);
        QVERIFY(m_retired->isChecked());
        QCOMPARE(
            prompter().texts().last(),
            QString("Do you want to retire this Inventory Item Type and all associated records with it?"));
        QCOMPARE(m_screen->vault.rows("IvTplate", "IvDescription = 'DEALER PLATE' AND IvRetired = 'Y'"), 1);
        QCOMPARE(enabling(), QString("N--DG"));
        QCOMPARE(gridColumn(0).last(), QString("DEALER PLATE")); // retired rows come last
        QVERIFY(m_grid->hasFocus());
    }

    void retireDuringAnEditWaitsForSave()
    {
        selectTemplate("ANTIQUE PLATES");
        // Typing "X" puts the form into editing; the end mask becomes "aaa999X".
        QTest::keyClicks(m_end, "X");
        prompter().setNextAnswer(Prompter::Answer::Yes);
        // ANTIQUE PLATES is already retired, so the click asks to un-retire it.
        QTest::mouseClick(m_retired, Qt::LeftButton);
        QCOMPARE(
            prompter().texts(),
            QStringList{
                "Do you want to Un-Retire this Inventory Item Type and all associated records with it?"});
        // While an edit is open, the table still holds 'Y' until Save.
        QCOMPARE(m_screen->vault.rows("IvTplate", "IvDescription = 'ANTIQUE PLATES' AND IvRetired = 'Y'"), 1);
        click("&Save");
        // Save writes the un-retire, an IvRetired of NULL, together with the edited mask.
        QCOMPARE(m_screen->vault.rows("IvTplate",
                                      "IvDescription = 'ANTIQUE PLATES' AND IvRetired IS NULL AND "
                                      "IvEndTemplate = 'aaa999X'"),
                 1);
    }

    void closingWithChangesAsks()
    {
        // Tag code "PA" plus "X" becomes "PAX" and starts an edit.
        QTest::keyClicks(m_tagCode, "X");
        QCOMPARE(enabling(), QString("-SC--"));
        prompter().setNextAnswer(Prompter::Answer::Cancel);
        // Cancel keeps the form open, so close returns false; No then closes it without saving.
        QVERIFY(!m_form->close());
        prompter().setNextAnswer(Prompter::Answer::No);
        QVERIFY(m_form->close());
        QCOMPARE(prompter().texts(), (QStringList{"Save changes ?", "Save changes ?"}));
        QCOMPARE(m_screen->vault.rows("IvTplate", "IvTagCode = 'PAX'"), 0);
        // The field shows "PA" again, so the edit was dropped, not just left unsaved.
        QCOMPARE(m_tagCode->text(), QString("PA"));
    }

    // A template that leaves the list on a save or a retire is not lost without a
    // word: the status line says where it went.
    void templateLeavingTheListIsExplained_data()
    {
        QTest::addColumn<bool>("retiredHidden"); // opened from the Vault Inventory List
        QTest::addColumn<QString>("tagType");    // typed over the tag type before saving
        QTest::addColumn<bool>("retire");
        QTest::addColumn<bool>("editing"); // the retire waits for Save
        QTest::addColumn<QString>("status");
        const QString title = "DEALER PLATE is a title template (tag type T): this list does not show title "
                              "templates.";
        const QString retired =
            "DEALER PLATE is retired: the Vault Inventory List hides retired templates while it is open.";
        QTest::newRow("tag type T") << false << "T" << false << true << title;
        QTest::newRow("retired while hidden") << true << "" << true << false << retired;
        QTest::newRow("retired with an edit while hidden") << true << "" << true << true << retired;
        // An empty status means the row stays listed and the status line must not mention it.
        QTest::newRow("retired while shown stays listed") << false << "" << true << false << "";
    }
    void templateLeavingTheListIsExplained()
    {
        QFETCH(bool, retiredHidden);
        QFETCH(QString, tagType);
        QFETCH(bool, retire);
        QFETCH(bool, editing);
        QFETCH(QString, status);
        if (retiredHidden) {
            // The screen is closed before hideRetiredTemplates is called and then reopened.
            m_form.reset();
            m_screen->vault.dm->hideRetiredTemplates();
            openScreen();
        }
        selectTemplate("DEALER PLATE");
        if (editing) {
            auto* tagTypeField = childWithHint<QLineEdit>(*m_form, "Enter the tag type assigned by ZEB");
            tagTypeField->selectAll();
            // With no tag type in the row, "DL" is typed only to make an edit.
            QTest::keyClicks(tagTypeField, tagType.isEmpty() ? QString("DL") : tagType);
        }
        if (retire) {
            prompter().setNextAnswer(Prompter::Answer::Yes);
            QTest::mouseClick(m_retired, Qt::LeftButton);
        }
        if (editing)
            click("&Save");
        // The row is still listed exactly when no explanation is expected.
        QCOMPARE(gridColumn(0).contains("DEALER PLATE"), status.isEmpty());
        if (!status.isEmpty())
            QCOMPARE(statusLine()->text(), status);
        else
            QVERIFY(!statusLine()->text().contains("DEALER PLATE"));
    }

    // Each field's caption is as wide as its text is drawn, the underlined
    // mnemonic letter included ("&Tag Type" was cut off).
    void fieldCaptionsAreNotCut()
    {
        int captions = 0;
        for (QLabel* label : m_form->findChildren<QLabel*>()) {
            // Only labels with a buddy are field captions; exactly seven are expected.
            if (!label->buddy())
                continue;
            QFont unkerned = label->font();
            unkerned.setKerning(false);
            const QString text = QString(label->text()).remove('&');
            // Measured with kerning off and the ampersand removed; a failure names the caption.
            QVERIFY2(label->width() >= QFontMetrics(unkerned).horizontalAdvance(text), qPrintable(text));
            ++captions;
        }
        QCOMPARE(captions, 7);
    }

    void statusLineDoubleClickRevealsTheExport()
    {
        QPushButton* exportButton = button("Ex&port");
        // Export stays hidden until the status line is double-clicked.
        QVERIFY(exportButton->isHidden());
        QLabel* status = statusLine();
        QVERIFY(status);
        QTest::mouseDClick(status, Qt::LeftButton);
        QVERIFY(exportButton->isVisible());
        QTest::mouseClick(exportButton, Qt::LeftButton);
        QFile file(m_screen->vault.environment.tablesExportFolder() + "IvTplate.TXT");
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        // The export holds seven line feeds. Each line ends in a comma and CR LF, and text fields
        // are quoted.
        QCOMPARE(text.count('\n'), 7);
        QVERIFY(text.contains("\"TITLE FORMS\",D,T,TTL,12,99999999,99999999,\r\n"));
    }

    // A picture of the screen with a realistic list (DV_SCREENSHOT_DIR).
    void screenshot()
    {
        // Skipped when no folder is set, so the extra templates are added only for the picture.
        if (screenshotFolder().isEmpty())
            QSKIP("DV_SCREENSHOT_DIR not set");
        m_form.reset();
        VaultFixture& vault = m_screen->vault;
        vault.addTemplate("PASSENGER PLATES", "P", "D", "9aaa999", "9zzz999", "PP");
        vault.addTemplate("MOTORCYCLE PLATES", "C", "D", "aa9999", "zz9999", "MC");
        vault.addTemplate("TEMP TAGS", "TT", "N", "99999999", "99999999", "TMP30");
        vault.addTemplate("DISABLED VETERAN PLATES", "DV", "D", "DV9999", "DV9999", "DVP");
        templates().locate(vault.tpl("PASSENGER PLATES").id);
        openScreen();
        QVERIFY(saveScreenshot(*m_form, "template_screen"));
    }
};

QTEST_MAIN(TestTemplatesScreen)
#include "tst_templates_screen.moc"
