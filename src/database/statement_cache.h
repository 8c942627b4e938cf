#pragma once

#include <QList>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>
#include <memory>
#include <unordered_map>

namespace dv {

class DbConnection;

// The statements of one connection, each prepared the first time its text is asked for
// and reused after that: a command that runs a statement for every chunk of its items
// prepares it once. Cleared before the connection closes.
class StatementCache
{
public:
    // The statement kept for `sql`; null when there is none yet.
    QSqlQuery* find(const QString& sql);
    // Keeps `prepared`, the statement of `sql`, and gives it back.
    QSqlQuery& keep(const QString& sql, QSqlQuery prepared);
    void clear();
    int size() const { return int(m_statements.size()); }

private:
    std::unordered_map<QString, std::unique_ptr<QSqlQuery>> m_statements;
};

// How many keys one statement takes: sets of keys go to the database in chunks of this
// size, so that each statement's text is the same for any number of keys.
constexpr int kKeysPerChunk = 500;

// `keys` without repeats (first occurrence kept) in chunks of kKeysPerChunk; the last chunk
// is padded by repeating its last key, which changes nothing in an IN list.
QList<QVariantList> keyChunks(const QList<int>& keys);
// "?, ?, ..." with `count` placeholders.
QString placeholders(int count);

// Binds `values` to the statement's placeholders in order.
void bindAll(QSqlQuery& q, const QVariantList& values);
// Runs the cached statement `sql` once per chunk of `keys`, with `values` bound before the
// chunk; returns the rows it changed.
int runPerChunk(DbConnection& db, const QString& sql, const QVariantList& values, const QList<int>& keys);

} // namespace dv
