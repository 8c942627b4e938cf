#pragma once

#include <QString>
#include <QStringList>

namespace dv {

class DbConnection;

// What a shape check asks beyond the agency's tables and fields.
struct AgencyShapeCheck
{
    // A database without any table passes: the database of a new agency, whose tables
    // its first sign-in makes (start-up). Otherwise it is no agency's database.
    bool tablelessAccepted = false;
    // Runs the engine's integrity check too; off for a caller that has run it already.
    bool integrityChecked = true;
    // SQLite's quick form of it (no cross-check of indexes against their tables), for
    // every start of the program.
    bool quickIntegrityCheck = false;
};

// What keeps `db` from being an agency's database, one finding a line; empty when it is
// one. Every table the sign-in makes must be there, and every table of the schema that is
// there must hold its fields, except those an upgrade adds on opening; the tables made
// when their screen first opens (titles, document tracking, the program's own books) may
// be missing. Reads only.
QStringList agencyShapeProblems(const DbConnection& db, const AgencyShapeCheck& check = {});

// The same for the SQLite file at `path`, opened read-only and left as it is: a missing
// or empty file, or one that is not a database, is a finding too.
QStringList agencyFileShapeProblems(const QString& path, const AgencyShapeCheck& check = {});

// At start-up, before the database at `path` opens for work: throws DatabaseFileError when
// the file is there but is not an agency's database (or a new one without tables), leaving
// it as it is.
void refuseForeignAgencyFile(const QString& path);

} // namespace dv
