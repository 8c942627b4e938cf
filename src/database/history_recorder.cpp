/*
 * Decides whether saving a row changes its history, and writes one IvHistry or THistory row with
 * the action derived from the old and new status. The insert is prepared on the first record() and
 * kept for the recorder's life, and the time text is formatted again only when the time given
 * changes, so a bulk save reuses both.
 */
#include "database/history_recorder.h"

#include "database/db_connection.h"
#include "database/field_names.h"
#include "database/record_rules.h"

namespace dv {

namespace {

QString text(const QVariant& v)
{
    // NULL and an empty text both become "", so changing one into the other does not count as a
    // change.
    return v.isNull() ? QString() : v.toString();
}
QVariant nullable(const QString& s)
{
    return s.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(s);
}

} // namespace

HistoryRecorder::HistoryRecorder(DbConnection& db, HistoryRule rule) : m_db(db), m_rule(rule)
{
}

bool HistoryRecorder::changes(const QVariantMap* before, const QVariantMap& after) const
{
    // A new row (no `before`) always makes history unless the rule is None.
    if (m_rule == HistoryRule::None)
        return false;
    if (!before)
        return true;
    if (text(before->value(field::IvStat)) != text(after.value(field::IvStat)))
        return true;
    // Dealer ids are compared as int, so a NULL dealer counts as 0.
    return m_rule == HistoryRule::Item &&
           before->value(field::IvDealerID).toInt() != after.value(field::IvDealerID).toInt();
}

QStringList HistoryRecorder::fieldsCompared() const
{
    switch (m_rule) {
    case HistoryRule::None:
        return {};
    case HistoryRule::Item:
        return {field::IvStat, field::IvDealerID};
    case HistoryRule::TitleForm:
        return {field::IvStat};
    }
    return {};
}

void HistoryRecorder::record(const QVariantMap* before, const QVariantMap& after, int detailId,
                             const QString& clerk, const QDateTime& now)
{
    const bool item = m_rule == HistoryRule::Item;
    // The statement depends only on m_rule, which never changes, so preparing it once is enough.
    if (!m_prepared) {
        m_insert = m_db.prepare(
            item ? QStringLiteral("INSERT INTO IvHistry (IvDetailID, IvOldStat, IvNewStat, "
                                  "IvAction, IvModDate, IvClerk, IvDealerID) VALUES (?, ?, ?, ?, ?, ?, ?)")
                 : QStringLiteral("INSERT INTO THistory (IvDetailID, IvOldStat, IvNewStat, "
                                  "IvAction, IvModDate, IvClerk) VALUES (?, ?, ?, ?, ?, ?)"));
        m_prepared = true;
    }
    // A new row has no old status, which is stored as NULL.
    const QString oldStat = before ? text(before->value(field::IvStat)) : QString();
    const QString newStat = text(after.value(field::IvStat));
    const QString action = item ? historyAction(newStat, oldStat) : titleHistoryAction(newStat, oldStat);
    m_insert.bindValue(0, detailId);
    m_insert.bindValue(1, nullable(oldStat));
    m_insert.bindValue(2, nullable(newStat));
    m_insert.bindValue(3, nullable(action));
    // A bulk save passing the same `now` formats the timestamp only once.
    if (now != m_time) {
        m_time = now;
        m_timeText = now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    m_insert.bindValue(4, m_timeText);
    m_insert.bindValue(5, nullable(clerk));
    // The dealer id is bound as it is read, NULL included; the title-form statement has no seventh
    // placeholder.
    if (item)
        m_insert.bindValue(6, after.value(field::IvDealerID));
    DbConnection::run(m_insert);
}

} // namespace dv
