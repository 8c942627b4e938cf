#pragma once

#include "report/report.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace dv {

// A column of a report of serial runs: its heading, where it prints and what.
struct RunColumn
{
    QString heading;
    qreal x = 0;
    qreal width = 0;
    report::TextFunction text;
    bool number = false; // printed to the right
};

// A column printing a field as it stands, or a stored date in the short form.
RunColumn fieldColumn(const QString& heading, qreal x, qreal width, const QString& field);
RunColumn dateColumn(const QString& heading, qreal x, qreal width, const QString& field);
// The count and the serials of the run, and the text of its item status.
RunColumn countColumn(qreal x, qreal width);
RunColumn serialsColumn(qreal x, qreal width);
RunColumn statusColumn(qreal x, qreal width);

// The layout the dealer audit and returns share (printed when empty): on every
// page the title centred with `headerLines` under it and "PAGE:" with the page
// number at the right, the column headings on a light grey band, one line per
// run, an empty line after each dealer's last run, and "PRINTED:" with the date
// and time of printing at the foot.
report::Report serialRunReport(const QString& title, const QStringList& headerLines,
                               const QList<RunColumn>& columns, std::shared_ptr<const report::RowSource> runs,
                               report::Orientation orientation);

} // namespace dv
