#pragma once

#include <QString>
#include <QStringList>

namespace dv {
class AppEnvironment;
class DbConnection;
} // namespace dv

namespace dv::crash {

// What an agency holds, in a form two folders can be compared by: one part per table
// (its rows, whatever their order, reduced to a count and a digest), one for the host
// batch's exceptions log and one per file of the reports folder (name and digest). Equal
// states mean equal rows and equal files.
QStringList databaseState(const DbConnection& db, const AppEnvironment& environment);

// The tables of `tables` with the files of `files`.
QStringList combinedState(const QStringList& tables, const QStringList& files);

// The parts of `state` that differ from `other`, each as "part: this / other".
QStringList stateDifferences(const QStringList& state, const QStringList& other);

// One state as one line of a file of states, and back.
QString stateLine(const QStringList& state);
QStringList stateFromLine(const QString& line);

} // namespace dv::crash
