/*
 * Defines the fixed data of a tracking record (the defect groups, the notice levels, a new
 * record's starting values and its due-date rule) and TrackingRecordEdit. TrackingRecordEdit keeps
 * either a stored record's key or a new record's values over the data module's shared tracking
 * view. values() reads rows in the view's form, so the calculated texts come along; it runs its
 * own SELECT when the view has moved off the record. save() inserts or updates through the view.
 * deleteTrackingRecord asks through the Prompter, removes through the view, then follows the
 * view's current row.
 */
#include "doctrack/tracking_record.h"

#include "core/prompter.h"
#include "database/data_module.h"
#include "database/db_connection.h"
#include "database/field_values.h"
#include "database/result_row.h"
#include "database/sql_dialect.h"

#include <QSqlQuery>

namespace dv {

namespace {

// One table name serves both the SQL here and tableDefinition; "Not signed by" and "Missing" are
// shared by several groups.
const QString kTable = QStringLiteral("IvDocTrk");
const QString kNotSignedBy = QStringLiteral("Not signed by");
const QString kMissing = QStringLiteral("Missing");

// The stored row of a record as a view holds it (stored forms); empty when missing.
QVariantMap storedRow(const DbConnection& db, int key)
{
    // The key is passed as a bound parameter, and the table name goes through SqlDialect::sqlName.
    QSqlQuery q = db.exec(
        QStringLiteral("SELECT * FROM %1 WHERE DocTrkIdCode = ?").arg(SqlDialect::sqlName(kTable)), {key});
    // Only the first row is read. With no row the map is empty, and readable turns that into an
    // empty page.
    return q.next() ? resultRow(q, {kTable}) : QVariantMap();
}

// The values of a stored row as the record's fields read, with the view's texts.
QVariantMap readable(const TableCursor& view, const QVariantMap& stored)
{
    QVariantMap values;
    if (stored.isEmpty())
        return values;
    // Every field of the view's table, plus the two calculated names, is read through
    // view.fieldValue. A row fetched directly therefore reads like one the view holds.
    for (const FieldDef& f : view.table().fields)
        values.insert(f.name, view.fieldValue(stored, f.name));
    for (const QString& calculated : {field::DealerName, field::StatusStr})
        values.insert(calculated, view.fieldValue(stored, calculated));
    return values;
}

} // namespace

const QList<DefectGroup>& defectGroups()
{
    // Built once, on the first call. noteAt picks where "Not signed by" goes: 0 puts it before
    // "Buyer" in MCO Form, while 1 in Registration Card puts it after "Social Security Number
    // missing".
    static const QList<DefectGroup> groups{
        {QStringLiteral("MCO Form"),
         kNotSignedBy,
         0,
         {{QStringLiteral("Buyer"), field::MCO_NSB_Buyer},
          {QStringLiteral("Seller"), field::MCO_NSB_Seller}}},
        {QStringLiteral("Sales Tax Stamp"),
         QStringLiteral("Tax figures must be completed"),
         2,
         {{QStringLiteral("Missing on MCO or Title"), field::TaxStampMissing},
          {QStringLiteral("Exemption does not apply"), field::TaxStampExempt},
          {QStringLiteral("Not signed"), field::TaxStamp_NSB}}},
        {QStringLiteral("Registration Card"),
         kNotSignedBy,
         1,
         {{QStringLiteral("Social Security Number missing"), field::RegCardSSN},
          {QStringLiteral("Buyer"), field::RegCard_NSB_Buyer},
          {QStringLiteral("Co-buyer"), field::RegCard_NSB_CoBuyer}}},
        {QStringLiteral("Odometer Disclosure Statement"),
         kNotSignedBy,
         1,
         {{kMissing, field::OdomMissing},
          {QStringLiteral("Buyer"), field::Odom_NSB_Buyer},
          {QStringLiteral("Seller"), field::Odom_NSB_Seller}}},
        {QStringLiteral("Power of Attorney"), QString(), 0, {{kMissing, field::POAMissing}}},
        {QStringLiteral("Lessee Clear Report"),
         QString(),
         0,
         {{kMissing, field::LesseeMissing}, {QStringLiteral("Not signed"), field::Lessee_NSB}}},
        {QStringLiteral("Title Form"),
         kNotSignedBy,
         0,
         {{QStringLiteral("Buyer"), field::Title_NSB_Buyer},
          {QStringLiteral("Seller"), field::Title_NSB_Seller}}},
        {QStringLiteral("Assignment Form"),
         kNotSignedBy,
         0,
         {{QStringLiteral("Buyer"), field::Assign_NSB_Buyer},
          {QStringLiteral("Seller"), field::Assign_NSB_Seller}}},
        {QStringLiteral("Transaction"),
         QString(),
         0,
         {{QStringLiteral("Not submitted"), field::TranNotSub},
          {QStringLiteral("Not resubmitted"), field::TranNotReSub}}},
        {QStringLiteral("Document Preparation"),
         QString(),
         0,
         {{QStringLiteral("Separate work by date"), field::PrepDate},
          {QStringLiteral("Stamp documents"), field::PrepStamp},
          {QStringLiteral("Do not staple"), field::PrepStaple}}}};
    return groups;
}

QStringList defectFlagFields()
{
    QStringList flags;
    // Every Boolean field of the table counts as a flag, in table-definition order; the list is
    // rebuilt on each call.
    for (const FieldDef& f : tableDefinition(kTable).fields)
        if (f.type == FieldType::Boolean)
            flags.append(f.name);
    return flags;
}

QList<QPair<QString, QString>> noticeLevelChoices()
{
    // "Initial" stores kInitialNotice, so a new record's starting level is the first entry of the
    // list.
    return {{QStringLiteral("Initial"), kInitialNotice},
            {QStringLiteral("Reminder"), QStringLiteral("R")},
            {QStringLiteral("Overdue"), QStringLiteral("O")},
            {QStringLiteral("Final"), QStringLiteral("F")}};
}

// A valid due date already entered is returned as it is, even one before the transaction date.
// With no valid due date, the result is the transaction date plus kDueDays (the 1st gives the 15th
// of the same month). With neither date valid, the result is a null QVariant.
QVariant dueDateAfter(const QVariant& transactionDate, const QVariant& dueDate)
{
    if (dueDate.toDate().isValid())
        return dueDate;
    const QDate transaction = transactionDate.toDate();
    return transaction.isValid() ? QVariant(transaction.addDays(kDueDays)) : QVariant();
}

QVariantMap newTrackingValues(int dealerId)
{
    QVariantMap values{{field::IvDealerID, dealerId}, {field::Status, kInitialNotice}};
    // The flags are set to false explicitly, so a new record starts with every box off and the
    // insert writes them.
    for (const QString& flag : defectFlagFields())
        values.insert(flag, false);
    return values;
}

// m_view stays bound to the data module's tracking view for the life of the edit.
TrackingRecordEdit::TrackingRecordEdit(DataModule& dm) : m_dm(dm), m_view(dm.docTracking())
{
}

// Drops any new record. A key of 0 means no record, which is what the edit gets when the view has
// no current row.
void TrackingRecordEdit::followView()
{
    m_new = false;
    m_newValues.clear();
    m_key = m_view.hasCurrent() ? m_view.currentKey() : 0;
}

// m_key is left as it was; cancel does not go back to it, because followView re-reads the view's
// current row.
void TrackingRecordEdit::startNew(int dealerId)
{
    m_new = true;
    m_newValues = newTrackingValues(dealerId);
}

void TrackingRecordEdit::cancel()
{
    // Nothing is held for a stored record's edits here, so values() shows it as stored.
    if (m_new)
        followView();
}

QVariantMap TrackingRecordEdit::values() const
{
    if (m_new)
        return readable(m_view, toStorage(m_view.table(), m_newValues));
    if (m_key == 0)
        return {};
    // The view's current row is used only while it is still this record.
    if (m_view.hasCurrent() && m_view.currentKey() == m_key)
        return readable(m_view, m_view.currentRow());
    // Another screen moved the shared views away from the record.
    return readable(m_view, storedRow(m_dm.connection(), m_key));
}

int TrackingRecordEdit::save(QVariantMap entries)
{
    // The transaction ID is upper-cased only when the entries contain it; saves without it leave
    // it alone.
    if (entries.contains(field::TransactionNumber))
        entries.insert(field::TransactionNumber,
                       entries.value(field::TransactionNumber).toString().toUpper());
    if (m_new) {
        // The clerk's entries override the starting values. The new state is cleared only after
        // insert returns, so a throw from insert leaves the new record in edit.
        QVariantMap row = m_newValues;
        for (auto it = entries.cbegin(); it != entries.cend(); ++it)
            row.insert(it.key(), it.value());
        m_key = m_view.insert(row);
        m_new = false;
        m_newValues.clear();
        return m_key;
    }
    // With no record, nothing is written and 0 is returned.
    if (m_key == 0)
        return 0;
    // Only the fields present in entries are passed to update.
    m_view.update(m_key, entries);
    return m_key;
}

QString deleteTrackingQuestion(const QString& transactionNumber)
{
    return QStringLiteral("Delete ") + transactionNumber;
}

bool deleteTrackingRecord(TrackingRecordEdit& record, Prompter& prompter)
{
    // A new record or no record returns false without asking. The question names the transaction
    // ID from values(). After the removal, followView takes whatever row the view then has
    // current, or none.
    if (!record.isStored())
        return false;
    const QString number = record.values().value(field::TransactionNumber).toString();
    if (!prompter.confirmYes(deleteTrackingQuestion(number)))
        return false;
    record.view().remove(record.key());
    record.followView();
    return true;
}

} // namespace dv
