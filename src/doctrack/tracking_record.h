#pragma once

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace dv {

class DataModule;
class Prompter;
class TableCursor;

// A document-tracking record (IvDocTrk): a dealer's transaction that came back
// incomplete, its defects, its due date and the notice level the dealer was sent.

// One defect box of the Details page: its caption and its yes/no field.
struct DefectBox
{
    QString caption;
    QString field;
};

// A group of defect boxes as the Details page shows it: its caption, and a note
// (empty: none) shown just before the box at `noteAt` ("Not signed by" before
// "Buyer" and "Seller").
struct DefectGroup
{
    QString caption;
    QString note;
    int noteAt = 0;
    QList<DefectBox> boxes;
};

// The ten groups of the 23 defect flags, in the order the Details page shows them.
const QList<DefectGroup>& defectGroups();
// The 23 defect flags in table order.
QStringList defectFlagFields();

// The notice levels as the "Action" list offers them: shown text, stored letter.
QList<QPair<QString, QString>> noticeLevelChoices();
// The notice level of a new record: the notice of incomplete work.
inline const QString kInitialNotice = QStringLiteral("I");

// Days a dealer has to put the paperwork right.
constexpr int kDueDays = 14;
// The due date once the transaction date is entered: the due date already entered,
// else the transaction date plus 14 days (null while neither date is known).
QVariant dueDateAfter(const QVariant& transactionDate, const QVariant& dueDate);

// The values a new record of the dealer starts with: every flag off, the notice
// level "I", the dealer.
QVariantMap newTrackingValues(int dealerId);

// The record the Document Tracking screen edits: a stored record, held by its key
// so that another screen moving the shared views cannot turn the edit onto another
// record, or a new record of the dealer chosen when it was started, written only
// when it is saved.
class TrackingRecordEdit
{
public:
    // Edits the records of the data module's tracking view.
    explicit TrackingRecordEdit(DataModule& dm);

    TableCursor& view() const { return m_view; }
    // Edits the view's current row (none: nothing to edit).
    void followView();
    // Starts a new record of the dealer.
    void startNew(int dealerId);
    // Drops a new record; a stored one shows again as it is stored.
    void cancel();

    bool isNew() const { return m_new; }
    // True when a stored record is shown.
    bool isStored() const { return !m_new && m_key != 0; }
    bool hasRecord() const { return m_new || m_key != 0; }
    int key() const { return m_key; }
    // The record's values as stored (a new one: its starting values), with the
    // views' calculated texts of the record (DealerName, StatusStr).
    QVariantMap values() const;

    // Writes the clerk's entries into the record (the transaction ID in capitals)
    // and makes it the view's current row; returns its key. The table's refusal
    // (dv::Error) leaves the record as it was, still in edit.
    int save(QVariantMap entries);

private:
    DataModule& m_dm;
    TableCursor& m_view;
    int m_key = 0;
    bool m_new = false;
    QVariantMap m_newValues;
};

// "Delete " and the record's transaction ID.
QString deleteTrackingQuestion(const QString& transactionNumber);
// Asks the clerk and deletes the stored record; false when not deleted.
bool deleteTrackingRecord(TrackingRecordEdit& record, Prompter& prompter);

} // namespace dv
