/*
 * Gives items the current record's values, the page figures and the printed form of values.
 * value() remembers each field it reads, so a deferred item can be evaluated again from that
 * memory. pageCount() and rowCount() mark a context that asked for figures that are not yet final.
 */
#include "report/context.h"

#include "report/row_source.h"

#include <QLocale>

namespace dv::report {

QVariant Context::value(const QString& field) const
{
    // A linear search over the few remembered fields; a repeated read returns the value cached
    // first, even once the row source is gone.
    for (const auto& [name, known] : m_readFields)
        if (name == field)
            return known;
    // With no row source, or row -1 when there are no records, the field reads as an invalid
    // QVariant, and that is cached too.
    const QVariant v = (m_rows && m_row >= 0) ? m_rows->value(m_row, field) : QVariant();
    m_readFields.append({field, v});
    return v;
}

int Context::pageCount() const
{
    // Only a non-final context sets the flag; Layout clears it before each text item and defers
    // the item when it comes back set.
    m_usedFinalFigures = m_usedFinalFigures || !m_final;
    return m_pageCount;
}

int Context::rowCount() const
{
    m_usedFinalFigures = m_usedFinalFigures || !m_final;
    return m_rowCount;
}

QString Context::dateText(const QString& field) const
{
    const QVariant v = value(field);
    // Values that are not strings, such as a QDate, are formatted directly. Strings are tried as a
    // date, then as a time stamp, and are returned as stored if neither parses.
    if (v.typeId() != QMetaType::QString)
        return displayText(v);
    const QString stored = v.toString();
    const QDate date = QDate::fromString(stored, QStringLiteral("yyyy-MM-dd"));
    if (date.isValid())
        return displayText(date);
    const QDateTime stamp = QDateTime::fromString(stored, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return stamp.isValid() ? displayText(stamp) : stored;
}

QString Context::displayText(const QVariant& value)
{
    const QLocale locale;
    switch (value.typeId()) {
    case QMetaType::QDate:
        return locale.toString(value.toDate(), QLocale::ShortFormat);
    case QMetaType::QDateTime:
        return locale.toString(value.toDateTime(), QLocale::ShortFormat);
    case QMetaType::QTime:
        return locale.toString(value.toTime(), QLocale::ShortFormat);
    case QMetaType::Double:
    case QMetaType::Float:
        // With 'g' and 15 significant digits, 2.5 prints "2.5" and 3.0 prints "3".
        return QString::number(value.toDouble(), 'g', 15);
    default:
        return value.toString();
    }
}

} // namespace dv::report
