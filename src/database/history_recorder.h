#pragma once

#include "database/table_cursor.h"

#include <QDateTime>
#include <QSqlQuery>

namespace dv {

class DbConnection;

// Writes history rows (IvHistry for items, THistory for title forms) with the
// action derived from the old and new status; the statement is prepared once, so
// a bulk save reuses it.
class HistoryRecorder
{
public:
    HistoryRecorder(DbConnection& db, HistoryRule rule);

    // True when a save from `before` to `after` makes a history row: a new row,
    // a changed status or, for items, another dealer.
    bool changes(const QVariantMap* before, const QVariantMap& after) const;
    // The stored fields `changes` and `record` read from the row before a save.
    QStringList fieldsCompared() const;
    void record(const QVariantMap* before, const QVariantMap& after, int detailId, const QString& clerk,
                const QDateTime& now);

private:
    DbConnection& m_db;
    HistoryRule m_rule;
    QSqlQuery m_insert;
    bool m_prepared = false;
    QDateTime m_time; // the time of the last row, and its text
    QString m_timeText;
};

} // namespace dv
