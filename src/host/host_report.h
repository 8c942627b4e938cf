#pragma once

#include "report/report.h"

#include <QString>
#include <QStringList>

namespace dv {

// The host's plain-text reports ("dvreports.*" in the reports folder), printed as
// they stand: one printed line per line of the file, in a fixed-pitch 12-point face.

// The file dialog's filter for them: "ZEB Host Reports (dvreports.*)".
QString hostReportFilter();

// The lines of a host report file, read up to either line ending, each with its
// trailing blanks removed. A form feed starts a new sheet (the host's page break)
// and is not printed; a tab moves to the next tab stop of eight columns. Throws
// dv::Error, naming the file, when the file cannot be read whole.
struct HostReportText
{
    QStringList lines;
    QList<int> sheets; // the sheet each line starts on, counted from 0 by form feeds
};
HostReportText readHostReport(const QString& path);

// The report that prints `text` under the document name `name` (the file's name):
// Letter portrait (80 columns between side margins of a fifth of an inch), or landscape when a
// line is wider than that; a line wider than the page still continues on the next printed
// line rather than being cut. Long files break across pages.
report::Report hostReport(const QString& name, const HostReportText& text);

} // namespace dv
