#pragma once

#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QWidget;

namespace dv {

// Binds the edit fields of a screen to the fields of one record, so that every
// edit screen loads, reads and watches its fields the same way:
//
//     m_form.bind("Name", ui.name);
//     m_form.bind("IvType", ui.invType, {{"Serialized with Detail", "D"}, ...});
//     m_form.load(row);                 // fills the fields; not a change by the clerk
//     connect(&m_form, &RecordForm::edited, ...);   // the clerk changed something
//     model.save(m_form.values());
//
// Values pass as QVariantMap keyed by field name; an empty text reads back as an
// empty QString (the data layer stores it as NULL).
class RecordForm : public QObject
{
    Q_OBJECT

public:
    using Show = std::function<QString(const QVariant&)>;
    using Store = std::function<QVariant(const QString&)>;
    using Choices = QList<QPair<QString, QString>>; // shown text, stored code

    explicit RecordForm(QObject* parent = nullptr) : QObject(parent) {}

    // A text field; `show` and `store` convert when the stored value is not plain text.
    // A field that goes into host records (textKindOfField) takes printable ASCII only.
    void bind(const QString& field, QLineEdit* edit, Show show = {}, Store store = {});
    // A drop-down list whose entries stand for stored codes.
    void bind(const QString& field, QComboBox* box, const Choices& choices);
    // A check box standing for one of two stored texts.
    void bind(const QString& field, QCheckBox* box, const QString& checkedValue,
              const QString& uncheckedValue);
    // A check box standing for a yes/no field (stored as a boolean).
    void bind(const QString& field, QCheckBox* box);
    // A date; in a date field that can be blank (makeDateField) the blank reads as
    // empty (null), and an empty date shows blank.
    void bind(const QString& field, QDateEdit* edit);
    // A memo: free text of several lines.
    void bind(const QString& field, QPlainTextEdit* edit);

    void load(const QVariantMap& row);
    QVariantMap values() const;
    QVariant value(const QString& field) const { return values().value(field); }
    QWidget* widget(const QString& field) const;
    // The bound fields, in the order they were bound.
    QStringList fields() const;
    void clear() { load({}); }
    void setEnabled(bool enabled);

Q_SIGNALS:
    // The clerk changed a field (loading does not count).
    void edited();

private:
    struct Binding
    {
        QString field;
        QWidget* widget;
        std::function<void(const QVariant&)> load;
        std::function<QVariant()> read;
    };

    void add(Binding binding);

    QList<Binding> m_bindings;
    bool m_loading = false;
};

// Shows a whole number padded with leading zeros to `width` digits; empty for null.
RecordForm::Show zeroPadded(int width);
// Stores a typed whole number as an integer; empty text as null.
QVariant storeInteger(const QString& text);

} // namespace dv
