#pragma once

#include <QDateTime>
#include <QString>
#include <QVarLengthArray>
#include <QVariant>
#include <QVariantMap>

#include <utility>

namespace dv::report {

class RowSource;

// What an item or a band condition sees while the report is laid out: the
// current record, the page, the time of printing and the running aggregates
// of the band's scope (the innermost group in a detail band, the group in its
// own footer, the whole report in the summary and on page headers and footers).
//
// pageCount() and rowCount() are known only when the layout is finished; an
// item that asks for them is evaluated again at the end with the final figures
// (and the same record values).
class Context
{
public:
    QVariant value(const QString& field) const;
    // The field's value as printed (see displayText()).
    QString text(const QString& field) const { return displayText(value(field)); }
    // A stored date ("yyyy-MM-dd") or time stamp ("yyyy-MM-dd HH:mm:ss") in the
    // locale's short format; other texts as they stand.
    QString dateText(const QString& field) const;

    int page() const { return m_page; }
    int pageCount() const;
    int rowCount() const;
    // 1-based number of the current record; 0 when there is none.
    int rowNumber() const { return m_row + 1; }
    bool noRows() const { return m_noRows; }
    QDateTime printedAt() const { return m_printedAt; }
    // The aggregate's value in this band's scope; invalid for an unknown name.
    QVariant aggregate(const QString& name) const { return m_aggregates.value(name); }

    // A value as printed: dates and times in the locale's short format, whole
    // numbers without decimals, everything else as its text.
    static QString displayText(const QVariant& value);

private:
    friend class Layout;

    const RowSource* m_rows = nullptr;
    int m_row = -1;
    int m_page = 0;
    int m_pageCount = 0;
    int m_rowCount = 0;
    bool m_final = false;
    bool m_noRows = false;
    QDateTime m_printedAt;
    QVariantMap m_aggregates;
    // The fields read so far (a few): a deferred item reads them again.
    mutable QVarLengthArray<std::pair<QString, QVariant>, 8> m_readFields;
    mutable bool m_usedFinalFigures = false;
};

} // namespace dv::report
