#pragma once

#include "core/app_context.h"
#include "core/error_handler.h"
#include "core/log_file.h"
#include "inventory/vault_fixture.h"

#include <memory>

namespace dv::test {

// A signed-in vault (agency, templates, a fixed clock) with a few dealers of
// Dorvia and their contacts, and the start-up objects a screen receives.
struct DealerFixture : VaultFixture
{
    struct Dealers
    {
        int bayside = 0;
        int harlan = 0;
        int arden = 0;
    } dealers;
    std::unique_ptr<LogFile> errorLog;
    std::unique_ptr<ErrorHandler> errors;
    AppContext ctx;

    DealerFixture()
    {
        openVault();
        dealers.bayside = addDealer({{"Name", "BAYSIDE FORD LINCOLN"},
                                     {"ZEBCode", "D1042"},
                                     {"Phone", "(555) 201-4410"},
                                     {"PhoneFax", "(555) 201-4499"},
                                     {"City", "KESTREL BAY"},
                                     {"County", "KESTREL"},
                                     {"DMVLicense", "DL-0048812"},
                                     {"Address1", "2200 HARBOR VIEW PKWY"},
                                     {"State", "DV"},
                                     {"Zip", "40612"},
                                     {"MailAddress1", "PO BOX 1180"},
                                     {"MailCity", "KESTREL BAY"},
                                     {"MailState", "DV"},
                                     {"MailZip", "40613-1180"}});
        dealers.harlan = addDealer({{"Name", "HARLAN FALLS CHEVROLET"},
                                    {"ZEBCode", "D2217"},
                                    {"Phone", "(555) 388-0925"},
                                    {"PhoneFax", "(555) 388-0990"},
                                    {"City", "HARLAN FALLS"},
                                    {"County", "ASHFORD"},
                                    {"DMVLicense", "DL-0051170"},
                                    {"Address1", "1475 RIVER MILL RD"},
                                    {"State", "DV"},
                                    {"Zip", "40355"}});
        dealers.arden = addDealer({{"Name", "NEW ARDEN MOTOR SALES"},
                                   {"ZEBCode", "D3308"},
                                   {"Phone", "(555) 742-1160"},
                                   {"City", "NEW ARDEN"},
                                   {"County", "LAMBERT"},
                                   {"Address1", "88 COMMERCE ST"},
                                   {"State", "DV"},
                                   {"Zip", "40921"}});
        addContact(dealers.bayside, {{"Name", "MARGARET HOLLOWAY"},
                                     {"Title", "TITLE CLERK"},
                                     {"Phone", "(555) 201-4410"},
                                     {"Ext", "214"},
                                     {"FAX", "(555) 201-4499"},
                                     {"EMail", "mholloway@baysideford.com"}});
        addContact(dealers.bayside, {{"Name", "DEREK OYELARAN"},
                                     {"Title", "OFFICE MANAGER"},
                                     {"Phone", "(555) 201-4410"},
                                     {"Ext", "201"},
                                     {"FAX", "(555) 201-4499"},
                                     {"EMail", "doyelaran@baysideford.com"}});
        addContact(dealers.harlan, {{"Name", "ROSA BETANCOURT"},
                                    {"Title", "BUSINESS MANAGER"},
                                    {"Phone", "(555) 388-0925"},
                                    {"FAX", "(555) 388-0990"}});
        dm->dealers().first();

        errorLog = std::make_unique<LogFile>(home.path());
        errors = std::make_unique<ErrorHandler>(*errorLog, prompter, [] { return QString(); });
        ctx.environment = &environment;
        ctx.config = &config;
        ctx.prompter = &prompter;
        ctx.errorLog = errorLog.get();
        ctx.errors = errors.get();
        ctx.dataModule = dm.get();
        ctx.tables = dm.get();
    }

    int addDealer(const QVariantMap& values) { return dm->dealers().insert(values); }
    int addContact(int dealerId, QVariantMap values)
    {
        values.insert(QStringLiteral("DealerID"), dealerId);
        return dm->contacts().insert(values);
    }
    // A group of `status` shipped to the dealer from a series of the template.
    int addGroup(int dealerId, const QString& status,
                 const QString& templateDescription = QStringLiteral("PASSENGER"))
    {
        const int series = dm->series().insert({{"TemplateID", tpl(templateDescription).id}});
        return dm->groups().insert({{"IvDealerID", dealerId}, {"IvMasterID", series}, {"IvStat", status}});
    }
    int contactsOf(int dealerId) const
    {
        return rows(QStringLiteral("DVContct"), QStringLiteral("DealerID = ?"), {dealerId});
    }
    QVariant dealerField(int dealerId, const QString& field) const
    {
        QSqlQuery q = dm->connection().exec(
            QStringLiteral("SELECT %1 FROM \"DVDealer\" WHERE DealerIdCode = ?").arg(field), {dealerId});
        return q.next() ? q.value(0) : QVariant();
    }
};

} // namespace dv::test
