#pragma once

#include "report/report.h"

#include <QList>
#include <QString>

namespace dv {

// A column of a list report: its heading, the field it prints, its left edge and
// width in points, and how the value prints.
struct ReportColumn
{
    enum class Kind { Text, Number, Date };

    QString heading;
    QString field;
    qreal x = 0;
    qreal width = 0;
    Kind kind = Kind::Text; // numbers to the right; dates (stored ISO) in the short form
};

// The list reports' one layout (Letter, portrait, printed when empty): the title
// centred on the first page, the column headings over a rule on every page, one
// line per record, and along every page's foot a rule, `printedPattern` (with
// {date} and {time} of printing) at the left and "Page <n>" at the right.
report::Report columnReport(const QString& title, const QList<ReportColumn>& columns,
                            std::shared_ptr<const report::RowSource> rows, const QString& printedPattern);

} // namespace dv
