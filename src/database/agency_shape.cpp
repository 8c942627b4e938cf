/*
 * Judges whether a database is an agency's and returns its findings as text lines.
 * agencyShapeProblems runs the engine's integrity check first, then compares the tables and fields
 * with the schema. agencyFileShapeProblems opens a SQLite file read-only around that check and
 * turns open failures into findings. refuseForeignAgencyFile uses the same check at start-up and
 * throws when anything is found.
 */
#include "database/agency_shape.h"

#include "database/db_connection.h"
#include "database/schema.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

namespace dv {

namespace {

// The tables the sign-in makes (the dealer and inventory tables): every agency has them.
// The others are made when a screen first needs them.
const QStringList& signInTables()
{
    static const QStringList tables{
        QStringLiteral("DVAgency"), QStringLiteral("DVDealer"), QStringLiteral("DVContct"),
        QStringLiteral("IvTplate"), QStringLiteral("IvMaster"), QStringLiteral("IvGroups"),
        QStringLiteral("IvDetail"), QStringLiteral("IvHistry"), QStringLiteral("IvOrders")};
    return tables;
}

void checkFields(const DbConnection& db, const TableDef& table, QStringList& problems)
{
    const QStringList present = db.columnNames(table.name);
    // Fields marked addedByUpgrade are skipped, because the upgrade on opening adds them; names
    // are compared without regard to case.
    for (const FieldDef& f : table.fields)
        if (!f.addedByUpgrade && !present.contains(f.name, Qt::CaseInsensitive))
            problems.append(QStringLiteral("the table %1 lacks the field %2").arg(table.name, f.name));
}

void checkIntegrity(const DbConnection& db, bool quick, QStringList& problems)
{
    QSqlQuery q(db.database());
    const QString statement = quick && db.dialect().storesInFile() ? QStringLiteral("PRAGMA quick_check")
                                                                   : db.dialect().integrityCheckStatement();
    if (!q.exec(statement)) {
        problems.append(QStringLiteral("the integrity check could not run: ") + q.lastError().text());
        return;
    }
    // Every row that is not "ok" is kept as a finding.
    while (q.next())
        if (q.value(0).toString() != QLatin1String("ok"))
            problems.append(q.value(0).toString());
}

QString fileProblemText(DatabaseFileError::Problem problem)
{
    switch (problem) {
    case DatabaseFileError::Problem::Empty:
        return QStringLiteral("the database file is empty (0 bytes)");
    case DatabaseFileError::Problem::NotADatabase:
        return QStringLiteral("the file is not a database");
    case DatabaseFileError::Problem::Unreadable:
    // Unreadable and NotAnAgency share the general text below.
    case DatabaseFileError::Problem::NotAnAgency:
        break;
    }
    return QStringLiteral("the database file cannot be read");
}

} // namespace

QStringList agencyShapeProblems(const DbConnection& db, const AgencyShapeCheck& check)
{
    QStringList problems;
    if (check.integrityChecked)
        checkIntegrity(db, check.quickIntegrityCheck, problems);
    if (!problems.isEmpty())
        return problems; // a damaged file tells nothing sure about its tables
    // A tableless database is accepted only after the integrity check above has found nothing.
    if (check.tablelessAccepted && db.database().tables().isEmpty())
        return problems;
    QStringList missing;
    for (const TableDef& table : schema()) {
        if (db.tableExists(table.name))
            checkFields(db, table, problems);
        else
            missing.append(table.name);
    }
    // When none of the schema's tables is present, this single finding replaces the list of
    // missing tables. For example, with 20 schema tables and all 20 missing, the result is one
    // line.
    if (missing.size() == schema().size())
        return {QStringLiteral("the database holds none of the agency's tables")};
    // Missing tables that the sign-in does not make are made later by their screens, so only the
    // sign-in tables count as findings.
    for (const QString& table : std::as_const(missing))
        if (signInTables().contains(table))
            problems.append(QStringLiteral("the table %1 is missing").arg(table));
    return problems;
}

QStringList agencyFileShapeProblems(const QString& path, const AgencyShapeCheck& check)
{
    try {
        const auto db = DbConnection::openReadOnly(path, makeSqliteDialect());
        return agencyShapeProblems(*db, check);
    } catch (const DatabaseFileError& e) {
        // A file problem becomes its fixed text, and any other Error gives its own message, so the
        // caller always gets findings instead of an exception from these two cases.
        return {fileProblemText(e.problem())};
    } catch (const Error& e) {
        return {e.message()};
    }
}

void refuseForeignAgencyFile(const QString& path)
{
    // A path with no file yet is not refused.
    if (!QFileInfo::exists(path))
        return;
    const auto db = DbConnection::openReadOnly(path, makeSqliteDialect());
    const QStringList problems =
        agencyShapeProblems(*db, {.tablelessAccepted = true, .quickIntegrityCheck = true});
    if (!problems.isEmpty())
        throw DatabaseFileError(path, DatabaseFileError::Problem::NotAnAgency,
                                problems.join(QStringLiteral("; ")));
}

} // namespace dv
