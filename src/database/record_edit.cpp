/*
 * Holds either a pending new row or nothing, and save() writes through the TableCursor: it updates
 * the current row, or inserts the pending values merged with the clerk's entries.
 */
#include "database/record_edit.h"

#include "database/table_cursor.h"

#include <utility>

namespace dv {

void RecordEdit::startNew(const QVariantMap& initial)
{
    m_new = initial;
}

QVariantMap RecordEdit::shown(const QStringList& fields) const
{
    QVariantMap row;
    for (const QString& field : fields)
        row.insert(field, m_new ? m_new->value(field) : m_view.value(field));
    return row;
}

bool RecordEdit::addsRow() const
{
    return m_new || !m_view.hasCurrent();
}

// The pending row is taken out before the insert. On failure it is put back, so the clerk's new
// row survives the error.
int RecordEdit::save(const QVariantMap& entries)
{
    if (!addsRow()) {
        const int key = m_view.currentKey();
        m_view.update(key, entries);
        return key;
    }
    std::optional<QVariantMap> pending = std::exchange(m_new, std::nullopt);
    QVariantMap row = pending.value_or(QVariantMap());
    // Where a field is in both, the entry wins over the new row's initial value.
    row.insert(entries);
    try {
        return m_view.insert(row);
    } catch (...) {
        m_new = std::move(pending);
        throw;
    }
}

} // namespace dv
