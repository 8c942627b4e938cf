/*
 * Builds on VaultFixture to give dealer tests a fixed data set and the AppContext a screen is
 * given. The constructor opens the vault, inserts three dealers with differing field coverage and
 * three contacts, and puts the dealer cursor on its first row. It then creates the error log and
 * handler and wires them into ctx along with the fixture's environment, config, prompter and data
 * module. The helpers insert more dealers, contacts and groups through the data module's cursors,
 * or read stored rows back with direct SQL so tests can check what a save wrote.
 */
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
    // Keys returned by the inserts; they stay 0 until the constructor sets them.
    struct Dealers
    {
        int bayside = 0;
        int harlan = 0;
        int arden = 0;
    } dealers;
    // Held here because ctx keeps only raw pointers. errors is declared after errorLog, so it is
    // destroyed first while the log it was built over still exists.
    std::unique_ptr<LogFile> errorLog;
    std::unique_ptr<ErrorHandler> errors;
    // Declared last, so it is destroyed before the objects its pointers reach.
    AppContext ctx;

    DealerFixture()
    {
        // The vault must be open before any insert, since every helper goes through dm.
        openVault();
        // Bayside fills every field including the mailing address, Harlan has no mailing address,
        // and Arden also lacks a fax and DMV license, so the three cover full, partial and sparse
        // records.
        dealers.bayside = addDealer({{field::Name, "BAYSIDE FORD LINCOLN"},
                                     {field::ZEBCode, "D1042"},
                                     {field::Phone, "(555) 201-4410"},
                                     {field::PhoneFax, "(555) 201-4499"},
                                     {field::City, "KESTREL BAY"},
                                     {field::County, "KESTREL"},
                                     {field::DMVLicense, "DL-0048812"},
                                     {field::Address1, "2200 HARBOR VIEW PKWY"},
                                     {field::State, "DV"},
                                     {field::Zip, "40612"},
                                     {field::MailAddress1, "PO BOX 1180"},
                                     {field::MailCity, "KESTREL BAY"},
                                     {field::MailState, "DV"},
                                     {field::MailZip, "40613-1180"}});
        dealers.harlan = addDealer({{field::Name, "HARLAN FALLS CHEVROLET"},
                                    {field::ZEBCode, "D2217"},
                                    {field::Phone, "(555) 388-0925"},
                                    {field::PhoneFax, "(555) 388-0990"},
                                    {field::City, "HARLAN FALLS"},
                                    {field::County, "ASHFORD"},
                                    {field::DMVLicense, "DL-0051170"},
                                    {field::Address1, "1475 RIVER MILL RD"},
                                    {field::State, "DV"},
                                    {field::Zip, "40355"}});
        dealers.arden = addDealer({{field::Name, "NEW ARDEN MOTOR SALES"},
                                   {field::ZEBCode, "D3308"},
                                   {field::Phone, "(555) 742-1160"},
                                   {field::City, "NEW ARDEN"},
                                   {field::County, "LAMBERT"},
                                   {field::Address1, "88 COMMERCE ST"},
                                   {field::State, "DV"},
                                   {field::Zip, "40921"}});
        // Bayside gets two contacts, Harlan one, and Arden none.
        addContact(dealers.bayside, {{field::Name, "MARGARET HOLLOWAY"},
                                     {field::Title, "TITLE CLERK"},
                                     {field::Phone, "(555) 201-4410"},
                                     {field::Ext, "214"},
                                     {field::FAX, "(555) 201-4499"},
                                     {field::EMail, "mholloway@baysideford.com"}});
        addContact(dealers.bayside, {{field::Name, "DEREK OYELARAN"},
                                     {field::Title, "OFFICE MANAGER"},
                                     {field::Phone, "(555) 201-4410"},
                                     {field::Ext, "201"},
                                     {field::FAX, "(555) 201-4499"},
                                     {field::EMail, "doyelaran@baysideford.com"}});
        addContact(dealers.harlan, {{field::Name, "ROSA BETANCOURT"},
                                    {field::Title, "BUSINESS MANAGER"},
                                    {field::Phone, "(555) 388-0925"},
                                    {field::FAX, "(555) 388-0990"}});
        // Puts the dealer cursor on the first row of its order, so code reading the current dealer
        // finds one.
        dm->dealers().first();

        errorLog = std::make_unique<LogFile>(home.path());
        // The handler reports through the same prompter that ctx carries.
        errors = std::make_unique<ErrorHandler>(*errorLog, prompter, [] { return QString(); });
        ctx.environment = &environment;
        ctx.config = &config;
        ctx.prompter = &prompter;
        ctx.errorLog = errorLog.get();
        ctx.errors = errors.get();
        // The one data module fills both the dataModule and tables slots.
        ctx.dataModule = dm.get();
        ctx.tables = dm.get();
    }

    int addDealer(const QVariantMap& values) { return dm->dealers().insert(values); }
    // values is taken by copy, so adding DealerID leaves the caller's map unchanged; returns the
    // key that insert gives back.
    int addContact(int dealerId, QVariantMap values)
    {
        values.insert(field::DealerID, dealerId);
        return dm->contacts().insert(values);
    }
    // A group of `status` shipped to the dealer from a series of the template.
    int addGroup(int dealerId, const QString& status,
                 const QString& templateDescription = QStringLiteral("PASSENGER"))
    {
        // Each call inserts a new series on the named template, so no two groups made here share a
        // series.
        const int series = dm->series().insert({{field::TemplateID, tpl(templateDescription).id}});
        return dm->groups().insert(
            {{field::IvDealerID, dealerId}, {field::IvMasterID, series}, {field::IvStat, status}});
    }
    int contactsOf(int dealerId) const
    {
        // Reads DVContct directly by DealerID rather than through the contacts cursor, with the id
        // bound as a parameter.
        return rows(QStringLiteral("DVContct"), QStringLiteral("DealerID = ?"), {dealerId});
    }
    QVariant dealerField(int dealerId, const QString& field) const
    {
        // The column name is spliced into the SQL text while the id is bound; when no dealer has
        // that id, the result is an invalid QVariant.
        QSqlQuery q = dm->connection().exec(
            QStringLiteral("SELECT %1 FROM DVDealer WHERE DealerIdCode = ?").arg(field), {dealerId});
        return q.next() ? q.value(0) : QVariant();
    }
};

} // namespace dv::test
