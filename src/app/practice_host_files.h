#pragma once

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace dv {

class DataModule;

// The files the ZEB host has sent the practice agency and that wait in its reports
// folder: an order file (DVINVOrder) with purchase orders of its dealers, one of them
// asking for more motorcycle plates than the vault holds; an inventory-status batch
// (INVBatch.dv) with lines of each status letter for items at its dealers; two daily
// host reports (dvreports.yyyymmdd of yesterday and today); and the dealer file
// (DVDealer.txt) listing its dealers and one new dealer. Records are written through
// the Vura record writer, as the host lays them out; `today` dates them. Throws
// dv::Error when a file cannot be written.
// The pieces of those files, for anything else that plays the host: a date as the host
// writes it (yyyyMMdd), the clerk the host signs its records with, one Vura record with
// the values of `fields` (field number, value), and a host file written from records,
// each ended by CR LF, whole or not at all (throws dv::Error when it cannot be written).
QString hostDate(const QDate& date);
QString hostClerk();
QString vuraRecord(const QList<QPair<int, QString>>& fields);
void writeHostFile(const QString& reportsFolder, const QString& name, const QStringList& lines);

void writePracticeHostFiles(DataModule& dm, const QString& reportsFolder, const QDate& today);

} // namespace dv
