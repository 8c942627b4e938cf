#include "app/practice_agency.h"
#include "database/field_names.h"

#include "app/practice_agency_content.h"
#include "app/practice_host_files.h"
#include "backup/backup_job.h"
#include "backup/backup_schedule.h"
#include "backup/backup_status.h"
#include "core/activity_logs.h"
#include "core/app_environment.h"
#include "core/clock.h"
#include "core/config_keys.h"
#include "core/errors.h"
#include "core/ini_file.h"
#include "core/log_file.h"
#include "core/prompter.h"
#include "core/vocabularies.h"
#include "database/data_module.h"
#include "database/record_edit.h"
#include "dealers/contact_commands.h"
#include "dealers/dealer_commands.h"
#include "dealers/dealer_group_commands.h"
#include "dealers/shipping.h"
#include "doctrack/tracking_record.h"
#include "host/title_files.h"
#include "inventory/agency_commands.h"
#include "inventory/receiving.h"
#include "inventory/serial_advance.h"
#include "inventory/template_commands.h"
#include "inventory/vault_commands.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSqlQuery>
#include <algorithm>

namespace dv {

namespace {

using namespace practice;

// The commands' messages are refusals of what they were given: for the practice
// agency that is a fault in its content, so each one ends the making. Questions
// are answered Yes, as the clerk who asked for the command would.
class UnattendedPrompter : public Prompter
{
public:
    void error(const QString& text) override { refuse(text); }
    void warning(const QString& text) override { refuse(text); }
    void information(const QString& text) override { refuse(text); }
    Answer confirm(const QString&, Buttons) override { return Answer::Yes; }

private:
    [[noreturn]] static void refuse(const QString& text)
    {
        throw Error(QStringLiteral("The practice agency was refused: ") + QString(text).replace('\n', ' '));
    }
};

const QTime kOpeningTime(8, 35);
constexpr int kWorkingMinutes = 7 * 60;
constexpr int kMinutesPerTask = 7;
// Days from a shipment until the dealer's receipt of it is marked.
constexpr int kDaysToReceive = 3;

QFileInfoList folderEntries(const QString& folder)
{
    return QDir(folder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
}

// The making itself: the data module on the new folder, a clock that walks
// through the agency's past and the clerk of each task.
class PracticeAgencyMaker
{
public:
    PracticeAgencyMaker(const QString& folder, const QString& programDirectory)
        : m_today(Clock::currentDateTime().date()), m_clock(QDateTime(m_today, kOpeningTime)),
          m_environment(programDirectory, folder, m_prompter), m_config(m_environment.configFilePath())
    {
    }

    void make()
    {
        workAs(200, kSupervisor);
        m_dm = std::make_unique<DataModule>(m_environment, m_config);
        if (!m_dm->openDealerTables() || !m_dm->openInventoryTables())
            throw Error(QStringLiteral("The tables of the practice agency could not be opened."));
        enterProfile();
        enterTemplates();
        enterDealers();
        enterRetiredStock();
        for (const ReceiptEntry& receipt : receipts(m_today.year()))
            receive(receipt);
        changeVaultItems();
        retireTemplates();
        shipToDealers();
        changeDealerItems();
        reportDealerLosses();
        enterTrackingRecords();
        enterTitles();
        // Stock that further commands keep (orders from the host, title series, tracking
        // records) is entered here, after what it builds on, in the same way.
        // What the host has sent since and waits in the reports folder.
        backUpLastEvening();
        writePracticeHostFiles(*m_dm, m_environment.reportsFolder(), m_today);
        // Nobody is left signed in: the clerk signs in with an ID of their own.
        config_keys::setUserId(m_config, QString());
    }

private:
    // The clock moves to `daysAgo` days before today (to a time of the working day
    // that differs from day to day when the day changes, a few minutes on otherwise)
    // and `clerk` is signed in.
    void workAs(int daysAgo, const QString& clerk)
    {
        FixedClock& clock = m_clock.clock();
        const QDate day = m_today.addDays(-daysAgo);
        if (clock.now().date() != day)
            clock.set(QDateTime(day, kOpeningTime.addSecs((day.dayOfYear() * 37 % kWorkingMinutes) * 60)));
        else
            clock.advanceSeconds(kMinutesPerTask * 60);
        config_keys::setUserId(m_config, clerk);
    }

    void enterProfile()
    {
        RecordEdit profile(m_dm->agency());
        findAgencyProfile(profile.view());
        profile.save(agencyProfile());
    }

    void enterTemplates()
    {
        for (const TemplateEntry& entry : templates(m_today.year())) {
            const QVariantMap values{{field::IvDescription, entry.description},
                                     {field::IvTagType, entry.tagType},
                                     {field::IvTagCode, entry.tagCode},
                                     {field::IvType, entry.invType},
                                     {field::IvBeginTemplate, entry.beginTemplate},
                                     {field::IvEndTemplate, entry.endTemplate}};
            RecordEdit record(m_dm->templates());
            record.startNew({});
            const TemplateSaveOutcome saved = saveTemplate(*m_dm, m_prompter, record, values);
            m_templateIds.insert(entry.description, saved.key);
            if (entry.retired)
                m_toRetire.append(saved.key);
        }
    }

    // One dealer a day, with its contacts, as the Dealer Edit and Dealer Contact
    // Names screens save them.
    void enterDealers()
    {
        const QList<DealerEntry> entries = dealers();
        for (qsizetype i = 0; i < entries.size(); ++i) {
            workAs(int(199 - i), kCounterClerk);
            RecordEdit dealer(m_dm->dealers());
            dealer.startNew(newDealerValues(*m_dm));
            const DealerSaveOutcome saved = saveDealer(*m_dm, m_prompter, dealer, entries[i].dealer);
            m_dealerIds.append(saved.dealerId);
            RecordEdit contact(m_dm->contacts());
            for (const QVariantMap& values : entries[i].contacts) {
                contact.startNew(newContactValues(m_dm->contacts()));
                contact.save(values);
            }
        }
    }

    ReceivingTemplate receivingTemplate(const QString& description, ReceivingStock stock) const
    {
        const int id = m_templateIds.value(description);
        const QList<ReceivingTemplate> offered = stock == ReceivingStock::Titles
                                                     ? titleTemplates(m_dm->connection())
                                                     : receivingTemplates(m_dm->templates());
        for (const ReceivingTemplate& tpl : offered)
            if (tpl.id == id)
                return tpl;
        throw Error(QStringLiteral("The practice agency has no template %1.").arg(description));
    }

    // Receives a series as the New Vault Inventory dialog does, with the ending
    // serial that the quantity gives.
    void receive(const ReceiptEntry& receipt, ReceivingStock stock = ReceivingStock::Vault)
    {
        workAs(receipt.daysAgo, receipt.clerk);
        const ReceivingTemplate tpl = receivingTemplate(receipt.description, stock);
        ReceivingEntry entry;
        entry.quantity = QString::number(receipt.units / caseSize(tpl.serial.tagType));
        if (!tpl.quantitiesOnly()) {
            entry.serialBeg = receipt.firstSerial.isEmpty() ? following(tpl, m_lastSerials.value(tpl.id))
                                                            : receipt.firstSerial;
            entry.serialEnd = advanced(tpl, entry.serialBeg, receipt.units - 1);
            m_lastSerials.insert(tpl.id, entry.serialEnd);
        }
        const ReceiptOutcome outcome = receiveSeries(*m_dm, m_prompter, tpl, entry, stock);
        m_series[receipt.description].append(outcome.masterId);
    }

    static QString advanced(const ReceivingTemplate& tpl, const QString& serial, int steps)
    {
        return advanceSerial(serial, seriesMask(serial, tpl.serial), tpl.serial.description,
                             tpl.serial.tagType, steps)
            .value();
    }
    static QString following(const ReceivingTemplate& tpl, const QString& serial)
    {
        if (serial.isEmpty())
            throw Error(
                QStringLiteral("The first series of %1 needs its serial.").arg(tpl.serial.description));
        return advanced(tpl, serial, 1);
    }

    // The series of a template in the order received (`index` -1: the last one).
    int seriesOf(const QString& description, int index) const
    {
        const QList<int> series = m_series.value(description);
        if (series.isEmpty())
            throw Error(QStringLiteral("The practice agency received no %1.").arg(description));
        return index < 0 ? series.last() : series.at(index);
    }

    // Items in the order received: `count` of those whose `link` field (IvMasterID
    // or IvGroupID) holds `key`, from `first` on (a negative `first` counts from the end).
    QList<int> itemsOf(const QString& link, int key, int first, int count) const
    {
        QSqlQuery q = m_dm->connection().exec(
            QStringLiteral("SELECT DetailIdCode FROM IvDetail WHERE %1 = ? ORDER BY DetailIdCode").arg(link),
            {key});
        QList<int> items;
        while (q.next())
            items.append(q.value(0).toInt());
        return items.mid(first < 0 ? items.size() + first : first, count);
    }

    // The vault browser's Update Detail on the items chosen there.
    void setVaultStatus(const QString& description, int series, int first, int count, const QString& status)
    {
        const int masterId = seriesOf(description, series);
        m_dm->templates().locate(m_templateIds.value(description));
        m_dm->series().locate(masterId);
        updateDetail(*m_dm, masterId, itemsOf(field::IvMasterID, masterId, first, count), status);
    }

    // What the clerks changed in the vault: last year's decals handed out over the
    // counter and the rest returned to the state; plates set aside for a customer,
    // one of them put back; two motorcycle plates given out from the vault.
    void changeVaultItems()
    {
        const QString lastYearsDecals = yearDecal(m_today.year() - 1);
        workAs(60, kCounterClerk);
        setVaultStatus(lastYearsDecals, 0, 0, 120, item_status::Shipped);
        workAs(58, kSupervisor);
        returnSeries(*m_dm, m_prompter, seriesOf(lastYearsDecals, 0));
        workAs(55, kCounterClerk);
        setVaultStatus(kPassenger, -1, -3, 3, item_status::OnHand);
        workAs(52, kCounterClerk);
        setVaultStatus(kPassenger, -1, -1, 1, item_status::Available);
        workAs(48, kStockClerk);
        setVaultStatus(kMotorcycle, 0, -2, 2, item_status::Shipped);
    }

    // Manual orders shipped to the dealers, as Assign New Dealer Inventory ships
    // them, and the packing lists printed the same day.
    void shipToDealers()
    {
        for (const ShipmentEntry& entry : shipments(m_today.year()))
            m_groups.append(ship(entry));
    }

    int ship(const ShipmentEntry& entry)
    {
        const std::unique_ptr<LogFile> detailLog = openDetailErrorLog(m_environment.logsFolder());
        workAs(entry.daysAgo, entry.clerk);
        const ShipmentOutcome shipped =
            shipManualOrder(*m_dm, m_prompter, *detailLog, m_dealerIds.at(entry.dealer),
                            m_templateIds.value(entry.description), entry.units);
        if (entry.printed)
            setGroupPrinted(*m_dm, shipped.groupId, true);
        return shipped.groupId;
    }

    // Yesterday's backup into the archive folder, named as the automatic backup names it, so
    // that the archive listing and the restore log have something to show.
    void backUpLastEvening()
    {
        workAs(1, kSupervisor);
        QDir().mkpath(m_environment.archiveFolder());
        ActivityLogs logs(m_environment.logsFolder(), m_prompter);
        const QString archive = automaticArchivePath(m_environment.archiveFolder(),
                                                     QStringLiteral("AutoBackup"), Clock::currentDateTime());
        if (!backup_status::succeeded(backupTo({m_environment, logs, m_prompter}, archive)))
            throw Error(QStringLiteral("The practice agency's backup could not be written."));
    }

    // Old stock that has all gone back: received, shipped and received by a dealer, the
    // dealer's rest sent back and the vault's remainder returned to the state. It is
    // received first, so that the shipment takes its serials, and kept out of the series
    // the later steps pick by their place.
    void enterRetiredStock()
    {
        const ReceiptEntry receipt = retiredReceipt();
        receive(receipt);
        const int masterId = m_series[receipt.description].takeLast();
        const int groupId = ship(retiredShipment());
        workAs(retiredShipment().daysAgo - kDaysToReceive, kCounterClerk);
        if (!markGroupReceived(*m_dm, groupId))
            throw Error(QStringLiteral("The retired practice shipment could not be marked received."));
        workAs(kRetiredStockReturnedDaysAgo, kSupervisor);
        returnGroup(*m_dm, groupId);
        returnSeries(*m_dm, m_prompter, masterId);
    }

    // What the dealers' inventory screen recorded since: the groups the dealers
    // received a few days after each shipment, plates and decals the host reported
    // issued, a damaged, a missing and a returned plate.
    void changeDealerItems()
    {
        const QList<ShipmentEntry> entries = shipments(m_today.year());
        for (qsizetype i = 0; i < entries.size(); ++i) {
            if (!entries[i].received)
                continue;
            workAs(std::max(entries[i].daysAgo - kDaysToReceive, 8), kCounterClerk);
            if (!markGroupReceived(*m_dm, m_groups[i]))
                throw Error(QStringLiteral("A practice shipment could not be marked received."));
        }
        const int plates = m_groups.at(0);
        const int decals = m_groups.at(1);
        workAs(6, kCounterClerk);
        changeItemStatus(*m_dm, plates, itemsOf(field::IvGroupID, plates, 0, 20), QStringLiteral("T"));
        changeItemStatus(*m_dm, decals, itemsOf(field::IvGroupID, decals, 0, 40), QStringLiteral("T"));
        workAs(4, kCounterClerk);
        changeItemStatus(*m_dm, plates, itemsOf(field::IvGroupID, plates, 20, 1), QStringLiteral("D"));
        changeItemStatus(*m_dm, plates, itemsOf(field::IvGroupID, plates, 21, 1), QStringLiteral("M"));
        workAs(2, kSupervisor);
        changeItemStatus(*m_dm, plates, itemsOf(field::IvGroupID, plates, 22, 1), item_status::Returned);
    }

    // Decals the dealers reported over the last month, marked by the stock clerk and
    // the supervisor: a damaged roll and a missing pair at Cedar Ridge, and unsold
    // decals Bayside sent back.
    void reportDealerLosses()
    {
        const int bayside = m_groups.at(1);
        const int cedarRidge = m_groups.at(4);
        workAs(26, kStockClerk);
        changeItemStatus(*m_dm, cedarRidge, itemsOf(field::IvGroupID, cedarRidge, 10, 6),
                         QStringLiteral("D"));
        workAs(19, kStockClerk);
        changeItemStatus(*m_dm, cedarRidge, itemsOf(field::IvGroupID, cedarRidge, 30, 2),
                         QStringLiteral("M"));
        workAs(9, kSupervisor);
        changeItemStatus(*m_dm, bayside, itemsOf(field::IvGroupID, bayside, -25, 25), item_status::Returned);
    }

    // The templates whose stock went back to the state are retired, as the
    // Inventory Templates screen does it.
    void retireTemplates()
    {
        workAs(45, kSupervisor);
        for (int key : std::as_const(m_toRetire))
            if (confirmRetire(m_prompter, true))
                setTemplateRetired(*m_dm, key, true);
    }

    // The dealers' incomplete transactions, as the Document Tracking screen saves them.
    void enterTrackingRecords()
    {
        if (!m_dm->openDocTrackingTable())
            throw Error(QStringLiteral("The tracking table of the practice agency could not be opened."));
        TrackingRecordEdit record(*m_dm);
        for (const TrackingEntry& entry : trackingRecords()) {
            workAs(entry.daysAgo, entry.clerk);
            record.startNew(m_dealerIds.at(entry.dealer));
            const QDate transaction = m_today.addDays(-entry.transactionDaysAgo);
            QVariantMap values{{field::TransactionNumber, entry.transactionNumber},
                               {field::TransactionDate, transaction},
                               {field::DueDate, dueDateAfter(transaction, QVariant())},
                               {field::Status, entry.status},
                               {field::Void, entry.voidText},
                               {field::Notes, entry.notes},
                               {field::DealerNotes, entry.dealerNotes}};
            for (const QString& flag : entry.flags)
                values.insert(flag, true);
            record.save(values);
        }
        m_dm->closeDocTrackingTable();
    }

    // Blank title forms received under the title forms' template, and today's title file from
    // the host in the reports folder, registered for printing as the host transfer does.
    void enterTitles()
    {
        if (!m_dm->openTitleTables() || !m_dm->openTitlePrintTables())
            throw Error(QStringLiteral("The title tables of the practice agency could not be opened."));
        receive(titleFormReceipt(), ReceivingStock::Titles);
        workAs(0, kCounterClerk);
        const QString name = titleFileName(m_today);
        QDir().mkpath(m_environment.reportsFolder());
        QFile file(m_environment.reportsFolder() + name);
        const QByteArray contents = titleFileContents();
        if (!file.open(QIODevice::WriteOnly) || file.write(contents) != contents.size() || !file.flush())
            throw Error(QStringLiteral("The practice title file could not be written: ") +
                        file.errorString());
        const TitleFileResult result = registerTitleFiles(*m_dm, {name});
        if (!result.refused.isEmpty())
            throw Error(result.refused.constFirst().reason);
        m_dm->closeTitlePrintTables();
        m_dm->closeTitleTables();
    }

    const QDate m_today;
    ScopedFixedClock m_clock;
    UnattendedPrompter m_prompter;
    AppEnvironment m_environment;
    IniFile m_config;
    std::unique_ptr<DataModule> m_dm;
    QHash<QString, int> m_templateIds;
    QList<int> m_toRetire;
    QList<int> m_dealerIds;
    QList<int> m_groups;                 // the dealer group of each shipment, in the order shipped
    QHash<int, QString> m_lastSerials;   // by template: the last serial received
    QHash<QString, QList<int>> m_series; // by description: the series received
};

// Takes away what the making left in a folder that was missing or empty before.
// The shared import drop beside it stays: every start on the folder makes it.
void removeMade(const QString& folder, bool folderExisted)
{
    for (const QFileInfo& entry : folderEntries(folder)) {
        if (entry.isDir() && !entry.isSymLink())
            QDir(entry.absoluteFilePath()).removeRecursively();
        else
            QFile::remove(entry.absoluteFilePath());
    }
    if (!folderExisted)
        QDir().rmdir(folder);
}

} // namespace

QString practiceFolderRefusal(const QString& folder)
{
    if (folder.trimmed().isEmpty())
        return QStringLiteral("No folder was given for the practice agency.");
    const QFileInfo info(folder);
    if (!info.exists())
        return QString();
    if (!info.isDir())
        return QStringLiteral("%1 is not a folder.").arg(folder);
    if (!info.isReadable())
        return QStringLiteral("%1 cannot be read.").arg(folder);
    if (!folderEntries(folder).isEmpty())
        return QStringLiteral("%1 is not empty; a practice agency needs a new or empty folder.").arg(folder);
    return QString();
}

void makePracticeAgency(const QString& folder, const QString& programDirectory)
{
    const QString refusal = practiceFolderRefusal(folder);
    if (!refusal.isEmpty())
        throw Error(refusal);
    const QString absolute = QFileInfo(folder).absoluteFilePath();
    const bool folderExisted = QFileInfo::exists(absolute);
    try {
        PracticeAgencyMaker(absolute, programDirectory).make();
    } catch (...) {
        removeMade(absolute, folderExisted);
        throw;
    }
}

} // namespace dv
