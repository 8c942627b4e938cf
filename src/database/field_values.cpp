/*
 * Converts field values between what the program works with and what is stored, by the field's
 * FieldType: whole numbers, text within a width, booleans as 0/1, and dates and timestamps as
 * fixed ISO text. Blank input of any type is stored as a typed NULL text. Reading back turns NULL
 * into an empty text for text fields and an invalid QVariant for the others. Conversion errors
 * throw dv::Error naming the field.
 */
#include "database/field_values.h"

#include "core/errors.h"

#include <QDate>
#include <QDateTime>

namespace dv {

namespace {

const QString isoDate = QStringLiteral("yyyy-MM-dd");
const QString isoTimestamp = QStringLiteral("yyyy-MM-dd HH:mm:ss");

bool isBlank(const QVariant& v)
{
    // A text of spaces is not blank; only an empty text, a null value or an invalid value counts.
    return v.isNull() || !v.isValid() || (v.typeId() == QMetaType::QString && v.toString().isEmpty());
}

QVariant storedText(const FieldDef& field, const QVariant& value)
{
    // A width of 0 or less sets no limit. With width 3, "ABCD" throws.
    const QString text = value.toString();
    if (field.width > 0 && text.size() > field.width)
        throw Error(QStringLiteral("%1 holds at most %2 characters: \"%3\" is too long.")
                        .arg(field.name)
                        .arg(field.width)
                        .arg(text));
    return text;
}

QVariant storedInteger(const FieldDef& field, const QVariant& value)
{
    bool ok = false;
    // The value is read through its text, so " 42 " gives 42 while "4.5" or "12a" throws.
    const qlonglong n = value.toString().trimmed().toLongLong(&ok);
    if (!ok)
        throw Error(
            QStringLiteral("%1 must be a whole number, not \"%2\".").arg(field.name, value.toString()));
    return n;
}

// A date or timestamp as ISO text; a text is taken only when it already is one.
template <typename T>
QVariant storedTime(const FieldDef& field, const T& converted, const QVariant& value, const QString& format)
{
    // A text must match the format exactly, so one in day/month order is refused. Values of other
    // types use the conversion Qt already made.
    const T parsed =
        value.typeId() == QMetaType::QString ? T::fromString(value.toString(), format) : converted;
    if (!parsed.isValid())
        throw Error(
            QStringLiteral("%1 must be a date (%2), not \"%3\".").arg(field.name, format, value.toString()));
    return parsed.toString(format);
}

} // namespace

QVariant toStorage(const FieldDef& field, const QVariant& value)
{
    // Blank is checked before the type, so every field type, Boolean included, stores NULL for a
    // blank value, while false stores 0.
    if (isBlank(value))
        return QVariant(QMetaType::fromType<QString>());
    switch (field.type) {
    case FieldType::AutoInc:
    case FieldType::Integer:
        return storedInteger(field, value);
    case FieldType::Char:
        return storedText(field, value);
    case FieldType::Memo:
        return value.toString();
    case FieldType::Boolean:
        return value.toBool() ? 1 : 0;
    case FieldType::Date:
        return storedTime(field, value.toDate(), value, isoDate);
    case FieldType::Timestamp:
        return storedTime(field, value.toDateTime(), value, isoTimestamp);
    }
    // A type outside those listed is stored unchanged.
    return value;
}

QVariant fromStorage(const FieldDef& field, const QVariant& stored)
{
    switch (field.type) {
    case FieldType::Char:
    case FieldType::Memo:
        return stored.isNull() ? QString() : stored.toString();
    case FieldType::AutoInc:
    case FieldType::Integer:
        // Integers are read back as int, so a stored value beyond int range does not come back
        // whole.
        return stored.isNull() ? QVariant() : QVariant(stored.toInt());
    case FieldType::Boolean:
        return stored.isNull() ? QVariant() : QVariant(stored.toInt() != 0);
    case FieldType::Date:
        // Stored text not in the ISO format reads back as an invalid QDate, not as NULL.
        return stored.isNull() ? QVariant() : QVariant(QDate::fromString(stored.toString(), isoDate));
    case FieldType::Timestamp:
        return stored.isNull() ? QVariant()
                               : QVariant(QDateTime::fromString(stored.toString(), isoTimestamp));
    }
    return stored;
}

QVariantMap toStorage(const TableDef& table, const QVariantMap& values)
{
    QVariantMap out;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        // Each key is looked up in the table, and the value is stored under the field's own name
        // from the schema.
        const FieldDef* field = table.field(it.key());
        if (!field)
            throw Error(QStringLiteral("%1 has no field %2.").arg(table.name, it.key()));
        out.insert(field->name, toStorage(*field, it.value()));
    }
    return out;
}

} // namespace dv
