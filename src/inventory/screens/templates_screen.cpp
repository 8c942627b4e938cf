/*
 * The Inventory Templates screen. On opening, it switches the shared template cursor to the
 * retired-then-description order, keeping its current template, and the destructor restores the
 * previous order. The edit fields are bound through RecordForm to a RecordEdit on that cursor;
 * ScreenConventions drives New, Save, Cancel and Exit and calls saveTemplate and cancelEdit, while
 * loadCurrent refills the fields each time the cursor's current row changes. The retired check box
 * stays outside that flow: it asks first, then either keeps the change in m_pendingRetired until
 * the row is saved or writes it at once. After a save or a retire, reportUnlisted tells where a
 * template went when the view no longer lists it.
 */
#include "inventory/screens/templates_screen.h"

#include "core/app_context.h"
#include "core/app_environment.h"
#include "core/error_handler.h"
#include "core/prompter.h"
#include "database/data_module.h"
#include "shell/command_connection.h"
#include "shell/dialog_parts.h"
#include "shell/entry_rules.h"
#include "shell/screen_conventions.h"
#include "shell/view_grid.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace dv {

namespace {

// The cursor order that sorts templates by retired flag, then description.
const QString kRetiredOrder = QStringLiteral("byIvRetiredIvDescription");

// Grid columns: field and width in characters.
const QList<QPair<QString, int>> kColumns{{field::IvDescription, 30},
                                          {field::IvTagType, 2},
                                          {field::IvTagCode, 5},
                                          {field::IvBeginTemplate, 10},
                                          {field::IvEndTemplate, 10}};

// Changes the order of the template view, keeping its current template current.
void orderTemplates(TableCursor& templates, const QString& order)
{
    // A key of 0 is taken as no current row, and then nothing is located after the order changes.
    const int current = templates.currentKey();
    templates.setOrder(order);
    if (current != 0)
        templates.locate(current);
}

} // namespace

TemplatesScreen::TemplatesScreen(AppContext& ctx, QWidget* parent)
    : QDialog(parent), m_ctx(ctx), m_templates(ctx.dataModule->templates()),
      m_previousOrder(m_templates.order()), m_record(m_templates)
{
    setWindowTitle(QStringLiteral("Inventory Templates"));
    removeBorderIcons(this);
    // The order is changed before the grid and its model are built, so the grid first appears in
    // the retired order.
    orderTemplates(m_templates, kRetiredOrder);
    buildControls();
    buildGrid();
    layOut();
    adoptConventions();
    connectControls();
    loadCurrent();
    m_grid->setFocus();
}

TemplatesScreen::~TemplatesScreen()
{
    // Hiding the screen on destruction moves the focus; by then the fields are gone.
    disconnect(qApp, nullptr, this, nullptr);
    disconnect(&m_templates, nullptr, this, nullptr);
    // The cursor is shared through the data module, so its previous order is restored, again
    // keeping the same template current.
    orderTemplates(m_templates, m_previousOrder);
}

void TemplatesScreen::buildControls()
{
    m_description = makeTextField(QStringLiteral("Enter new or modify description of inventory"), 30);
    entry::upperCase(m_description, 30);
    m_tagType = makeTextField(QStringLiteral("Enter the tag type assigned by ZEB"), 2);
    entry::upperCase(m_tagType, 2);
    m_tagCode = makeTextField(QStringLiteral("Enter the Tag Code Assigned by ZEB"), 5);
    entry::upperCase(m_tagCode, 5);
    m_invType = new QComboBox;
    m_invType->setStatusTip(QStringLiteral("Select inventory tracking method"));
    m_invType->setToolTip(m_invType->statusTip());
    m_beginTemplate = makeTextField(QStringLiteral("Enter beginning edit mask provided by ZEB"), 10);
    // Begin Template accepts only the digit 9 and letters; End Template below accepts any
    // characters in either case.
    entry::typedOnly(m_beginTemplate, 10, [](QChar c) { return c == QLatin1Char('9') || c.isLetter(); });
    m_endTemplate = makeTextField(QStringLiteral("Enter ending edit mask provided by ZEB"), 10);
    entry::anyCase(m_endTemplate, 10);
    m_retired = new QCheckBox;

    m_form.bind(field::IvDescription, m_description);
    m_form.bind(field::IvTagType, m_tagType);
    m_form.bind(field::IvTagCode, m_tagCode);
    // The combo box shows the three descriptions and stores their one-letter codes, e.g.
    // "Quantities Only" is stored as Q.
    m_form.bind(field::IvType, m_invType,
                {{QStringLiteral("Serialized with Detail"), QStringLiteral("D")},
                 {QStringLiteral("Serialized no Detail"), QStringLiteral("N")},
                 {QStringLiteral("Quantities Only"), QStringLiteral("Q")}});
    m_form.bind(field::IvBeginTemplate, m_beginTemplate);
    m_form.bind(field::IvEndTemplate, m_endTemplate);

    m_new = makeButton(QStringLiteral("&New"), QStringLiteral("Add a new template"));
    m_save = makeButton(QStringLiteral("&Save"), QStringLiteral("Save current changes"));
    m_cancel = makeButton(QStringLiteral("&Cancel"), QStringLiteral("Cancel current changes"));
    m_delete = makeButton(QStringLiteral("D&elete"), QStringLiteral("Delete this template"));
    m_export = makeButton(QStringLiteral("Ex&port"), QStringLiteral("Save current changes"));
    // Export stays hidden until the status line is double-clicked, which eventFilter watches for.
    m_export->hide();
    m_help = makeButton(QStringLiteral("&Help"), QStringLiteral("Display help information"));
    m_exit = makeButton(QStringLiteral("E&xit"), QStringLiteral("Close this screen"));
    m_status = makeStatusLine(QString());
    // The filter on the status line is what reveals the Export button.
    m_status->installEventFilter(this);
}

void TemplatesScreen::buildGrid()
{
    QStringList fields;
    for (const auto& column : kColumns)
        fields.append(column.first);
    // Field names and widths come from kColumns in the same order, so the n-th width belongs to
    // the n-th column.
    m_model = new ViewModel(m_templates, fields, this);
    QList<int> widths;
    for (const auto& column : kColumns)
        widths.append(column.second);
    m_grid = new ViewGrid(*m_model, widths);
    // The grid is kept at least twelve rows tall.
    m_grid->setMinimumHeight(m_grid->verticalHeader()->defaultSectionSize() * 12);
    m_grid->setStatusTip(QStringLiteral("Select the template to change"));
}

void TemplatesScreen::layOut()
{
    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {m_new, m_save, m_cancel, m_delete, m_export})
        buttons->addWidget(button);
    buttons->addStretch();
    buttons->addWidget(m_help);
    buttons->addWidget(m_exit);

    auto* panel = new QGridLayout;
    panel->setHorizontalSpacing(10);
    panel->setVerticalSpacing(8);
    const auto addField = [&](int row, int column, const QString& caption, QWidget* field) {
        panel->addWidget(makeFieldLabel(caption, field), row, column, Qt::AlignRight);
        panel->addWidget(field, row, column + 1, Qt::AlignLeft);
    };
    addField(0, 0, QStringLiteral("&Description"), m_description);
    addField(1, 0, QStringLiteral("&Tag Type"), m_tagType);
    addField(2, 0, QStringLiteral("Tag &Code"), m_tagCode);
    addField(3, 0, QStringLiteral("&Inv. Type"), m_invType);
    addField(0, 2, QStringLiteral("&Begin Template"), m_beginTemplate);
    addField(1, 2, QStringLiteral("&End Template"), m_endTemplate);
    addField(2, 2, QStringLiteral("Retire Inv.?"), m_retired);
    panel->setColumnMinimumWidth(1, m_description->width());
    panel->setColumnStretch(4, 1);

    auto* body = new QVBoxLayout;
    body->setContentsMargins(12, 10, 12, 8);
    body->setSpacing(10);
    body->addLayout(buttons);
    body->addLayout(panel);
    body->addWidget(m_grid, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(body);
    layout->addWidget(m_status);
}

void TemplatesScreen::adoptConventions()
{
    m_conventions = ScreenConventions::adopt(
        this, *m_ctx.prompter, ScreenConventions::Kind::Edit,
        {.save = m_save, .cancel = m_cancel, .newRecord = m_new, .remove = m_delete, .exit = m_exit},
        m_status, helpTopic, m_help);
    // Save calls saveTemplate, and its result tells the conventions whether the save went through;
    // Cancel calls cancelEdit.
    m_conventions->setActions([this] { return saveTemplate(); }, [this] { cancelEdit(); });
    m_conventions->watchEdits();
    // The retire box follows its own rule: it asks first, and writes at once unless
    // the row is being edited.
    disconnect(m_retired, nullptr, m_conventions, nullptr);
    entry::refuseEverywhere(this, QStringLiteral("#&"));
}

void TemplatesScreen::connectControls()
{
    // Any move of the cursor, whether from the grid, a save or a locate, reloads the fields.
    connectCommand(&m_templates, &TableCursor::currentChanged, this, &TemplatesScreen::loadCurrent);
    // The grid is disabled while the row is modified, so the clerk cannot move to another template
    // in the middle of an edit.
    connectCommand(m_conventions, &ScreenConventions::modifiedChanged, m_grid,
                   [this](bool modified) { m_grid->setEnabled(!modified); });
    connectCommand(m_new, &QPushButton::clicked, this, &TemplatesScreen::newTemplate);
    connectCommand(m_delete, &QPushButton::clicked, this, &TemplatesScreen::deleteTemplate);
    connectCommand(m_export, &QPushButton::clicked, this, &TemplatesScreen::exportTemplates);
    connectCommand(m_retired, &QCheckBox::clicked, this, &TemplatesScreen::retireClicked);
    connectCommand(qApp, &QApplication::focusChanged, this, &TemplatesScreen::focusMoved);
}

void TemplatesScreen::loadCurrent()
{
    // The retired flag is read along with the bound fields because the check box is not bound to
    // the form.
    const QVariantMap row = m_record.shown(m_form.fields() << field::IvRetired);
    m_form.load(row);
    m_retired->setChecked(row.value(field::IvRetired).toString() == retiredFlag(true));
    // A retire change kept for the previous row is dropped whenever the fields are reloaded.
    m_pendingRetired.reset();
}

void TemplatesScreen::newTemplate()
{
    // The call queued after a save can arrive once the screen is hidden or already editing; then
    // it does nothing.
    if (!isVisible() || m_conventions->isModified())
        return;
    // A new template starts with inventory type D, which the combo box shows as "Serialized with
    // Detail".
    m_record.startNew({{field::IvType, QStringLiteral("D")}});
    loadCurrent();
    m_conventions->setModified(true);
    m_description->setFocus();
}

bool TemplatesScreen::saveTemplate()
{
    QVariantMap values = m_form.values();
    // A retire change kept during the edit is written with the rest of the row.
    if (m_pendingRetired)
        values.insert(field::IvRetired, retiredFlag(*m_pendingRetired));
    const bool retired = m_pendingRetired.value_or(m_retired->isChecked()); // the save reloads the box
    TemplateSaveOutcome outcome;
    // When the save throws, the handler reports it and false keeps the row in editing.
    if (!m_ctx.errors->run(
            [&] { outcome = dv::saveTemplate(*m_ctx.dataModule, *m_ctx.prompter, m_record, values); }))
        return false;
    // A refused save puts the focus on the field the outcome names, or on Description when it
    // names none, and selects its text when asked.
    if (!outcome.saved()) {
        QWidget* field = m_form.widget(templateFieldName(outcome.focus.value_or(TemplateField::Description)));
        field->setFocus();
        if (auto* edit = qobject_cast<QLineEdit*>(field); edit && outcome.selectField)
            edit->selectAll();
        return false;
    }
    reportUnlisted(outcome.key, values.value(field::IvDescription).toString(),
                   values.value(field::IvTagType).toString(), retired);
    m_pendingRetired.reset();
    // The next New is queued so it runs after the conventions have finished with this save.
    if (outcome.addAnother) // once the screen has taken the save
        QMetaObject::invokeMethod(
            this, [this] { reportFailures([this] { newTemplate(); }); }, Qt::QueuedConnection);
    return true;
}

void TemplatesScreen::cancelEdit()
{
    m_record.cancel();
    loadCurrent();
}

void TemplatesScreen::deleteTemplate()
{
    // With no current template there is nothing to delete.
    if (!m_templates.hasCurrent())
        return;
    const int key = m_templates.currentKey();
    const QString description = m_templates.value(field::IvDescription).toString();
    m_ctx.errors->run([&] { dv::deleteTemplate(*m_ctx.dataModule, *m_ctx.prompter, key, description); });
}

void TemplatesScreen::retireClicked(bool checked)
{
    const bool editing = m_conventions->isModified();
    // With no template shown and no row in editing, the click is undone.
    if (!editing && !m_templates.hasCurrent()) {
        m_retired->setChecked(!checked);
        return;
    }
    // Example: ticking the box on a listed template that is not being edited, then confirming,
    // retires it at once; doing so while editing keeps true in m_pendingRetired until Save;
    // declining unticks it.
    if (!confirmRetire(*m_ctx.prompter, checked))
        m_retired->setChecked(!checked);
    else if (editing)
        m_pendingRetired = checked; // saved with the row
    else
        retireNow(checked);
    m_grid->setFocus();
}

// Writes the retired flag of the current template. A failed write only takes the
// change back: the box shows the stored flag.
void TemplatesScreen::retireNow(bool retired)
{
    // The values are taken before the write, because a retired template may then leave the view
    // and change the cursor's current row.
    const int key = m_templates.currentKey();
    const QString description = m_templates.value(field::IvDescription).toString();
    const QString tagType = m_templates.value(field::IvTagType).toString();
    try {
        setTemplateRetired(*m_ctx.dataModule, key, retired);
    } catch (const std::exception&) {
        m_retired->setChecked(!retired);
        return;
    }
    reportUnlisted(key, description, tagType, retired);
}

// A template the list no longer shows after a save or a retire did not disappear:
// the status line says where it went (and is cleared while the template is listed).
void TemplatesScreen::reportUnlisted(int key, const QString& description, const QString& tagType,
                                     bool retired)
{
    // locate() both tests whether the view still lists the template and makes it current when it
    // does.
    m_conventions->setStatusText(
        m_templates.locate(key) ? QString() : unlistedTemplateNote(description, tagType, retired));
}

void TemplatesScreen::exportTemplates()
{
    QString path;
    // The status line reports the exported file's path only when the export did not fail.
    if (m_ctx.errors->run(
            [&] { path = exportTemplateFile(*m_ctx.dataModule, m_ctx.environment->tablesExportFolder()); }))
        m_conventions->setStatusText(QStringLiteral("Templates exported to ") +
                                     QDir::toNativeSeparators(path));
}

void TemplatesScreen::focusMoved(QWidget* from, QWidget* to)
{
    // Leaving End Template of a new row for another field offers to save it; the
    // buttons that save, cancel or close decide about the row themselves, and a
    // message box taking the focus is not the clerk leaving the field.
    if (from != m_endTemplate || !m_record.addsRow() || !to || !isAncestorOf(to) || to == m_save ||
        to == m_cancel || to == m_exit)
        return;
    // Saving through the conventions runs saveTemplate and clears the modified state, as the Save
    // button does.
    if (m_ctx.prompter->confirmYes(QStringLiteral("Save Changes ?")))
        m_conventions->save();
}

bool TemplatesScreen::eventFilter(QObject* watched, QEvent* event)
{
    // The event is still passed on, so the double-click does nothing else differently.
    if (watched == m_status && event->type() == QEvent::MouseButtonDblClick)
        m_export->show();
    return QDialog::eventFilter(watched, event);
}

void openTemplateScreen(AppContext& ctx, QWidget* parent)
{
    // The screen lives on the stack, so its destructor restores the cursor order as soon as exec()
    // returns.
    TemplatesScreen screen(ctx, parent);
    screen.exec();
}

} // namespace dv
