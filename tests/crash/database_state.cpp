/*
 * Reduces an agency's database and files to a list of text parts of the form "kind name: digest",
 * so that two folders can be compared, merged and stored as one line. databaseState builds one
 * part per table through tableState, then one for the exceptions log and one per file of the
 * reports folder. stateDifferences matches parts by the name before ": ". combinedState takes the
 * table and log parts from one state and the file parts from another. stateLine and stateFromLine
 * join and split on '|'.
 */
#include "crash/database_state.h"

#include "core/app_environment.h"
#include "database/db_connection.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>

namespace dv::crash {

namespace {

// stateFromLine skips empty pieces, so an empty state becomes an empty line and comes back as an
// empty list, not as one empty part.
const QLatin1Char kSeparator('|');

// The names come sorted, so two databases with the same tables give their table parts in the same
// order, and the lists can be compared with ==.
QStringList tableNames(const DbConnection& db)
{
    QSqlQuery q =
        db.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"));
    QStringList names;
    while (q.next())
        names.append(q.value(0).toString());
    return names;
}

// Rows are compared as a set: a compaction may renumber the row ids of a table without
// changing a single stored value.
QString tableState(const DbConnection& db, const QString& table)
{
    // The name is double-quoted so that a table name with spaces or a reserved word still reads.
    QSqlQuery q = db.exec(QStringLiteral("SELECT * FROM \"%1\"").arg(table));
    const int fields = q.record().count();
    QList<QByteArray> rows;
    while (q.next()) {
        QByteArray row;
        for (int i = 0; i < fields; ++i)
            row += (q.isNull(i) ? QByteArray("\x01") : q.value(i).toString().toUtf8()) + '\0';
        rows.append(QCryptographicHash::hash(row, QCryptographicHash::Md5));
    }
    // Sorting the row digests makes the result independent of storage order and row ids. Duplicate
    // rows are kept, so the count still tells them apart.
    std::sort(rows.begin(), rows.end());
    QCryptographicHash all(QCryptographicHash::Sha1);
    for (const QByteArray& row : rows)
        all.addData(row);
    // For example, "table Items: 2 rows " followed by the first 16 hex digits of the SHA-1 over
    // the sorted row digests.
    return QStringLiteral("table %1: %2 rows %3")
        .arg(table)
        .arg(rows.size())
        .arg(QString::fromLatin1(all.result().toHex().left(16)));
}

QStringList fileStates(const QString& folder)
{
    QStringList out;
    // Hidden files and subfolders are included, so any file left in the reports folder shows up.
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        const QByteArray digest = file.open(QIODevice::ReadOnly)
                                      ? QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1)
                                      : QByteArray("unreadable");
        out.append(QStringLiteral("file %1: %2")
                       .arg(path.mid(folder.size()), QString::fromLatin1(digest.toHex().left(16))));
    }
    // The iterator's order is not fixed, so the parts are sorted to make equal folders give equal
    // lists.
    out.sort();
    return out;
}

QString logState(const QString& folder, const QString& name)
{
    QFile file(folder + name);
    // A missing log gives "none" and an unopenable one gives "unreadable", so the two cases differ
    // from each other and from any digest.
    const QByteArray digest =
        !file.exists() ? QByteArray("none")
        : file.open(QIODevice::ReadOnly)
            ? QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1).toHex().left(16)
            : QByteArray("unreadable");
    return QStringLiteral("log %1: %2").arg(name, QString::fromLatin1(digest));
}

// The part's name: the text before ": ".
QString partName(const QString& part)
{
    // Without ": ", indexOf gives -1 and left(-1) returns the whole part, which then serves as its
    // own name.
    return part.left(part.indexOf(QLatin1String(": ")));
}

} // namespace

QStringList databaseState(const DbConnection& db, const AppEnvironment& environment)
{
    QStringList state;
    for (const QString& table : tableNames(db))
        state.append(tableState(db, table));
    // The exceptions log a host batch appends to belongs with the tables: its lines are
    // stored with the batch and written after it, at the latest at the next start.
    return state + QStringList{logState(environment.logsFolder(), QStringLiteral("IvUpdateExceptions.log"))} +
           fileStates(environment.reportsFolder());
}

QStringList combinedState(const QStringList& tables, const QStringList& files)
{
    // Every part that does not start with "file " (tables and the log) is kept from `tables`.
    const auto isFile = [](const QString& part) { return part.startsWith(QLatin1String("file ")); };
    QStringList out;
    for (const QString& part : tables)
        if (!isFile(part))
            out.append(part);
    for (const QString& part : files)
        if (isFile(part))
            out.append(part);
    return out;
}

QStringList stateDifferences(const QStringList& state, const QStringList& other)
{
    QHash<QString, QString> others;
    for (const QString& part : other)
        others.insert(partName(part), part);
    QStringList out;
    for (const QString& part : state) {
        // take removes the match, so whatever is left in `others` afterwards exists only in
        // `other`. A missing match gives an empty string, shown as "absent", for example "table
        // Items: 2 rows X / absent".
        const QString theirs = others.take(partName(part));
        if (theirs != part)
            out.append(part + QStringLiteral(" / ") + (theirs.isEmpty() ? QStringLiteral("absent") : theirs));
    }
    // Parts only in `other` come last, in hash order.
    for (const QString& theirs : std::as_const(others))
        out.append(QStringLiteral("absent / ") + theirs);
    return out;
}

QString stateLine(const QStringList& state)
{
    return state.join(kSeparator);
}

QStringList stateFromLine(const QString& line)
{
    return line.split(kSeparator, Qt::SkipEmptyParts);
}

} // namespace dv::crash
