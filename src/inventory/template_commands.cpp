/*
 * Checks, saves, deletes, retires and exports inventory templates, and puts every message and
 * question to the clerk through a Prompter. saveTemplate runs its checks in order: required fields
 * first, then the uniqueness of description and tag code among the other templates, and only then
 * RecordEdit::save. Its outcome tells the form which field to focus, whether to select that
 * field's text, the saved key, and whether another template is to be added.
 */
#include "inventory/template_commands.h"

#include "core/prompter.h"
#include "database/data_module.h"
#include "database/record_edit.h"
#include "database/table_setup.h"

#include <QDir>
#include <QSqlQuery>

namespace dv {

namespace {

bool isEmpty(const QVariantMap& values, TemplateField field)
{
    // A missing key or whitespace-only text counts as empty.
    return values.value(templateFieldName(field)).toString().trimmed().isEmpty();
}

// The first of description and tag code that another template already holds.
std::optional<TemplateField> takenField(const DbConnection& db, const QVariantMap& values, int key)
{
    // Description is checked before tag code, so only the first clash is reported and focused.
    for (const TemplateField field : {TemplateField::Description, TemplateField::TagCode}) {
        const QString name = templateFieldName(field);
        if (templateValueTaken(db, name, values.value(name).toString(), key))
            return field;
    }
    return std::nullopt;
}

QString duplicateMessage(TemplateField field)
{
    return field == TemplateField::Description ? QStringLiteral("Duplicate Description's are not allowed.")
                                               : QStringLiteral("Duplicate Tag Code's are not allowed.");
}

} // namespace

QString templateFieldName(TemplateField field)
{
    switch (field) {
    case TemplateField::Description:
        return field::IvDescription;
    case TemplateField::TagType:
        return field::IvTagType;
    case TemplateField::TagCode:
        return field::IvTagCode;
    case TemplateField::InvType:
        return field::IvType;
    case TemplateField::BeginTemplate:
        return field::IvBeginTemplate;
    case TemplateField::EndTemplate:
        return field::IvEndTemplate;
    }
    // Reached only for a value outside the enum, which gives empty text.
    return {};
}

std::optional<TemplateField> firstEmptyTemplateField(const QVariantMap& values)
{
    QList<TemplateField> required{TemplateField::Description, TemplateField::TagCode, TemplateField::InvType};
    // Inventory type "D" also needs begin and end templates. The order of this list decides which
    // empty field gets the focus.
    if (values.value(field::IvType).toString() == QLatin1String("D"))
        required += {TemplateField::BeginTemplate, TemplateField::EndTemplate};
    for (const TemplateField field : std::as_const(required))
        if (isEmpty(values, field))
            return field;
    return std::nullopt;
}

bool templateValueTaken(const DbConnection& db, const QString& field, const QString& value, int ownKey)
{
    // The column name is formatted into the SQL, and the value and key are bound. The `<>` test
    // leaves out the template being edited.
    QSqlQuery q = db.exec(
        QStringLiteral("SELECT 1 FROM IvTplate WHERE %1 = ? AND TemplateIdCode <> ? LIMIT 1").arg(field),
        {value, ownKey});
    return q.next();
}

TemplateSaveOutcome saveTemplate(DataModule& dm, Prompter& prompter, RecordEdit& record,
                                 const QVariantMap& values)
{
    const bool adding = record.addsRow();
    // Key 0 is used when adding, so the test counts every existing template.
    const int key = adding ? 0 : record.view().currentKey();
    TemplateSaveOutcome outcome;
    if (const auto empty = firstEmptyTemplateField(values)) {
        prompter.error(QStringLiteral("Field cannot be empty"));
        outcome.focus = empty;
        return outcome;
    }
    if (const auto taken = takenField(dm.connection(), values, key)) {
        prompter.error(duplicateMessage(*taken));
        outcome.focus = taken;
        outcome.selectField = true;
        return outcome;
    }
    // Saving happens only after both checks pass.
    outcome.key = record.save(values);
    if (adding)
        outcome.addAnother = prompter.confirmYes(QStringLiteral("Add another new template ?"));
    return outcome;
}

bool deleteTemplate(DataModule& dm, Prompter& prompter, int key, const QString& description)
{
    // Checked before the confirmation, so the clerk is not asked about a template that cannot be
    // deleted.
    if (templateInUse(dm.connection(), key)) {
        prompter.information(QStringLiteral("You cannot delete a template that is in use"));
        return false;
    }
    if (!prompter.confirmYes(QStringLiteral("Delete ") + description))
        return false;
    dm.templates().remove(key);
    return true;
}

bool confirmRetire(Prompter& prompter, bool retire)
{
    return prompter.confirmYes(
        QStringLiteral("Do you want to ") +
        (retire ? QStringLiteral("retire") : QStringLiteral("Un-Retire")) +
        QStringLiteral(" this Inventory Item Type and all associated records with it?"));
}

QString retiredFlag(bool retired)
{
    return retired ? QStringLiteral("Y") : QString();
}

QString unlistedTemplateNote(const QString& description, const QString& tagType, bool retired)
{
    // The title check comes first, so a retired title template gets the title note.
    if (tagType.trimmed() == QLatin1String("T"))
        return QStringLiteral("%1 is a title template (tag type T): this list does not show title templates.")
            .arg(description);
    if (retired)
        return QStringLiteral(
                   "%1 is retired: the Vault Inventory List hides retired templates while it is open.")
            .arg(description);
    return QString();
}

void setTemplateRetired(DataModule& dm, int key, bool retired)
{
    dm.templates().update(key, {{field::IvRetired, retiredFlag(retired)}});
}

QString exportTemplateFile(DataModule& dm, const QString& exportFolder)
{
    // Creates the folder and any missing parents first. The returned path is only built from the
    // folder and the fixed file name.
    QDir().mkpath(exportFolder);
    exportTemplates(dm.connection(), exportFolder);
    return QDir(exportFolder).filePath(QStringLiteral("IvTplate.TXT"));
}

} // namespace dv
