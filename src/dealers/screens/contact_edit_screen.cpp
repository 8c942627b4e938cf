/*
 * Fits RecordEditScreen to the contacts cursor with six field rows and a caption naming the
 * current dealer. It overrides three steps: save writes the entries to the record, a new record
 * takes its starting values from newContactValues, and delete passes the contact's name to
 * deleteContact.
 */
#include "dealers/screens/contact_edit_screen.h"

#include "core/app_context.h"
#include "database/data_module.h"
#include "dealers/contact_commands.h"

#include <QGridLayout>

namespace dv {

namespace {

const RecordEditScreen::FieldSpec kContactFields[] = {
    {"Name", field::Name, 25, "Contact name"},
    {"Title", field::Title, 20, "Contact title"},
    {"Phone", field::Phone, 15, "Contact phone number"},
    {"Ext.", field::Ext, 4, "Contact Phone Extension Number"},
    {"FAX", field::FAX, 15, "Contact FAX number"},
    {"E-Mail", field::EMail, 40, "Contact e-mail address, for example jsmith@dealer.com", false},
};

} // namespace

ContactEditScreen::ContactEditScreen(AppContext& ctx, QWidget* parent)
    : RecordEditScreen(ctx, ctx.dataModule->contacts(), QStringLiteral("contact"), parent)
{
    // The dealer's name is read once, at opening.
    setWindowTitle(contactScreenCaption(ctx.dataModule->dealers().value(field::Name).toString()));
    finish(addFieldRows(kContactFields), {}, helpTopic);
    setFixedSize(sizeHint());
}

bool ContactEditScreen::saveEntries(const QVariantMap& entries)
{
    // Returns true in every case, so the base screen treats each save that returns as done.
    m_record.save(entries);
    return true;
}

QVariantMap ContactEditScreen::newRecordValues()
{
    return newContactValues(m_ctx.dataModule->contacts());
}

bool ContactEditScreen::deleteRecord(const QVariantMap& entries)
{
    // The contact is named by the Name entry on screen, and deleteContact's result decides whether
    // the delete went ahead.
    return deleteContact(*m_ctx.dataModule, *m_ctx.prompter, entries.value(field::Name).toString());
}

} // namespace dv
