#pragma once

#include "report/context.h"

#include <QString>
#include <QVariant>

#include <functional>

namespace dv::report {

using ValueFunction = std::function<QVariant(const Context&)>;

// A running figure over the detail records: a count, a sum, the lowest or
// highest value (numbers by value, texts as text) or the first or last value.
// Every aggregate runs at once for the whole report and for each group level;
// a band reads the one of its scope through Context::aggregate() or {=Name}.
//
//   Aggregate::sum("Total", "IvCount")
//   Aggregate::count("Printed").when([](const Context& c) { return c.text("IvStat") == "1"; })
class Aggregate
{
public:
    enum class Kind { Count, Sum, Min, Max, First, Last };

    static Aggregate count(const QString& name) { return Aggregate(Kind::Count, name, QString()); }
    static Aggregate sum(const QString& name, const QString& field)
    {
        return Aggregate(Kind::Sum, name, field);
    }
    static Aggregate min(const QString& name, const QString& field)
    {
        return Aggregate(Kind::Min, name, field);
    }
    static Aggregate max(const QString& name, const QString& field)
    {
        return Aggregate(Kind::Max, name, field);
    }
    static Aggregate first(const QString& name, const QString& field)
    {
        return Aggregate(Kind::First, name, field);
    }
    static Aggregate last(const QString& name, const QString& field)
    {
        return Aggregate(Kind::Last, name, field);
    }

    // Takes the value from a function of the record instead of a field.
    Aggregate& of(ValueFunction value);
    // Counts only the records for which the condition holds.
    Aggregate& when(std::function<bool(const Context&)> condition);

    const QString& name() const { return m_name; }
    // The figure before any record: 0 for counts and sums, nothing otherwise.
    QVariant initial() const;
    // The figure after adding the context's record to `figure`.
    QVariant add(const QVariant& figure, const Context& context) const;

private:
    Aggregate(Kind kind, QString name, QString field);

    Kind m_kind;
    QString m_name;
    QString m_field;
    ValueFunction m_value;
    std::function<bool(const Context&)> m_condition;
};

} // namespace dv::report
