/*
 * Keeps one prepared statement per SQL text for a connection and splits key sets into fixed-size
 * chunks. runPerChunk gets the statement through the connection's cache once and runs it per
 * chunk, with shared values bound ahead of each chunk's keys.
 */
#include "database/statement_cache.h"

#include "database/db_connection.h"

#include <QSet>

namespace dv {

QSqlQuery* StatementCache::find(const QString& sql)
{
    const auto found = m_statements.find(sql);
    return found == m_statements.end() ? nullptr : found->second.get();
}

QSqlQuery& StatementCache::keep(const QString& sql, QSqlQuery prepared)
{
    auto kept = std::make_unique<QSqlQuery>(std::move(prepared));
    return *m_statements.insert_or_assign(sql, std::move(kept)).first->second;
}

void StatementCache::clear()
{
    m_statements.clear();
}

QList<QVariantList> keyChunks(const QList<int>& keys)
{
    QList<QVariantList> chunks;
    QSet<int> seen;
    for (int key : keys) {
        if (seen.contains(key))
            continue;
        seen.insert(key);
        if (chunks.isEmpty() || chunks.last().size() == kKeysPerChunk)
            chunks.append(QVariantList());
        chunks.last().append(key);
    }
    // Padding gives every chunk the same number of placeholders. For example, 502 distinct keys
    // give one chunk of 500 and one of 2 keys, and the second is padded by repeating its last key
    // 498 times.
    if (!chunks.isEmpty())
        while (chunks.last().size() < kKeysPerChunk)
            chunks.last().append(chunks.last().constLast());
    return chunks;
}

QString placeholders(int count)
{
    return QStringList(count, QStringLiteral("?")).join(QStringLiteral(", "));
}

void bindAll(QSqlQuery& q, const QVariantList& values)
{
    for (qsizetype i = 0; i < values.size(); ++i)
        q.bindValue(int(i), values[i]);
}

int runPerChunk(DbConnection& db, const QString& sql, const QVariantList& values, const QList<int>& keys)
{
    QSqlQuery& q = db.cached(sql);
    int changed = 0;
    for (const QVariantList& chunk : keyChunks(keys)) {
        // The shared values take the first placeholders and the chunk's keys the rest, so the
        // statement must list its other parameters before its key list.
        bindAll(q, values + chunk);
        DbConnection::run(q);
        changed += q.numRowsAffected();
    }
    // Releases the cached statement's last result so it can be reused.
    q.finish();
    return changed;
}

} // namespace dv
