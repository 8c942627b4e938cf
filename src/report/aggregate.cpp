/*
 * Advances one running aggregate by one record at a time. initial() gives the starting figure, and
 * add() returns the next figure from the current one, the record's context, and the value function
 * and condition set by of() and when(). Two numbers are compared by numeric value and anything
 * else as text. Sums stay whole numbers until a value that is not a whole number arrives.
 */
#include "report/aggregate.h"

namespace dv::report {

namespace {
bool isNumber(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

bool lessThan(const QVariant& a, const QVariant& b)
{
    if (isNumber(a) && isNumber(b))
        return a.toDouble() < b.toDouble();
    // A number compared with a text is compared as text, so 10 sorts before "9".
    return a.toString() < b.toString();
}

QVariant plus(const QVariant& a, const QVariant& b)
{
    // Once a value is not a whole number, the sum becomes a double and stays one; for example, 0 +
    // 2 + 2.5 gives 4.5.
    if (a.typeId() == QMetaType::LongLong &&
        (b.typeId() == QMetaType::Int || b.typeId() == QMetaType::LongLong))
        return a.toLongLong() + b.toLongLong();
    return a.toDouble() + b.toDouble();
}
} // namespace

Aggregate::Aggregate(Kind kind, QString name, QString field)
    : m_kind(kind), m_name(std::move(name)), m_field(std::move(field))
{
}

Aggregate& Aggregate::of(ValueFunction value)
{
    m_value = std::move(value);
    return *this;
}

Aggregate& Aggregate::when(std::function<bool(const Context&)> condition)
{
    m_condition = std::move(condition);
    return *this;
}

QVariant Aggregate::initial() const
{
    return m_kind == Kind::Count || m_kind == Kind::Sum ? QVariant(qlonglong(0)) : QVariant();
}

QVariant Aggregate::add(const QVariant& figure, const Context& context) const
{
    if (m_condition && !m_condition(context))
        return figure;
    if (m_kind == Kind::Count)
        return figure.toLongLong() + 1;
    const QVariant value = m_value ? m_value(context) : context.value(m_field);
    // Null values leave every figure except Last unchanged, so First is the first non-null value,
    // while Last can end as null.
    if (value.isNull() && m_kind != Kind::Last)
        return figure;
    switch (m_kind) {
    case Kind::Sum:
        return plus(figure, value);
    case Kind::Min:
        return figure.isValid() && !lessThan(value, figure) ? figure : value;
    case Kind::Max:
        return figure.isValid() && !lessThan(figure, value) ? figure : value;
    case Kind::First:
        return figure.isValid() ? figure : value;
    default:
        return value;
    }
}

} // namespace dv::report
