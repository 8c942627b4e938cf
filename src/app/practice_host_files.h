#pragma once

#include <QDate>
#include <QString>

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
void writePracticeHostFiles(DataModule& dm, const QString& reportsFolder, const QDate& today);

} // namespace dv
