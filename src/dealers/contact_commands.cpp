/*
 * Helpers for the dealer contact screen: its caption, a new contact's starting phone and FAX
 * numbers copied from the current contact, and removing the current contact once the clerk
 * confirms.
 */
#include "dealers/contact_commands.h"

#include "core/prompter.h"
#include "database/data_module.h"

namespace dv {

QString contactScreenCaption(const QString& dealerName)
{
    return dealerName + QStringLiteral(" (") + kContactNamesCaption + QLatin1Char(')');
}

QVariantMap newContactValues(const TableCursor& contacts)
{
    QVariantMap values;
    for (const QString& name : {field::Phone, field::FAX})
        values.insert(name, contacts.hasCurrent() ? contacts.value(name).toString() : QString());
    return values;
}

bool deleteContact(DataModule& dm, Prompter& prompter, const QString& nameEntry)
{
    TableCursor& contacts = dm.contacts();
    // With no current contact the clerk is never asked.
    if (!contacts.hasCurrent() || !prompter.confirmYes(QStringLiteral("Delete ") + nameEntry))
        return false;
    contacts.remove(contacts.currentKey());
    return true;
}

} // namespace dv
