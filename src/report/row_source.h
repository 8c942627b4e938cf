#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>

namespace dv::report {

// Where a report's records come from. The layout walks the rows once, in
// increasing order, and reads only the row it is on, the one before it and the
// one after it; a source over a forward-only query therefore needs to keep no
// more than three records in memory.
class RowSource
{
public:
    virtual ~RowSource() = default;
    // Whether row `row` (0-based) exists; asked in increasing order.
    virtual bool hasRow(int row) const = 0;
    // The value of `field` in row `row`; an unknown field reads as an invalid QVariant.
    virtual QVariant value(int row, const QString& field) const = 0;
    // Whether the rows can be read again from the first: a preview that goes
    // back further than the pages it keeps lays the report out again.
    virtual bool canRewind() const { return false; }
    // Reads the rows again from the first (row 0 is asked next); only when canRewind().
    virtual void rewind() const {}
};

// Rows held in memory, one QVariantMap per record.
class RowList : public RowSource
{
public:
    RowList() = default;
    explicit RowList(QList<QVariantMap> rows) : m_rows(std::move(rows)) {}

    void append(const QVariantMap& row) { m_rows.append(row); }
    qsizetype size() const { return m_rows.size(); }

    bool hasRow(int row) const override { return row >= 0 && row < m_rows.size(); }
    QVariant value(int row, const QString& field) const override
    {
        return hasRow(row) ? m_rows.at(row).value(field) : QVariant();
    }
    bool canRewind() const override { return true; }

private:
    QList<QVariantMap> m_rows;
};

} // namespace dv::report
