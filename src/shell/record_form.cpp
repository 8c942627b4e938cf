/*
 * Ties a record's named fields to the widgets of a screen through a list of bindings. Each binding
 * holds a field name, its widget and two closures, one that puts a stored value into the widget
 * and one that reads it back. Each bind overload builds those closures for one widget type and
 * connects the widget's change signal to edited(), which stays silent while m_loading is set.
 * load() pushes a row into every binding and values() collects them back into a map. The order of
 * the bind calls is the order of fields().
 */
#include "shell/record_form.h"

#include "shell/command_connection.h"
#include "shell/entry_rules.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace dv {

void RecordForm::add(Binding binding)
{
    // Duplicate field names are not checked: widget() returns the first match, values() keeps the
    // last binding's value, and load() gives both bindings the same value.
    m_bindings.append(std::move(binding));
}

QStringList RecordForm::fields() const
{
    QStringList names;
    for (const Binding& b : m_bindings)
        names.append(b.field);
    return names;
}

void RecordForm::bind(const QString& field, QLineEdit* edit, Show show, Store store)
{
    // What the stored field goes into decides the characters it takes: a field of a
    // host record takes printable ASCII only, whichever screen made it.
    if (textKindOfField(field) == TextKind::HostCode)
        entry::setTextKind(edit, TextKind::HostCode);
    // textEdited comes from typing only, not from setText, so loading a value is not counted as an
    // edit.
    connectCommand(edit, &QLineEdit::textEdited, this, [this] {
        if (!m_loading)
            Q_EMIT edited();
    });
    // Without a show converter the value's text is shown; a null value gives an empty text, so
    // clear() empties the field.
    add({field, edit, [edit, show](const QVariant& v) { edit->setText(show ? show(v) : v.toString()); },
         [edit, store]() -> QVariant {
             const QString text = entry::value(edit);
             // A store converter such as storeInteger turns the typed text into the stored type;
             // without one the text itself is stored.
             return store ? store(text) : QVariant(text);
         }});
}

void RecordForm::bind(const QString& field, QComboBox* box, const Choices& choices)
{
    // Clearing first keeps a second bind of the same box from listing its entries twice.
    box->clear();
    for (const auto& [text, code] : choices)
        box->addItem(text, code);
    connectCommand(box, &QComboBox::activated, this, [this] {
        if (!m_loading)
            Q_EMIT edited();
    });
    // findData gives -1 for an unknown or null code, and index -1 shows no entry; the read closure
    // turns that back into an empty QString.
    add({field, box, [box](const QVariant& v) { box->setCurrentIndex(box->findData(v.toString())); },
         [box]() -> QVariant {
             return box->currentIndex() < 0 ? QString() : box->currentData().toString();
         }});
}

void RecordForm::bind(const QString& field, QCheckBox* box, const QString& checkedValue,
                      const QString& uncheckedValue)
{
    connectCommand(box, &QCheckBox::clicked, this, [this] {
        if (!m_loading)
            Q_EMIT edited();
    });
    // Any stored value other than checkedValue, null included, shows unchecked, so a null field
    // reads back as uncheckedValue.
    add({field, box,
         [box, checkedValue](const QVariant& v) { box->setChecked(v.toString() == checkedValue); },
         [box, checkedValue, uncheckedValue]() -> QVariant {
             return box->isChecked() ? checkedValue : uncheckedValue;
         }});
}

void RecordForm::bind(const QString& field, QCheckBox* box)
{
    connectCommand(box, &QCheckBox::clicked, this, [this] {
        if (!m_loading)
            Q_EMIT edited();
    });
    add({field, box, [box](const QVariant& v) { box->setChecked(v.toBool()); },
         [box]() -> QVariant { return box->isChecked(); }});
}

void RecordForm::bind(const QString& field, QDateEdit* edit)
{
    connectCommand(edit, &QDateEdit::userDateChanged, this, [this] {
        if (!m_loading)
            Q_EMIT edited();
    });
    // A field that can be blank shows its special (blank) text at its minimum date.
    const auto canBeBlank = [edit] { return !edit->specialValueText().isEmpty(); };
    add({field, edit,
         [edit, canBeBlank](const QVariant& v) {
             const QDate date = v.toDate();
             // A null value gives an invalid date; in a blank-capable field it is shown as the
             // minimum date, which displays the blank text.
             edit->setDate(!date.isValid() && canBeBlank() ? edit->minimumDate() : date);
         },
         [edit, canBeBlank]() -> QVariant {
             // Reading reverses the load: the minimum date of a blank-capable field reads as a
             // null QVariant.
             return canBeBlank() && edit->date() == edit->minimumDate() ? QVariant() : QVariant(edit->date());
         }});
}

void RecordForm::bind(const QString& field, QPlainTextEdit* edit)
{
    // textChanged also fires on setPlainText, so the m_loading check is what keeps load() from
    // reporting an edit here.
    connectCommand(edit, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_loading)
            Q_EMIT edited();
    });
    add({field, edit, [edit](const QVariant& v) { edit->setPlainText(v.toString()); },
         [edit]() -> QVariant { return edit->toPlainText(); }});
}

void RecordForm::load(const QVariantMap& row)
{
    // The flag mutes the edited() connections made in bind while the widgets are being set.
    m_loading = true;
    for (const Binding& b : m_bindings)
        b.load(row.value(b.field));
    m_loading = false;
}

QVariantMap RecordForm::values() const
{
    QVariantMap row;
    for (const Binding& b : m_bindings)
        row.insert(b.field, b.read());
    return row;
}

QWidget* RecordForm::widget(const QString& field) const
{
    for (const Binding& b : m_bindings) {
        // Linear search, first match; returns nullptr for a field that was never bound.
        if (b.field == field)
            return b.widget;
    }
    return nullptr;
}

void RecordForm::setEnabled(bool enabled)
{
    for (const Binding& b : m_bindings)
        b.widget->setEnabled(enabled);
}

RecordForm::Show zeroPadded(int width)
{
    return [width](const QVariant& v) {
        // With width 5, the value 42 shows "00042"; null or empty shows ""; text that is not a
        // number converts to 0.
        return v.isNull() || v.toString().isEmpty()
                   ? QString()
                   : QStringLiteral("%1").arg(v.toLongLong(), width, 10, QLatin1Char('0'));
    };
}

QVariant storeInteger(const QString& text)
{
    bool ok = false;
    const qlonglong n = text.toLongLong(&ok);
    // "12" stores 12; "" or "12a" fail the conversion and store a null QVariant.
    return ok ? QVariant(n) : QVariant();
}

} // namespace dv
