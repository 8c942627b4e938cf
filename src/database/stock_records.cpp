/*
 * Turns the current row of a QSqlQuery into typed stock records. RecordReader finds each column by
 * name in the record it captured at construction, then reads the value from whatever row the query
 * is on at that moment. Each read* function builds one record from those reads. A column the
 * statement did not select throws, except the history dealer, which is read only when present.
 */
#include "database/stock_records.h"

#include "core/errors.h"
#include "database/field_names.h"

namespace dv {

QVariant RecordReader::value(const QString& column) const
{
    // The look-up uses the column list captured at construction, not the query's current state.
    const int at = m_record.indexOf(column);
    if (at < 0)
        throw Error(QStringLiteral("The statement reads no column %1: %2").arg(column, m_query.lastQuery()));
    // Reads by position from the query's current row, so the reader must be used only while its
    // query is alive and on the wanted row.
    return m_query.value(at);
}

QString RecordReader::text(const QString& column) const
{
    const QVariant v = value(column);
    // A SQL NULL becomes a null QString rather than the text of the variant.
    return v.isNull() ? QString() : v.toString();
}

QDate RecordReader::date(const QString& column) const
{
    // Keeps the first ten characters, the yyyy-MM-dd part, so a date stored with a time still
    // parses; anything else gives an invalid QDate.
    return QDate::fromString(text(column).left(10), Qt::ISODate);
}

QDateTime RecordReader::timestamp(const QString& column) const
{
    // The text must match this exact pattern. A value with a 'T' separator or fractional seconds
    // gives an invalid QDateTime.
    return QDateTime::fromString(text(column), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

ItemRecord readItem(const RecordReader& r)
{
    // Aggregate initialisation by position: the reads must stay in the order of ItemRecord's
    // fields.
    return {r.integer(field::DetailIdCode), r.integer(field::IvMasterID), r.integer(field::IvGroupID),
            r.integer(field::IvDealerID),   r.text(field::IvSerial),      r.text(field::IvStat),
            r.date(field::IvModDate),       r.text(field::IvClerk)};
}

SeriesRecord readSeries(const RecordReader& r)
{
    return {r.integer(field::MasterIdCode), r.integer(field::TemplateID), r.integer(field::AgencyID),
            r.text(field::IvSerialBeg),     r.text(field::IvSerialEnd),   r.integer(field::IvCount),
            r.integer(field::IvAvailable),  r.date(field::IvRcvdDate),    r.date(field::IvModDate),
            r.text(field::IvClerk),         r.value(field::IvCounty)};
}

GroupRecord readGroup(const RecordReader& r)
{
    return {r.integer(field::GroupIdCode), r.integer(field::IvMasterID), r.integer(field::IvDealerID),
            r.text(field::IvStat),         r.text(field::IvDescription), r.text(field::IvSerialBeg),
            r.text(field::IvSerialEnd),    r.integer(field::IvCount),    r.integer(field::IvAvailable),
            r.flag(field::IvPrint),        r.date(field::IvModDate),     r.text(field::IvClerk)};
}

TitleFormRecord readTitleForm(const RecordReader& r)
{
    return {r.integer(field::DetailIdCode), r.integer(field::IvMasterID), r.text(field::IvSerial),
            r.text(field::IvStat),          r.date(field::IvPrintedDate), r.date(field::IvTitleFileDate),
            r.date(field::IvModDate),       r.text(field::IvClerk)};
}

HistoryRecord readHistory(const RecordReader& r)
{
    // THistory rows have no IvDealerID column, so forms' history reads dealer 0 instead of
    // throwing.
    const bool withDealer = r.hasColumn(field::IvDealerID);
    return {r.integer(field::HistoryIdCode),
            r.integer(field::IvDetailID),
            withDealer ? r.integer(field::IvDealerID) : 0,
            r.text(field::IvOldStat),
            r.text(field::IvNewStat),
            r.text(field::IvAction),
            r.timestamp(field::IvModDate),
            r.text(field::IvClerk)};
}

} // namespace dv
