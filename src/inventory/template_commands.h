#pragma once

#include "database/template_use.h"

#include <QString>
#include <QVariantMap>
#include <optional>

namespace dv {

class DbConnection;
class Prompter;
class DataModule;
class RecordEdit;

// The fields of the template edit panel that a refused save sends the clerk back to.
enum class TemplateField { Description, TagType, TagCode, InvType, BeginTemplate, EndTemplate };

// The template table's field behind each panel field.
QString templateFieldName(TemplateField field);

// The first required field left empty, in the order the clerk is told about them:
// description, tag code, inventory type, and for item-by-item templates ("D") the
// begin and then the end template. The tag type is not required.
std::optional<TemplateField> firstEmptyTemplateField(const QVariantMap& values);

// Whether another row of the whole template table (hidden tag type "T" and retired
// rows included) holds the value in `field`; `ownKey` is the row being saved (0: new).
bool templateValueTaken(const DbConnection& db, const QString& field, const QString& value, int ownKey);

// What a save did: the row written, or the field to correct after a refusal that
// was shown to the clerk.
struct TemplateSaveOutcome
{
    int key = 0;
    std::optional<TemplateField> focus;
    bool selectField = false; // the duplicate refusals select the field's text
    bool addAnother = false;  // the clerk asked for another new template

    bool saved() const { return key != 0; }
};

// Saves the edited template through `record` (on the template view): a new row, or
// the current one. Checks the required fields, then the uniqueness of description
// and tag code over the whole table, then writes the row (the view is left on it).
// A new row ends with the question whether to add another.
TemplateSaveOutcome saveTemplate(DataModule& dm, Prompter& prompter, RecordEdit& record,
                                 const QVariantMap& values);

// Deletes a template after the clerk's confirmation; one that series, title forms
// or order lines use (templateInUse) is refused. True when the row was deleted.
bool deleteTemplate(DataModule& dm, Prompter& prompter, int key, const QString& description);

// Asks whether to retire (or, when `retire` is false, to bring back) a template.
bool confirmRetire(Prompter& prompter, bool retire);

// The stored retired flag of the check box: "Y", or nothing (NULL) for a template
// in use, as for one never retired.
QString retiredFlag(bool retired);

// Why a template just saved or retired is not among the template view's rows, for
// the screen's status line: a title template (tag type "T") is never listed, and a
// retired one is hidden while the Vault Inventory List is open. Empty when neither
// explains it.
QString unlistedTemplateNote(const QString& description, const QString& tagType, bool retired);

// Writes the retired flag of a template that is not being edited, at once.
void setTemplateRetired(DataModule& dm, int key, bool retired);

// Writes the template transfer file IvTplate.TXT of the whole table into
// `exportFolder`; returns its path.
QString exportTemplateFile(DataModule& dm, const QString& exportFolder);

} // namespace dv
