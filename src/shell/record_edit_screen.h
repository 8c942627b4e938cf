#pragma once

#include "database/record_edit.h"
#include "shell/record_form.h"

#include <QDialog>
#include <QStringList>
#include <span>

class QGridLayout;
class QLabel;
class QLayout;
class QLineEdit;
class QPushButton;

namespace dv {

struct AppContext;
class ScreenConventions;

// The frame the dealer and contact edit screens share: entry fields bound to the
// current row of one view, the Save, Cancel, New, Delete, previous/next, Help and
// Exit buttons, the status line, and the screen conventions (modified flag,
// Enter, Escape, Alt+X, hints, "Save changes ?"). A screen adds its fields with
// addField(), lays them out, calls finish(), and supplies what differs: how a
// record is saved, what a new one starts with, and how one is deleted.
class RecordEditScreen : public QDialog
{
    Q_OBJECT

public:
    // An entry field as a screen lists it.
    struct FieldSpec
    {
        const char* label;
        QString field;
        int width;
        const char* hint;
        bool upperCase = true;
    };

    bool isModified() const;

protected:
    // `noun` names a record in the buttons' hints ("dealer", "contact").
    RecordEditScreen(AppContext& ctx, TableCursor& view, const QString& noun, QWidget* parent);

    // An entry field bound to `field` that takes at most `width` characters, turned
    // to upper case as typed unless `upperCase` is false, with its long hint.
    QLineEdit* addField(const QString& field, int width, const QString& hint, bool upperCase = true);
    // A label for a field; Alt+letter of an "&" in the caption moves to the field.
    static QLabel* labelFor(const QString& caption, QWidget* field);

    // The fields one under the other, each with its label to its right-aligned left.
    QGridLayout* addFieldRows(std::span<const FieldSpec> fields);
    // Builds the screen around the laid-out fields: the buttons (with `extraButtons`,
    // enabled like the navigation buttons, after the navigation), the status line and
    // the conventions; then shows the current record.
    void finish(QLayout* fields, const QList<QPushButton*>& extraButtons, int helpTopic);

    // Writes the entries (through m_record); false when the record was refused, the
    // refusal shown and the focus put where the clerk should correct it.
    virtual bool saveEntries(const QVariantMap& entries) = 0;
    // The values a new record starts with.
    virtual QVariantMap newRecordValues() = 0;
    // Deletes the current record after the clerk's confirmation; false when not deleted.
    virtual bool deleteRecord(const QVariantMap& entries) = 0;

    QWidget* fieldWidget(const QString& field) const { return m_form.widget(field); }

    AppContext& m_ctx;
    RecordEdit m_record;

private:
    void makeButtons(const QString& noun);
    void load();
    bool save();
    void cancelEdit();
    void newRecord();
    void removeRecord();
    void focusFirstField();

    RecordForm m_form;
    QStringList m_fields;
    ScreenConventions* m_conventions = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_new = nullptr;
    QPushButton* m_delete = nullptr;
    QPushButton* m_prior = nullptr;
    QPushButton* m_next = nullptr;
    QPushButton* m_help = nullptr;
    QPushButton* m_exit = nullptr;
    QLabel* m_status = nullptr;
};

} // namespace dv
