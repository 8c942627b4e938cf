#include "dealers/contact_commands.h"

#include "database/data_module.h"
#include "core/prompter.h"

namespace dv {

QString ContactScreenCaption(const QString& dealerName)
{
    return dealerName + QStringLiteral(" (") + kContactNamesCaption + QLatin1Char(')');
}

QVariantMap NewContactValues(const TableView& contacts)
{
    QVariantMap values;
    for (const QString& field : {QStringLiteral("Phone"), QStringLiteral("FAX")})
        values.insert(field, contacts.HasCurrent() ? contacts.Value(field).toString() : QString());
    return values;
}

bool DeleteContact(TDM1& dm, Prompter& prompter, const QString& nameEntry)
{
    TableView& contacts = dm.ContactTbl();
    if (!contacts.HasCurrent() || !prompter.confirmYes(QStringLiteral("Delete ") + nameEntry))
        return false;
    contacts.Remove(contacts.CurrentKey());
    return true;
}

} // namespace dv
