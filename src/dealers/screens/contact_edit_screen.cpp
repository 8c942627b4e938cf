#include "dealers/screens/contact_edit_screen.h"

#include "core/app_context.h"
#include "database/data_module.h"
#include "dealers/contact_commands.h"

#include <QGridLayout>

namespace dv {

namespace {

constexpr RecordEditScreen::FieldSpec kContactFields[] = {
    {"Name", "Name", 25, "Contact name"},
    {"Title", "Title", 20, "Contact title"},
    {"Phone", "Phone", 15, "Contact phone number"},
    {"Ext.", "Ext", 4, "Contact Phone Extension Number"},
    {"FAX", "FAX", 15, "Contact FAX number"},
    {"E-Mail", "EMail", 40, "Contact e-mail address, for example jsmith@dealer.com", false},
};

} // namespace

ContactEditScreen::ContactEditScreen(AppContext& ctx, QWidget* parent)
    : RecordEditScreen(ctx, ctx.dataModule->contacts(), QStringLiteral("contact"), parent)
{
    setWindowTitle(contactScreenCaption(ctx.dataModule->dealers().value(QStringLiteral("Name")).toString()));
    finish(addFieldRows(kContactFields), {}, helpTopic);
    setFixedSize(sizeHint());
}

bool ContactEditScreen::saveEntries(const QVariantMap& entries)
{
    m_record.save(entries);
    return true;
}

QVariantMap ContactEditScreen::newRecordValues()
{
    return newContactValues(m_ctx.dataModule->contacts());
}

bool ContactEditScreen::deleteRecord(const QVariantMap& entries)
{
    return deleteContact(*m_ctx.dataModule, *m_ctx.prompter,
                         entries.value(QStringLiteral("Name")).toString());
}

} // namespace dv
