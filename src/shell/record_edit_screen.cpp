/*
 * Builds the shared frame of a record edit screen over one table view and routes its buttons to
 * the derived screen's three hooks. The constructor only makes the buttons and the status line. A
 * derived screen then adds fields, each bound in the RecordForm and remembered in order, and calls
 * finish. finish lays out the screen, adopts the screen conventions and wires the buttons. Save,
 * New and Delete work through m_record and then reload the form from it.
 */
#include "shell/record_edit_screen.h"

#include "core/app_context.h"
#include "core/error_handler.h"
#include "database/table_cursor.h"
#include "shell/command_connection.h"
#include "shell/dialog_parts.h"
#include "shell/entry_rules.h"
#include "shell/screen_conventions.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

namespace dv {

namespace {

QPushButton* makeArrowButton(QStyle::StandardPixmap arrow, const QString& hint)
{
    QPushButton* button = makeButton(QString(), hint);
    button->setIcon(button->style()->standardIcon(arrow));
    button->setMinimumWidth(0);
    // The width follows the button's height plus 12 pixels, so an arrow button whose hint is 24
    // pixels high is 36 pixels wide.
    button->setFixedWidth(button->sizeHint().height() + 12);
    return button;
}

} // namespace

RecordEditScreen::RecordEditScreen(AppContext& ctx, TableCursor& view, const QString& noun, QWidget* parent)
    : QDialog(parent), m_ctx(ctx), m_record(view)
{
    removeBorderIcons(this);
    makeButtons(noun);
}

bool RecordEditScreen::isModified() const
{
    // Until finish has created the conventions, nothing counts as modified.
    return m_conventions && m_conventions->isModified();
}

void RecordEditScreen::makeButtons(const QString& noun)
{
    m_save = makeButton(QStringLiteral("&Save"), QStringLiteral("Save current changes"));
    m_cancel = makeButton(QStringLiteral("&Cancel"), QStringLiteral("Cancel current changes"));
    m_new = makeButton(QStringLiteral("&New"), QStringLiteral("Add a new ") + noun);
    m_delete = makeButton(QStringLiteral("&Delete"), QStringLiteral("Delete this ") + noun);
    m_prior = makeArrowButton(QStyle::SP_ArrowBack, QStringLiteral("Previous ") + noun);
    m_next = makeArrowButton(QStyle::SP_ArrowForward, QStringLiteral("Next ") + noun);
    m_help = makeButton(QStringLiteral("&Help"), QStringLiteral("Display help information"));
    m_exit = makeButton(QStringLiteral("E&xit"), QStringLiteral("Close this screen"));
    m_status = makeStatusLine(QString());
}

QLineEdit* RecordEditScreen::addField(const QString& field, int width, const QString& hint, bool upperCase)
{
    QLineEdit* edit = makeTextField(hint, width);
    if (upperCase)
        entry::upperCase(edit, width);
    else
        entry::anyCase(edit, width);
    // m_fields keeps the order in which fields were added. load asks the record for exactly these
    // fields, and focusFirstField uses the first one.
    m_form.bind(field, edit);
    m_fields.append(field);
    return edit;
}

QLabel* RecordEditScreen::labelFor(const QString& caption, QWidget* field)
{
    auto* label = new QLabel(caption);
    label->setBuddy(field);
    return label;
}

QGridLayout* RecordEditScreen::addFieldRows(std::span<const FieldSpec> fields)
{
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(6);
    int row = 0;
    for (const FieldSpec& f : fields) {
        QLineEdit* edit = addField(f.field, f.width, QString::fromLatin1(f.hint), f.upperCase);
        grid->addWidget(labelFor(QString::fromLatin1(f.label), edit), row, 0, Qt::AlignRight);
        grid->addWidget(edit, row++, 1, Qt::AlignLeft);
    }
    // The stretch on the empty row after the last field keeps the fields packed at the top when
    // the screen grows, and column 1 takes any spare width.
    grid->setRowStretch(row, 1);
    grid->setColumnStretch(1, 1);
    return grid;
}

void RecordEditScreen::finish(QLayout* fields, const QList<QPushButton*>& extraButtons, int helpTopic)
{
    // The buttons appear in this order: Save, Cancel, New, Delete, previous, next, then any extra
    // buttons, then Help and Exit.
    QList<QPushButton*> buttons{m_save, m_cancel, m_new, m_delete, m_prior, m_next};
    buttons += extraButtons;
    buttons += {m_help, m_exit};
    layOutDialog(this, fields, buttons, m_status);

    ScreenConventions::Buttons roles{.save = m_save,
                                     .cancel = m_cancel,
                                     .newRecord = m_new,
                                     .remove = m_delete,
                                     .navigation = {m_prior, m_next},
                                     .exit = m_exit};
    // Extra buttons join the navigation role, so the conventions enable and disable them together
    // with the arrows.
    for (QPushButton* extra : extraButtons)
        roles.navigation.append(extra);
    m_conventions = ScreenConventions::adopt(this, *m_ctx.prompter, ScreenConventions::Kind::Edit, roles,
                                             m_status, helpTopic, m_help);
    // The conventions call save and cancelEdit for the clerk's save and cancel. save's result
    // tells them whether the entries were written.
    m_conventions->setActions([this] { return save(); }, [this] { cancelEdit(); });
    m_conventions->watchEdits();

    connectCommand(m_new, &QPushButton::clicked, this, &RecordEditScreen::newRecord);
    connectCommand(m_delete, &QPushButton::clicked, this, &RecordEditScreen::removeRecord);
    connectCommand(m_prior, &QPushButton::clicked, this, [this] { m_record.view().prior(); });
    connectCommand(m_next, &QPushButton::clicked, this, [this] { m_record.view().next(); });
    // Another record made current while nothing is pending shows at once.
    connectCommand(&m_record.view(), &TableCursor::currentChanged, this, [this] {
        // A change of current row while edits are pending leaves the clerk's entries in the form
        // and does not reload it.
        if (!isModified())
            load();
    });
    // The current record shows at once, and the focus goes to the first field.
    load();
    focusFirstField();
}

void RecordEditScreen::load()
{
    // With no record to show, what the clerk types makes a new one.
    if (!m_record.isNew() && !m_record.view().hasCurrent())
        m_record.startNew(newRecordValues());
    m_form.load(m_record.shown(m_fields));
}

bool RecordEditScreen::save()
{
    const QVariantMap entries = m_form.values();
    bool saved = false;
    // A failure of the table is reported; the entries stay on the screen, unsaved.
    m_ctx.errors->run([&] { saved = saveEntries(entries); });
    if (saved)
        load();
    return saved;
}

void RecordEditScreen::cancelEdit()
{
    // Cancelling discards the record's pending changes and refills the form from the record.
    m_record.cancel();
    load();
}

void RecordEditScreen::newRecord()
{
    m_record.startNew(newRecordValues());
    load();
    // The fresh record counts as modified before anything is typed, so leaving it goes through the
    // conventions' save handling.
    m_conventions->setModified(true);
    focusFirstField();
}

void RecordEditScreen::removeRecord()
{
    const QVariantMap entries = m_form.values();
    bool deleted = false;
    // As with save, deleted becomes true only when deleteRecord returns true; a refused or failed
    // delete leaves the form as it was.
    m_ctx.errors->run([&] { deleted = deleteRecord(entries); });
    if (deleted)
        load();
}

void RecordEditScreen::focusFirstField()
{
    // A screen with no fields gets no focus change.
    if (!m_fields.isEmpty())
        m_form.widget(m_fields.first())->setFocus();
}

} // namespace dv
