/*
 * Presents one table as a navigable view. The cursor keeps only its current row and fetches each
 * neighbour with a keyset query: the current row's order-field values and key as the anchor, and
 * LIMIT 1. The master link, an optional filter and the chosen index together make the WHERE and
 * ORDER BY of every page, count and locate. When one of them changes on an open cursor, it emits
 * rowsChanged and returns to the first row. Writes run in a transaction, stamp date and clerk by
 * the stamp rule, record history through HistoryRecorder, then re-read so the current row shows
 * the write.
 */
#include "database/table_cursor.h"

#include "core/clock.h"
#include "core/errors.h"
#include "database/db_connection.h"
#include "database/field_names.h"
#include "database/field_values.h"
#include "database/history_recorder.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>

namespace dv {

namespace {

// The most keys one statement names: well below the engines' limits on bound
// values, and few enough that binding by position stays cheap (the driver looks
// each parameter up among all of the statement's).
constexpr qsizetype kKeysPerStatement = 100;

// The condition "the row comes after `from`" (or before it, going backward) along
// `fields` then `key`, written so that NULLs (which sort first) are handled and
// each level can use the index.
void appendBeyond(const QStringList& fields, qsizetype at, const QString& key, const QVariantMap& from,
                  bool backward, QString& sql, QVariantList& params)
{
    // Forward reads rows after the anchor and backward reads rows before it; the same operator is
    // used at every level.
    const QString beyond = backward ? QStringLiteral("<") : QStringLiteral(">");
    // The base case: the key alone breaks ties, and being unique it makes the order total.
    if (at == fields.size()) {
        sql += key + QLatin1Char(' ') + beyond + QStringLiteral(" ?");
        params.append(from.value(key));
        return;
    }
    const QString& f = fields[at];
    const QVariant v = from.value(f);
    QString rest;
    QVariantList restParams;
    // The deeper levels are built first, into their own text and parameters, so they can be nested
    // inside this level's "equal" branch.
    appendBeyond(fields, at + 1, key, from, backward, rest, restParams);
    // NULLs sort first. Going forward from a NULL anchor, any non-NULL value comes after it, and
    // NULLs are compared at the next level. Going backward, only NULL rows can come before it.
    if (v.isNull()) {
        sql += backward ? QStringLiteral("(%1 IS NULL AND (%2))").arg(f, rest)
                        : QStringLiteral("((%1 IS NULL AND (%2)) OR %1 IS NOT NULL)").arg(f, rest);
        params += restParams;
    } else {
        // For fields [A] with key K and anchor {A: 5, K: 9} going forward, this gives "((A = ? AND
        // (K > ?)) OR A > ?)" with params [5, 9, 5]. Backward, it adds "OR A IS NULL", since NULLs
        // precede every value.
        sql += QStringLiteral("((%1 = ? AND (%2)) OR %1 %3 ?%4)")
                   .arg(f, rest, beyond, backward ? QStringLiteral(" OR %1 IS NULL").arg(f) : QString());
        // The parameters follow the placeholders: this level's value, then the deeper ones, then
        // the value again for the strict comparison.
        params.append(v);
        params += restParams;
        params.append(v);
    }
}

} // namespace

// m_columns starts as every defined field; open narrows it to the columns the table really has.
TableCursor::TableCursor(DbConnection& db, const QString& name, const QString& table, QObject* parent)
    : QObject(parent), m_db(db), m_name(name), m_table(tableDefinition(table)),
      m_columns(m_table.fieldNames())
{
    for (const FieldDef& f : m_table.fields)
        m_fields.append(ViewField{f.name, {}, false, f.type == FieldType::AutoInc, 0, {}});
}

QList<ViewField> TableCursor::visibleFields() const
{
    QList<ViewField> out;
    for (const ViewField& f : m_fields)
        if (!f.hidden)
            out.append(f);
    return out;
}

const ViewField* TableCursor::field(const QString& name) const
{
    // Matches case-insensitively and returns a pointer into m_fields, valid only while that list
    // is unchanged.
    for (const ViewField& f : m_fields)
        if (f.name.compare(name, Qt::CaseInsensitive) == 0)
            return &f;
    return nullptr;
}

void TableCursor::setOrder(const QString& indexName)
{
    // An empty name means key order only. Any other name must be an index of the table, so
    // orderFields can dereference it later.
    if (!indexName.isEmpty() && !m_table.index(indexName))
        throw Error(QStringLiteral("%1 has no index %2.").arg(m_table.name, indexName));
    m_order = indexName;
    if (m_open) {
        emit rowsChanged();
        first();
    }
}

// Drops every connection from the old master to this cursor. It then follows the new one, and with
// a null master, no link applies.
void TableCursor::setMasterLink(TableCursor* master, const QString& masterField, const QString& linkField)
{
    if (m_master)
        disconnect(m_master, nullptr, this, nullptr);
    m_master = master;
    m_masterField = masterField;
    m_linkField = linkField;
    if (master) {
        connect(master, &TableCursor::currentChanged, this, &TableCursor::onMasterMoved);
        connect(master, &TableCursor::openChanged, this, &TableCursor::onMasterMoved);
    }
    // Re-reads at once, so the rows match the new link without waiting for the master to move.
    onMasterMoved();
}

bool TableCursor::linkActive() const
{
    // A closed or absent master drops the link condition entirely, so the view shows all rows. An
    // open master with no current row shows none.
    return m_master && m_master->isOpen();
}

void TableCursor::setFilter(const QString& sql, const QVariantList& params)
{
    m_filter = sql;
    m_filterParams = params;
    // A filter set while filtering is off is only stored; setFiltered applies it later.
    if (m_filtered && m_open) {
        emit rowsChanged();
        first();
    }
}

void TableCursor::setFiltered(bool on)
{
    m_filtered = on;
    if (m_open) {
        emit rowsChanged();
        first();
    }
}

void TableCursor::setStampRule(StampRule rule, ClerkSource clerk)
{
    m_stamp = rule;
    m_clerk = std::move(clerk);
}

bool TableCursor::open()
{
    if (m_open)
        return true;
    // A missing table leaves the cursor closed and emits nothing.
    if (!m_db.tableExists(m_table.name))
        return false;
    // A table of an older shape may lack a field that a failed upgrade did not add;
    // the view then reads that field as blank.
    const QStringList present = m_db.columnNames(m_table.name);
    // Keeps the definition's order and spelling. Only fields whose column exists, matched
    // case-insensitively, are selected.
    m_columns.clear();
    for (const QString& field : m_table.fieldNames())
        if (present.contains(field, Qt::CaseInsensitive))
            m_columns.append(field);
    m_open = true;
    emit openChanged(true);
    emit rowsChanged();
    first();
    return true;
}

void TableCursor::close()
{
    if (!m_open)
        return;
    m_open = false;
    // The current row is cleared before the signals, so a listener sees no current row.
    m_current.clear();
    emit openChanged(false);
    emit rowsChanged();
    emit currentChanged();
}

void TableCursor::onMasterMoved()
{
    if (!m_open)
        return;
    emit rowsChanged();
    first();
}

TableCursor::Where TableCursor::viewConditions() const
{
    Where w;
    // Conditions and params are appended in step, so joining the conditions keeps each placeholder
    // paired with its value.
    if (linkActive()) {
        if (m_master->hasCurrent()) {
            w.conditions.append(m_linkField + QStringLiteral(" = ?"));
            w.params.append(m_master->value(m_masterField));
        } else {
            // An always-false condition: a master with no current row gives an empty detail view.
            w.conditions.append(QStringLiteral("1 = 0"));
        }
    }
    if (m_filtered && !m_filter.isEmpty()) {
        w.conditions.append(QLatin1Char('(') + m_filter + QLatin1Char(')'));
        w.params += m_filterParams;
    }
    return w;
}

QStringList TableCursor::orderFields() const
{
    // setOrder has already checked the index exists, so the pointer is non-null.
    QStringList fields = m_order.isEmpty() ? QStringList() : m_table.index(m_order)->fields;
    if (linkActive())
        fields.removeAll(m_linkField); // one value throughout: the key orders the rest
    return fields;
}

QString TableCursor::selectList() const
{
    return m_columns.join(QStringLiteral(", "));
}

TableCursor::Statement TableCursor::pageStatement(const QVariantMap* after, int limit, bool backward) const
{
    Where w = viewConditions();
    const QStringList order = orderFields();
    // Without an anchor, the page starts at the first row of the view in the chosen direction.
    if (after) {
        QString cond;
        QVariantList params;
        // The anchor condition is appended after the view's, and its params after theirs, so the
        // order of placeholders holds.
        appendBeyond(order, 0, m_table.key, *after, backward, cond, params);
        w.conditions.append(cond);
        w.params += params;
    }
    QString sql = QStringLiteral("SELECT %1 FROM %2").arg(selectList(), SqlDialect::sqlName(m_table.name));
    if (!w.conditions.isEmpty())
        sql += QStringLiteral(" WHERE ") + w.conditions.join(QStringLiteral(" AND "));
    QStringList orderBy = order;
    // The key is always the last sort field, matching appendBeyond's base case, so LIMIT 1 picks
    // exactly the neighbour.
    orderBy.append(m_table.key);
    for (QString& field : orderBy)
        field = m_db.dialect().orderedField(field, backward);
    sql += QStringLiteral(" ORDER BY ") + orderBy.join(QStringLiteral(", "));
    // The limit is written into the text rather than bound.
    sql += QStringLiteral(" LIMIT %1").arg(limit);
    return {sql, w.params};
}

QVariantMap TableCursor::readRow(const QSqlQuery& q) const
{
    QVariantMap row;
    // Values are read by position, which matches because the select list is m_columns joined in
    // the same order.
    for (qsizetype i = 0; i < m_columns.size(); ++i)
        row.insert(m_columns[i], q.value(int(i)));
    return row;
}

QList<QVariantMap> TableCursor::fetchPage(const QVariantMap* after, int limit, bool backward) const
{
    QList<QVariantMap> rows;
    // A closed cursor reads no rows and runs no statement.
    if (!m_open)
        return rows;
    const Statement s = pageStatement(after, limit, backward);
    QSqlQuery q = m_db.exec(s.sql, s.params);
    while (q.next())
        rows.append(readRow(q));
    return rows;
}

int TableCursor::rowCount() const
{
    if (!m_open)
        return 0;
    // Counts with the same link and filter as the pages, without any anchor.
    const Where w = viewConditions();
    QString sql = QStringLiteral("SELECT COUNT(*) FROM %1").arg(SqlDialect::sqlName(m_table.name));
    if (!w.conditions.isEmpty())
        sql += QStringLiteral(" WHERE ") + w.conditions.join(QStringLiteral(" AND "));
    QSqlQuery q = m_db.exec(sql, w.params);
    return q.next() ? q.value(0).toInt() : 0;
}

QVariant TableCursor::fieldValue(const QVariantMap& row, const QString& field) const
{
    // A calculated field wins over a stored one of the same name. A stored value is converted from
    // its storage form by the field definition.
    if (const ViewField* f = this->field(field); f && f->isCalculated())
        return f->calculate(row);
    if (const FieldDef* def = m_table.field(field))
        return fromStorage(*def, row.value(def->name));
    throw Error(QStringLiteral("View %1 has no field %2.").arg(m_name, field));
}

void TableCursor::setCurrent(const QVariantMap& row)
{
    m_current = row;
    emit currentChanged();
}

bool TableCursor::first()
{
    const QList<QVariantMap> rows = fetchPage(nullptr, 1);
    // With no row, the current row becomes empty; currentChanged is emitted either way.
    setCurrent(rows.isEmpty() ? QVariantMap() : rows.first());
    return hasCurrent();
}

bool TableCursor::next()
{
    if (!hasCurrent())
        return false;
    // The whole current row is the anchor. At the end of the view it returns false and the current
    // row stays unchanged.
    const QList<QVariantMap> rows = fetchPage(&m_current, 1);
    if (rows.isEmpty())
        return false;
    setCurrent(rows.first());
    return true;
}

bool TableCursor::prior()
{
    if (!hasCurrent())
        return false;
    // Backward with LIMIT 1 gives the nearest preceding row.
    const QList<QVariantMap> rows = fetchPage(&m_current, 1, true);
    if (rows.isEmpty())
        return false;
    setCurrent(rows.first());
    return true;
}

bool TableCursor::locate(int key)
{
    if (!m_open)
        return false;
    // The view's conditions still apply, so a key outside the link or filter is not found and the
    // current row stays.
    Where w = viewConditions();
    w.conditions.append(m_table.key + QStringLiteral(" = ?"));
    w.params.append(key);
    QSqlQuery q = m_db.exec(
        QStringLiteral("SELECT %1 FROM %2 WHERE %3")
            .arg(selectList(), SqlDialect::sqlName(m_table.name), w.conditions.join(QStringLiteral(" AND "))),
        w.params);
    if (!q.next())
        return false;
    setCurrent(readRow(q));
    return true;
}

int TableCursor::currentKey() const
{
    // With no current row the value is invalid, which gives 0.
    return m_current.value(m_table.key).toInt();
}

QVariantMap TableCursor::stamped(QVariantMap values, const QString& clerkId) const
{
    // Only the date part of the clock is stamped into IvModDate.
    const QDate today = Clock::currentDateTime().date();
    switch (m_stamp) {
    case StampRule::None:
        break;
    case StampRule::DateAndClerk:
        values.insert(field::IvModDate, today);
        values.insert(field::IvClerk, clerkId);
        break;
    case StampRule::Clerk:
        values.insert(field::Clerk, clerkId);
        break;
    }
    // Checked after stamping; any spelling of the key, whatever its case, throws, because the key
    // is assigned by the database.
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        if (it.key().compare(m_table.key, Qt::CaseInsensitive) == 0)
            throw Error(QStringLiteral("%1 is counted by the database and never written.").arg(m_table.key));
    return values;
}

void TableCursor::reread(int key)
{
    if (!m_open)
        return;
    emit rowsChanged();
    // Key 0, or a key no longer in the view, falls back to the first row.
    if (key == 0 || !locate(key))
        first();
}

int TableCursor::insert(const QVariantMap& values)
{
    // One row in gives exactly one key out, so constFirst has a value.
    return insertMany({values}).constFirst();
}

QList<int> TableCursor::insertMany(const QList<QVariantMap>& rows)
{
    QList<int> keys;
    if (rows.isEmpty())
        return keys;
    // The clerk and the time are taken once, so every row of the batch gets the same stamp and
    // history time.
    const QString clerkId = clerk();
    const QDateTime now = Clock::currentDateTime();
    const bool linked = linkActive() && m_master->hasCurrent();
    QList<QVariantMap> stored;
    QStringList columns;
    for (const QVariantMap& values : rows) {
        QVariantMap row = stamped(values, clerkId);
        // A linked detail row without its link field gets the master's current value; a value the
        // caller gives is kept.
        if (linked && !row.contains(m_linkField))
            row.insert(m_linkField, m_master->value(m_masterField));
        stored.append(toStorage(m_table, row));
        // The column list is the union over all rows. For example, rows {A, B} and {A} give
        // columns A, B.
        for (auto it = stored.last().cbegin(); it != stored.last().cend(); ++it)
            if (!columns.contains(it.key()))
                columns.append(it.key());
    }
    QStringList marks(columns.size(), QStringLiteral("?"));
    HistoryRecorder history(m_db, m_history);
    runInTransaction(m_db, [&] {
        QSqlQuery insert =
            m_db.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3) RETURNING %4")
                             .arg(SqlDialect::sqlName(m_table.name), columns.join(QStringLiteral(", ")),
                                  marks.join(QStringLiteral(", ")), m_table.key));
        for (const QVariantMap& row : std::as_const(stored)) {
            for (qsizetype i = 0; i < columns.size(); ++i)
                insert.bindValue(int(i), row.value(columns[i], QVariant(QMetaType::fromType<QString>())));
            const int key = DbConnection::runInsert(insert);
            keys.append(key);
            // A null "before" row tells the recorder this is a new row.
            if (history.changes(nullptr, row))
                history.record(nullptr, row, key, clerkId, now);
        }
    });
    // After a single insert the new row becomes current; after several, the cursor stays on its
    // current row.
    reread(rows.size() == 1 ? keys.first() : currentKey());
    return keys;
}

void TableCursor::update(int key, const QVariantMap& changes)
{
    updateMany({key}, changes);
}

void TableCursor::updateMany(const QList<int>& keys, const QVariantMap& changes)
{
    const QString clerkId = clerk();
    // Stamping happens before the emptiness check. With a stamp rule, even empty changes still
    // write the stamp; with StampRule None, empty changes write nothing.
    const QVariantMap values = toStorage(m_table, stamped(changes, clerkId));
    if (values.isEmpty() || keys.isEmpty())
        return;
    // Every row gets the same values: one statement changes a whole batch of rows,
    // after one statement read what the history rule compares.
    QList<int> distinct;
    distinct.reserve(keys.size());
    QSet<int> seen;
    // Removes duplicates and keeps first-seen order. For example, [3, 5, 3] becomes [3, 5].
    for (int key : keys)
        if (!seen.contains(key)) {
            seen.insert(key);
            distinct.append(key);
        }
    const QDateTime now = Clock::currentDateTime();
    HistoryRecorder history(m_db, m_history);
    QStringList compared;
    // Only history fields the table really has are read and compared.
    for (const QString& field : history.fieldsCompared())
        if (m_columns.contains(field))
            compared.append(field);
    QStringList sets;
    QVariantList setValues;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        sets.append(it.key() + QStringLiteral(" = ?"));
        setValues.append(it.value());
    }
    runInTransaction(m_db, [&] {
        // Batches of kKeysPerStatement keys: 250 keys give statements for 100, 100 and 50 rows.
        for (qsizetype at = 0; at < distinct.size(); at += kKeysPerStatement) {
            const QList<int> batch = distinct.mid(at, kKeysPerStatement);
            QVariantList batchKeys;
            for (int key : batch)
                batchKeys.append(key);
            const QString keyList =
                QStringLiteral("%1 IN (%2)")
                    .arg(m_table.key, QStringList(batch.size(), QStringLiteral("?")).join(','));
            QSqlQuery old =
                m_db.exec(QStringLiteral("SELECT %1 FROM %2 WHERE %3")
                              .arg((QStringList{m_table.key} + compared).join(QStringLiteral(", ")),
                                   SqlDialect::sqlName(m_table.name), keyList),
                          batchKeys);
            QHash<int, QVariantMap> before;
            while (old.next()) {
                QVariantMap row;
                for (qsizetype i = 0; i < compared.size(); ++i)
                    row.insert(compared[i], old.value(int(i + 1)));
                before.insert(old.value(0).toInt(), row);
            }
            // A key with no row throws before its batch is updated; batches before it were already
            // written in this transaction.
            for (int key : batch)
                if (!before.contains(key))
                    throw Error(QStringLiteral("%1 has no row %2.").arg(m_table.name).arg(key));
            m_db.exec(QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                          .arg(SqlDialect::sqlName(m_table.name), sets.join(QStringLiteral(", ")), keyList),
                      setValues + batchKeys);
            for (int key : batch) {
                const QVariantMap& was = before[key];
                // The "after" row is the old row with the new values laid over the compared fields
                // only.
                QVariantMap after = was;
                for (const QString& field : std::as_const(compared))
                    if (values.contains(field))
                        after.insert(field, values.value(field));
                if (history.changes(&was, after))
                    history.record(&was, after, key, clerkId, now);
            }
        }
    });
    // Re-reads the last key of the list as the caller gave it, duplicates included.
    reread(keys.last());
}

bool TableCursor::remove(int key)
{
    const bool removingCurrent = hasCurrent() && currentKey() == key;
    // When the current row is the one deleted, its follower is found first, so the cursor can move
    // to it afterwards.
    const QList<QVariantMap> following = removingCurrent ? fetchPage(&m_current, 1) : QList<QVariantMap>();
    runInTransaction(m_db, [&] {
        m_db.exec(
            QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(SqlDialect::sqlName(m_table.name), m_table.key),
            {key});
    });
    // Deleting another row keeps the current row and returns true, whether or not a row had that
    // key.
    if (!removingCurrent) {
        reread(currentKey());
        return true;
    }
    // With no follower, reread(0) goes to the first row and the call returns false.
    reread(following.isEmpty() ? 0 : following.first().value(m_table.key).toInt());
    return !following.isEmpty();
}

} // namespace dv
