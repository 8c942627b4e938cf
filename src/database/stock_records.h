#pragma once

#include <QDate>
#include <QDateTime>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QVariant>

namespace dv {

// The stock as the ledger reads it: one typed record per row of the stock tables, each
// field read by its column name.

// An IvDetail row: one serialised item of the vault.
struct ItemRecord
{
    int detailId = 0;
    int masterId = 0;
    int groupId = 0; // the dealer group holding it; 0 or -1 in the vault
    int dealerId = 0;
    QString serial;
    QString status;
    QDate modDate;
    QString clerk;
    bool inDealerGroup() const { return groupId > 0; }
};

// An IvMaster row (a series received into the vault) or a TitleMtr row (a series of
// title forms): the two tables have the same fields.
struct SeriesRecord
{
    int masterId = 0;
    int templateId = 0;
    int agencyId = 0;
    QString serialBeg;
    QString serialEnd;
    int count = 0;
    int available = 0;
    QDate rcvdDate;
    QDate modDate;
    QString clerk;
    QVariant county;
};
using TitleSeriesRecord = SeriesRecord;

// An IvGroups row: one shipment of a series to a dealer.
struct GroupRecord
{
    int groupId = 0;
    int masterId = 0;
    int dealerId = 0;
    QString status;
    QString description;
    QString serialBeg;
    QString serialEnd;
    int count = 0;
    int available = 0;
    bool printed = false;
    QDate modDate;
    QString clerk;
};

// A TitleDtl row: one blank title form.
struct TitleFormRecord
{
    int detailId = 0;
    int masterId = 0;
    QString serial;
    QString status;
    QDate printedDate;
    QDate titleFileDate;
    QDate modDate;
    QString clerk;
};

// An IvHistry or THistory row (the latter has no dealer).
struct HistoryRecord
{
    int historyId = 0;
    int detailId = 0;
    int dealerId = 0;
    QString oldStatus;
    QString newStatus;
    QString action;
    QDateTime modDate;
    QString clerk;
};

// Reads the current row of a query by column name, on every engine (the server gives
// unquoted names back in lower case; the look-up ignores case). A missing column is an
// error in the statement, thrown as dv::Error.
class RecordReader
{
public:
    explicit RecordReader(const QSqlQuery& q) : m_query(q), m_record(q.record()) {}
    int integer(const QString& column) const { return value(column).toInt(); }
    QString text(const QString& column) const;
    QDate date(const QString& column) const;
    QDateTime timestamp(const QString& column) const;
    bool flag(const QString& column) const { return value(column).toInt() != 0; }
    QVariant value(const QString& column) const;
    bool hasColumn(const QString& column) const { return m_record.indexOf(column) >= 0; }

private:
    const QSqlQuery& m_query;
    QSqlRecord m_record;
};

ItemRecord readItem(const RecordReader& r);
SeriesRecord readSeries(const RecordReader& r);
GroupRecord readGroup(const RecordReader& r);
TitleFormRecord readTitleForm(const RecordReader& r);
HistoryRecord readHistory(const RecordReader& r);

} // namespace dv
