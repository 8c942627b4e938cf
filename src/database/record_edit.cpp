#include "database/record_edit.h"

#include "database/table_cursor.h"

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

int RecordEdit::save(const QVariantMap& entries)
{
    if (!m_new && m_view.hasCurrent()) {
        const int key = m_view.currentKey();
        m_view.update(key, entries);
        return key;
    }
    QVariantMap row = m_new.value_or(QVariantMap());
    row.insert(entries);
    const int key = m_view.insert(row);
    m_new.reset();
    return key;
}

} // namespace dv
