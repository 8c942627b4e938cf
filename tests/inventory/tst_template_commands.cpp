/*
 * Tests the template commands against a fresh vault built by VaultFixture: the required-field
 * check, refused and accepted saves, deleting, retiring, the note for unlisted templates, and the
 * export/import round trip. QTest runs init before each test and cleanup after it, so no test sees
 * another's rows. ScriptedPrompter gives the queued answers in order and records each prompt as
 * "kind: text" in shown. The saves go through a RecordEdit on the template view, the same path the
 * screen would take.
 */
#include "database/field_names.h"
#include "database/record_edit.h"
#include "database/result_row.h"
#include "database/table_setup.h"
#include "inventory/template_commands.h"
#include "inventory/vault_fixture.h"

#include <QFile>
#include <QTest>

using namespace dv;
using namespace dv::test;

// These declarations let QTest::addColumn and QFETCH carry std::optional<TemplateField> and
// Prompter::Answer in data rows.
Q_DECLARE_METATYPE(std::optional<dv::TemplateField>)
Q_DECLARE_METATYPE(dv::Prompter::Answer)

namespace {

// Every template built here has tag type "P". The defaults give inv. type "D" with begin and end
// templates "9aaa999" and "9zzz999". Rows for types "N" and "Q" pass empty templates.
QVariantMap templateValues(const QString& description, const QString& tagCode, const QString& invType = "D",
                           const QString& begin = "9aaa999", const QString& end = "9zzz999")
{
    return {{field::IvDescription, description}, {field::IvTagType, "P"},
            {field::IvTagCode, tagCode},         {field::IvType, invType},
            {field::IvBeginTemplate, begin},     {field::IvEndTemplate, end}};
}

} // namespace

class TestTemplateCommands : public QObject
{
    Q_OBJECT

private:
    // Rebuilt in init and released in cleanup, so each test starts with the fixture's own
    // templates plus the title-form row.
    std::unique_ptr<VaultFixture> m_vault;
    // Holds the key that addTemplate returned for the title-form row created in init.
    int m_titleForms = 0;

    ScriptedPrompter& prompter() { return m_vault->prompter; }
    DataModule& dm() { return *m_vault->dm; }
    // Saves `values` as a new template (key 0) or into the template with `key`.
    TemplateSaveOutcome save(int key, const QVariantMap& values)
    {
        // Key 0 starts a new record. Any other key must first be located in the view so that
        // saveTemplate edits that row. A key the view does not show throws, which stops the test
        // instead of editing whichever row happens to be current.
        RecordEdit record(dm().templates());
        if (key == 0)
            record.startNew({});
        else if (!dm().templates().locate(key))
            throw Error(QStringLiteral("the template view does not show %1").arg(key));
        return saveTemplate(dm(), prompter(), record, values);
    }
    // Every stored template, in stored order, without its key.
    QList<QVariantMap> storedTemplates() const
    {
        // Leaves out TemplateIdCode, so comparing the rows before export with the rows after
        // import does not depend on their keys.
        QSqlQuery q = m_vault->dm->connection().exec(
            "SELECT IvDescription, IvType, IvTagType, IvTagCode, IvCounty, IvBeginTemplate, IvEndTemplate, "
            "IvRetired FROM IvTplate ORDER BY TemplateIdCode");
        QList<QVariantMap> rows;
        while (q.next())
            rows.append(resultRow(q, {"IvTplate"}));
        return rows;
    }

private Q_SLOTS:
    void init()
    {
        m_vault = std::make_unique<VaultFixture>();
        // The title-form row added next has description "TITLE FORMS" and tag code "TTL". The
        // saveRefusals rows and the export check depend on both values.
        m_vault->openVault();
        // Title forms (tag type "T") are never shown on the template screen.
        m_titleForms = m_vault->addTemplate("TITLE FORMS", "T", "D", "99999999", "99999999", "TTL");
    }
    void cleanup() { m_vault.reset(); }

    void requiredFields_data()
    {
        QTest::addColumn<QVariantMap>("values");
        QTest::addColumn<std::optional<TemplateField>>("firstEmpty");
        const QVariantMap full = templateValues("MOTORCYCLE PLATES", "MC");
        // Copies the complete map and blanks one field with an empty QString, so each row tests
        // exactly one missing value.
        const auto without = [&](const QString& field) {
            QVariantMap v = full;
            v.insert(field, QString());
            return v;
        };
        QTest::newRow("complete") << full << std::optional<TemplateField>();
        QTest::newRow("tag type is optional") << without(field::IvTagType) << std::optional<TemplateField>();
        // Only the inv. type is set here, so every other required field is empty. Description is
        // still the one reported, which shows it is checked first.
        QTest::newRow("description first")
            << QVariantMap{{field::IvType, "D"}} << std::optional(TemplateField::Description);
        QTest::newRow("tag code") << without(field::IvTagCode) << std::optional(TemplateField::TagCode);
        QTest::newRow("inv. type") << without(field::IvType) << std::optional(TemplateField::InvType);
        QTest::newRow("begin before end")
            << without(field::IvBeginTemplate) << std::optional(TemplateField::BeginTemplate);
        QTest::newRow("end template")
            << without(field::IvEndTemplate) << std::optional(TemplateField::EndTemplate);
        // For inv. types "N" and "Q", empty begin and end templates still count as complete,
        // unlike type "D" in the rows above.
        QTest::newRow("no templates without detail")
            << templateValues("TEMP TAGS", "TT", "N", "", "") << std::optional<TemplateField>();
        QTest::newRow("none for quantities")
            << templateValues("FORMS", "FM", "Q", "", "") << std::optional<TemplateField>();
    }
    void requiredFields()
    {
        QFETCH(QVariantMap, values);
        QFETCH(std::optional<TemplateField>, firstEmpty);
        // Returns the first empty required field in the order the rows imply, or nullopt when
        // nothing required is missing.
        QCOMPARE(firstEmptyTemplateField(values), firstEmpty);
    }

    void saveRefusals_data()
    {
        QTest::addColumn<QVariantMap>("values");
        QTest::addColumn<QString>("message");
        // The focus column holds the TemplateField as an int, compared with the outcome's focus
        // after the same cast.
        QTest::addColumn<int>("focus");
        QTest::addColumn<bool>("selected");
        QTest::newRow("empty tag code") << templateValues("MOTORCYCLE PLATES", "") << "Field cannot be empty"
                                        << int(TemplateField::TagCode) << false;
        // "PASSENGER" is an existing template that the template screen shows.
        QTest::newRow("description of a shown row")
            << templateValues("PASSENGER", "MC") << "Duplicate Description's are not allowed."
            << int(TemplateField::Description) << true;
        // "TITLE FORMS" comes from init. Title-form rows are checked for duplicates even though
        // the screen never lists them.
        QTest::newRow("description of a title-form row")
            << templateValues("TITLE FORMS", "MC") << "Duplicate Description's are not allowed."
            << int(TemplateField::Description) << true;
        QTest::newRow("tag code of a title-form row")
            << templateValues("MOTORCYCLE PLATES", "TTL") << "Duplicate Tag Code's are not allowed."
            << int(TemplateField::TagCode) << true;
        // "DECAL 2027" clashes with an existing description and "PA" with PASSENGER's tag code, so
        // two checks fail. Only the description message appears.
        QTest::newRow("description checked before tag code")
            << templateValues("DECAL 2027", "PA") << "Duplicate Description's are not allowed."
            << int(TemplateField::Description) << true;
    }
    void saveRefusals()
    {
        QFETCH(QVariantMap, values);
        QFETCH(QString, message);
        QFETCH(int, focus);
        QFETCH(bool, selected);
        // Counting the rows before and after the save proves that a refused save inserts nothing.
        const int before = m_vault->rows("IvTplate");
        const TemplateSaveOutcome outcome = save(0, values);
        QVERIFY(!outcome.saved());
        // value() requires every refusal to name a field to focus.
        QCOMPARE(int(outcome.focus.value()), focus);
        QCOMPARE(outcome.selectField, selected);
        // Exactly one prompt, of kind error, is expected for each refusal.
        QCOMPARE(prompter().shown, QStringList{"error: " + message});
        QCOMPARE(m_vault->rows("IvTplate"), before);
    }

    void duplicatesOfRetiredRowsAreRefused()
    {
        // A retired description still blocks a new template with the same description.
        const int retired = m_vault->addTemplate("OLD PLATES", "P", "D", "aaa999", "aaa999", "OLD");
        dm().allTemplates().update(retired, {{field::IvRetired, "Y"}});
        QVERIFY(!save(0, templateValues("OLD PLATES", "MC")).saved());
        QCOMPARE(prompter().texts(), QStringList{"Duplicate Description's are not allowed."});
    }

    void newTemplateIsAddedAndBecomesCurrent()
    {
        // The queued Yes answers "Add another new template ?", which sets addAnother.
        prompter().setNextAnswer(Prompter::Answer::Yes);
        const TemplateSaveOutcome outcome = save(0, templateValues("MOTORCYCLE PLATES", "MC"));
        QVERIFY(outcome.saved());
        QVERIFY(outcome.addAnother);
        QCOMPARE(prompter().shown, QStringList{"confirm: Add another new template ?"});
        // After the save, the view's current row is the new key. Its begin template confirms that
        // the view points at the saved values.
        QCOMPARE(dm().templates().currentKey(), outcome.key);
        QCOMPARE(dm().templates().value(field::IvBeginTemplate).toString(), QString("9aaa999"));
    }

    void editedTemplateKeepsItsOwnValues()
    {
        const int passenger = m_vault->tpl("PASSENGER").id;
        // Keeps PASSENGER's own description and tag code "PA" and changes only the templates. The
        // count on IvEndTemplate then shows the edit landed in one row.
        QVariantMap values = templateValues("PASSENGER", "PA", "D", "a99aaa", "z99zzz");
        const TemplateSaveOutcome outcome = save(passenger, values);
        QCOMPARE(outcome.key, passenger);
        QVERIFY(!outcome.addAnother);
        QVERIFY(prompter().shown.isEmpty()); // its own description and tag code are no duplicates
        QCOMPARE(m_vault->rows("IvTplate", "IvEndTemplate = 'z99zzz'"), 1);
    }

    void templateInUseIsNotDeleted_data()
    {
        QTest::addColumn<QString>("user");
        QTest::newRow("series") << "series";
        QTest::newRow("title series") << "title series";
        QTest::newRow("order line") << "order line";
    }
    // Each data row links DECAL 2027 to a different table: a vault series, a title series (whose
    // tables must be opened first), or an order line. The first check shows that the template
    // starts out unused.
    void templateInUseIsNotDeleted()
    {
        QFETCH(QString, user);
        const ReceivingTemplate decal = m_vault->tpl("DECAL 2027");
        QVERIFY(!templateInUse(dm().connection(), decal.id));
        if (user == "series") {
            writeSeries(dm(), decal, {"AB0001", "AB0002", "aa9999", 2});
        } else if (user == "title series") {
            QVERIFY(dm().openTitleTables());
            dm().titleSeries().insert({{field::TemplateID, decal.id}, {field::IvSerialBeg, "AB0001"}});
        } else {
            dm().orderLines().insert({{field::IvTemplateID, decal.id}, {field::OrderQty, 5}});
        }
        QVERIFY(templateInUse(dm().connection(), decal.id));
        // An in-use template is refused with an information message. No confirmation is asked and
        // the row stays.
        QVERIFY(!deleteTemplate(dm(), prompter(), decal.id, "DECAL 2027"));
        QCOMPARE(prompter().shown, QStringList{"information: You cannot delete a template that is in use"});
        QCOMPARE(m_vault->rows("IvTplate", "TemplateIdCode = ?", {decal.id}), 1);
    }

    void unusedTemplateIsDeletedOnConfirmation_data()
    {
        QTest::addColumn<Prompter::Answer>("answer");
        QTest::addColumn<int>("remaining");
        QTest::newRow("yes") << Prompter::Answer::Yes << 0;
        QTest::newRow("no") << Prompter::Answer::No << 1;
    }
    // Delete returns true only when the row is gone. The confirmation is shown for both answers.
    void unusedTemplateIsDeletedOnConfirmation()
    {
        QFETCH(Prompter::Answer, answer);
        QFETCH(int, remaining);
        const int dealer = m_vault->tpl("DEALER PLATE").id;
        prompter().setNextAnswer(answer);
        QCOMPARE(deleteTemplate(dm(), prompter(), dealer, "DEALER PLATE"), remaining == 0);
        QCOMPARE(prompter().shown, QStringList{"confirm: Delete DEALER PLATE"});
        QCOMPARE(m_vault->rows("IvTplate", "TemplateIdCode = ?", {dealer}), remaining);
    }

    void retireAsksAndWritesTheFlag()
    {
        const int dealer = m_vault->tpl("DEALER PLATE").id;
        // Two answers are queued, one for each confirmRetire call below.
        prompter().setNextAnswer(Prompter::Answer::Yes);
        prompter().setNextAnswer(Prompter::Answer::Yes);
        QVERIFY(confirmRetire(prompter(), true));
        // confirmRetire only asks. setTemplateRetired writes the flag.
        setTemplateRetired(dm(), dealer, true);
        QCOMPARE(m_vault->rows("IvTplate", "TemplateIdCode = ? AND IvRetired = 'Y'", {dealer}), 1);
        QVERIFY(confirmRetire(prompter(), false));
        setTemplateRetired(dm(), dealer, false);
        // Back in use it looks like a template never retired: no flag at all.
        QCOMPARE(m_vault->rows("IvTplate", "TemplateIdCode = ? AND IvRetired IS NULL", {dealer}), 1);
        QCOMPARE(
            prompter().texts(),
            (QStringList{"Do you want to retire this Inventory Item Type and all associated records with it?",
                         "Do you want to Un-Retire this Inventory Item Type and all associated records "
                         "with it?"}));
    }

    void unlistedTemplateNote_data()
    {
        QTest::addColumn<QString>("tagType");
        QTest::addColumn<bool>("retired");
        QTest::addColumn<QString>("note");
        // Tag type "T" wins over the retired flag: a retired title template gets the same note as
        // an active one. The "listed" row gets an empty note.
        QTest::newRow("title")
            << "T" << false
            << "FORMS is a title template (tag type T): this list does not show title templates.";
        QTest::newRow("retired title")
            << "T" << true
            << "FORMS is a title template (tag type T): this list does not show title "
               "templates.";
        QTest::newRow("retired")
            << "P" << true
            << "FORMS is retired: the Vault Inventory List hides retired templates while it "
               "is open.";
        QTest::newRow("listed") << "TT" << false << "";
    }
    void unlistedTemplateNote()
    {
        QFETCH(QString, tagType);
        QFETCH(bool, retired);
        QFETCH(QString, note);
        // The dv:: qualifier is needed because this test slot has the same name as the free
        // function.
        QCOMPARE(dv::unlistedTemplateNote("FORMS", tagType, retired), note);
    }

    void exportListsEveryTemplateAndImportsBack()
    {
        const int retired =
            m_vault->addTemplate("PLATES, \"OLD\" STYLE", "P", "D", "aaa999", "aaa999", "OLD");
        dm().allTemplates().update(retired, {{field::IvRetired, "Y"}});
        const QList<QVariantMap> before = storedTemplates();
        const QString folder = m_vault->environment.tablesExportFolder();

        const QString path = exportTemplateFile(dm(), folder);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Splitting on '\n' leaves the '\r' of each CRLF line end, so the expected lines end in
        // "\r".
        const QList<QByteArray> lines = file.readAll().split('\n');
        file.close();
        // The columns follow the storedTemplates order. The title row's empty last field is its
        // unset retired flag, while the retired row ends in Y.
        QVERIFY(lines.contains("\"TITLE FORMS\",D,T,TTL,12,99999999,99999999,\r"));
        QVERIFY(lines.contains("\"PLATES, \"\"OLD\"\" STYLE\",D,P,OLD,12,aaa999,aaa999,Y\r"));

        // Import reads the exported file back from the same folder. The stored rows, retired flag
        // and quoted description included, must equal the rows taken before the export. The import
        // also leaves IvTplate.old in that folder.
        QVERIFY(importTemplates(dm().connection(), folder).imported);
        QCOMPARE(storedTemplates(), before);
        QVERIFY(QFile::exists(folder + "IvTplate.old"));
    }
};

QTEST_GUILESS_MAIN(TestTemplateCommands)
#include "tst_template_commands.moc"
