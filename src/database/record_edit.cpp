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
        row.insert(field, m_new ? m_new->value(field) : m_view.Value(field));
    return row;
}

int RecordEdit::save(const QVariantMap& entries)
{
    if (!m_new && m_view.HasCurrent()) {
        const int key = m_view.CurrentKey();
        m_view.Update(key, entries);
        return key;
    }
    QVariantMap row = m_new.value_or(QVariantMap());
    row.insert(entries);
    const int key = m_view.Insert(row);
    m_new.reset();
    return key;
}

} // namespace dv
