#pragma once

#include "inventory/receiving_rules.h"

#include <QList>
#include <QVariantMap>
#include <functional>

namespace dv {

class DbConnection;
class Prompter;
class TableCursor;
class DataModule;

// The template of a row of the template view.
ReceivingTemplate templateFromRow(const TableCursor& templates, const QVariantMap& row);
// The templates a series can be received under: the rows the template view shows
// (tag type "T" and, while the vault browser is open, retired ones hidden), in its order.
QList<ReceivingTemplate> receivingTemplates(const TableCursor& templates);
// The templates title forms are received under: the templates of tag type "T" (title
// forms, which no vault screen offers) that are not retired, by description.
QList<ReceivingTemplate> titleTemplates(const DbConnection& db);
// The serial ranges of the series already received under a template (IvMaster, or
// TitleMtr for title forms).
QList<SerialRange> seriesRanges(const DbConnection& db, int templateId,
                                ReceivingStock stock = ReceivingStock::Vault);

// Checks a serial as the clerk leaves its field: an empty one passes; one that does
// not match the template's format is reported. True when it passes.
bool acceptEnteredSerial(Prompter& prompter, const ReceivingTemplate& tpl, ReceivingField field,
                         const QString& serial);

// Every series records the agency that received it, so receiving needs the
// agency's profile. True when it exists; otherwise the clerk is warned and asked
// whether to enter it now: Yes runs `enterProfile` (the Agency Information screen)
// and the answer is whether the profile exists after it; No gives false.
bool agencyProfileReady(DataModule& dm, Prompter& prompter, const std::function<void()>& enterProfile);

// What receiving a series did: the series written (its MasterIdCode), or the
// field to correct after a refusal that was shown to the clerk.
struct ReceiptOutcome
{
    int masterId = 0;
    ReceivingField focus = ReceivingField::Series;

    bool saved() const { return masterId != 0; }
};

// Receives one series: checks the entry (messages through `prompter`), then writes
// the series row and, for item-by-item templates, its items with their history,
// all in one transaction. Database failures are thrown as dv::Error with nothing
// written; the series and item views then show the rows as they were. Title forms
// go through the title series and title form views (their tables must be open).
ReceiptOutcome receiveSeries(DataModule& dm, Prompter& prompter, const ReceivingTemplate& tpl,
                             const ReceivingEntry& entry, ReceivingStock stock = ReceivingStock::Vault);

// Writes a checked series in one transaction and returns its MasterIdCode; the
// item (title form) view is left on the series' first item.
int writeSeries(DataModule& dm, const ReceivingTemplate& tpl, const ReceiptPlan& plan,
                ReceivingStock stock = ReceivingStock::Vault);

} // namespace dv
