/*
 * Receives series of numbered stock under a chosen template, either into the vault or as title
 * forms, one series after another. The constructor loads the templates (the title-form ones for
 * titles), then builds, lays out and wires the controls, and selects the data module's current
 * template. For titles it also hides retired templates; the destructor shows them again and
 * re-hides them if the filter was hidden at opening. Edits call refresh, which asks
 * refreshReceiving what to enable and what labels to show. Focus moves check the serials, and save
 * hands the entry to receiveSeries.
 */
#include "inventory/screens/receive_series_dialog.h"

#include "core/app_context.h"
#include "core/command_registry.h"
#include "core/error_handler.h"
#include "core/prompter.h"
#include "database/data_module.h"
#include "inventory/receiving.h"
#include "shell/command_connection.h"
#include "shell/dialog_parts.h"
#include "shell/entry_rules.h"
#include "shell/screen_conventions.h"
#include "shell/wait_cursor.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace dv {

namespace {

constexpr int kQuantityDigits = 6;
constexpr int kSeriesRows = 12;
constexpr int kDescriptionWidth = 30;

QLineEdit* makeSerialField(const QString& hint)
{
    auto* edit = new QLineEdit;
    entry::upperCase(edit, kSerialWidth);
    edit->setStatusTip(hint);
    edit->setToolTip(hint);
    // Width fits the serial's maximum length plus two characters, measured in the wide letter W so
    // that any serial fits.
    edit->setFixedWidth(edit->fontMetrics().horizontalAdvance(QString(kSerialWidth + 2, QLatin1Char('W'))));
    return edit;
}

QLabel* makeTemplateLabel()
{
    auto* label = new QLabel;
    // Minimum width comes from a sample string, because the dialog is fixed at its first size hint
    // while the label texts change with each template.
    label->setMinimumWidth(label->fontMetrics().horizontalAdvance(QStringLiteral("xxxxxx /WWWWWWWWWW")));
    return label;
}

} // namespace

ReceiveSeriesDialog::ReceiveSeriesDialog(AppContext& ctx, ReceivingStock stock, QWidget* parent)
    : QDialog(parent), m_ctx(ctx), m_stock(stock), m_templateFilter(ctx.dataModule->templates().filterText())
{
    const bool titles = stock == ReceivingStock::Titles;
    if (titles) {
        // Hiding retired templates reads the templates again: back to the current one.
        TableCursor& templates = ctx.dataModule->templates();
        const int current = templates.currentKey();
        ctx.dataModule->hideRetiredTemplates();
        // A key of 0 means no template was current, so nothing is located.
        if (current != 0)
            templates.locate(current);
    }
    // Title forms go under the title-form templates, which the template view never shows.
    m_templates = titles ? titleTemplates(ctx.dataModule->connection())
                         : receivingTemplates(ctx.dataModule->templates());
    setWindowTitle(titles ? QStringLiteral("New Title Inventory") : QStringLiteral("New Vault Inventory"));
    removeBorderIcons(this);
    // buildControls must run first: layOut and connectControls use the widgets it creates.
    buildControls();
    layOut();

    ScreenConventions::adopt(this, *ctx.prompter, ScreenConventions::Kind::Dialog, {.exit = m_exit}, m_status,
                             helpTopicFor(stock), m_help);

    // Connected before the selection below, so setCurrentIndex runs chooseTemplate, which locates
    // the template and refreshes.
    connectControls();
    // The series opens on the template that is current in the data module.
    const int current = ctx.dataModule->templates().currentKey();
    // When the current template is not in the list, the box stays at index -1 and currentTemplate
    // returns null.
    for (qsizetype i = 0; i < m_templates.size(); ++i)
        if (m_templates[i].id == current)
            m_series->setCurrentIndex(int(i));
    // Needed when no template matched, because then no index change fires.
    refresh(true);
    m_series->setFocus();
    setFixedSize(sizeHint());
}

// Hiding the dialog on destruction moves the focus; by then the fields are gone.
// The template filter goes back to what it was (another screen may hide retired
// templates too).
ReceiveSeriesDialog::~ReceiveSeriesDialog()
{
    disconnect(qApp, nullptr, this, nullptr);
    if (m_stock != ReceivingStock::Titles)
        return;
    DataModule& dm = *m_ctx.dataModule;
    dm.showRetiredTemplates();
    // Example: if retired templates were already hidden at opening, showing them changes the
    // filter text away from the saved one, so they are hidden again. If they were shown, the texts
    // match and they stay shown.
    if (dm.templates().filterText() != m_templateFilter)
        dm.hideRetiredTemplates();
}

int ReceiveSeriesDialog::exec()
{
    bool ready = false;
    // ready is set only when agencyProfileReady returns; otherwise exec returns Rejected without
    // showing the dialog.
    m_ctx.errors->run([&] {
        ready = agencyProfileReady(*m_ctx.dataModule, *m_ctx.prompter, [this] {
            if (m_ctx.commands)
                m_ctx.commands->run(Command::AgencyInformation, *m_ctx.prompter);
        });
    });
    return ready ? QDialog::exec() : int(QDialog::Rejected);
}

void ReceiveSeriesDialog::buildControls()
{
    m_series = new QComboBox;
    for (const ReceivingTemplate& tpl : std::as_const(m_templates))
        m_series->addItem(tpl.serial.description);
    // Clears the automatic selection of item 0, so the constructor's setCurrentIndex emits a
    // change even for the first template.
    m_series->setCurrentIndex(-1);
    m_series->setMaxVisibleItems(kSeriesRows);
    m_series->setMinimumContentsLength(kDescriptionWidth);
    m_series->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_series->setStatusTip(QStringLiteral("Select inventory received"));
    m_series->setToolTip(m_series->statusTip());

    m_serialBeg = makeSerialField(QStringLiteral("Enter beginning serial number"));
    m_serialEnd = makeSerialField(QStringLiteral("Enter the ending serial number"));
    m_quantity = new QLineEdit;
    entry::wholeNumber(m_quantity, kQuantityDigits);
    m_quantity->setAlignment(Qt::AlignRight);
    // makeSerialField already fixed the serial field's width, so that width is known here before
    // layout.
    m_quantity->setFixedWidth(m_serialBeg->width());
    m_quantity->setStatusTip(QStringLiteral("Enter quantity received"));
    m_quantity->setToolTip(m_quantity->statusTip());
    m_beginTemplate = makeTemplateLabel();
    m_endTemplate = makeTemplateLabel();
    m_unit = new QLabel;

    m_save = makeButton(QStringLiteral("&Save"), QStringLiteral("Save current changes"));
    m_save->setEnabled(false);
    m_help = makeButton(QStringLiteral("&Help"), QStringLiteral("Display help information"));
    m_exit = makeButton(QStringLiteral("E&xit"), QStringLiteral("Close this screen"));
    m_status = makeStatusLine(QString());
}

void ReceiveSeriesDialog::layOut()
{
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(8);
    const auto addRow = [&](int row, const QString& caption, QWidget* field, QWidget* beside) {
        auto* label = new QLabel(caption);
        label->setBuddy(field);
        grid->addWidget(label, row, 0, Qt::AlignRight);
        // Rows with nothing beside the field span columns 1 and 2.
        grid->addWidget(field, row, 1, 1, beside ? 1 : 2, Qt::AlignLeft);
        if (beside)
            grid->addWidget(beside, row, 2);
    };
    addRow(0, QStringLiteral("Series"), m_series, nullptr);
    addRow(1, QStringLiteral("Beginning Serial"), m_serialBeg, m_beginTemplate);
    addRow(2, QStringLiteral("Ending Serial"), m_serialEnd, m_endTemplate);
    addRow(3, QStringLiteral("Quantity"), m_quantity, m_unit);
    grid->setColumnStretch(2, 1);
    layOutDialog(this, grid, {m_save, m_help, m_exit}, m_status);
}

void ReceiveSeriesDialog::connectControls()
{
    connectCommand(m_series, &QComboBox::currentIndexChanged, this, &ReceiveSeriesDialog::chooseTemplate);
    for (QLineEdit* edit : {m_serialBeg, m_serialEnd, m_quantity})
        connectCommand(edit, &QLineEdit::textChanged, this, [this] { refresh(false); });
    // Application-wide focus changes are watched so that leaving a field can be checked; the
    // destructor disconnects this.
    connectCommand(qApp, &QApplication::focusChanged, this, &ReceiveSeriesDialog::focusMoved);
    connectCommand(m_save, &QPushButton::clicked, this, &ReceiveSeriesDialog::save);
}

void ReceiveSeriesDialog::chooseTemplate(int index)
{
    // Index -1 skips the locate but still refreshes, disabling as for no series.
    if (index >= 0 && index < m_templates.size())
        m_ctx.dataModule->templates().locate(m_templates[index].id);
    refresh(true);
}

const ReceivingTemplate* ReceiveSeriesDialog::currentTemplate() const
{
    const int index = m_series->currentIndex();
    return index >= 0 && index < m_templates.size() ? &m_templates[index] : nullptr;
}

ReceivingEntry ReceiveSeriesDialog::entry() const
{
    return {m_serialBeg->text(), m_serialEnd->text(), m_quantity->text()};
}

void ReceiveSeriesDialog::refresh(bool seriesChanged)
{
    const ReceivingState state = refreshReceiving(currentTemplate(), entry(), m_stock);
    m_save->setEnabled(state.saveEnabled);
    for (QWidget* field : {static_cast<QWidget*>(m_serialBeg), static_cast<QWidget*>(m_serialEnd),
                           static_cast<QWidget*>(m_quantity)})
        field->setEnabled(state.fieldsEnabled);
    // The template labels and the unit are rewritten only on a series change or a reset, not on
    // each keystroke.
    if (!seriesChanged)
        return;
    m_beginTemplate->setText(state.beginLabel);
    m_endTemplate->setText(state.endLabel);
    m_unit->setText(state.unitLabel);
}

void ReceiveSeriesDialog::focusMoved(QWidget* from, QWidget* to)
{
    // Saving on leaving Quantity ends the handling, since the fields were reset and the focus went
    // to Series.
    if (leavingQuantitySaves(from, to))
        return;
    // Only moves between this dialog's own controls count: a message box taking
    // the focus is not the clerk leaving a field, nor is closing the dialog or
    // going back to Series to choose another one (Save checks the serials again).
    if (!to || !isAncestorOf(to) || to == m_exit || to == m_series)
        return;
    const ReceivingTemplate* tpl = currentTemplate();
    if (!tpl)
        return;
    // For quantity-only templates, moving from Series into a serial field jumps on to Quantity.
    if (from == m_series && tpl->quantitiesOnly() && (to == m_serialBeg || to == m_serialEnd)) {
        m_quantity->setFocus();
        return;
    }
    // A refused serial pulls the focus back to its field until it is accepted or the clerk goes to
    // Series or Exit.
    for (const auto& [edit, field] : {std::pair{m_serialBeg, ReceivingField::SerialBeg},
                                      std::pair{m_serialEnd, ReceivingField::SerialEnd}})
        if (from == edit && !acceptEnteredSerial(*m_ctx.prompter, *tpl, field, edit->text()))
            edit->setFocus();
}

// Title forms: leaving Quantity with Save enabled asks whether to save; not when
// the clerk clicks Save itself, which saves anyway. True when it saved.
bool ReceiveSeriesDialog::leavingQuantitySaves(QWidget* from, QWidget* to)
{
    // mouseButtons tells a click on Save apart from tabbing onto it; a click already saves through
    // clicked, so asking as well would save twice.
    const bool clickingSave = to == m_save && QApplication::mouseButtons() != Qt::NoButton;
    if (m_stock != ReceivingStock::Titles || from != m_quantity || !to || !isAncestorOf(to) || clickingSave ||
        !m_save->isEnabled())
        return false;
    if (!m_ctx.prompter->confirmYes(QStringLiteral("Save Changes ?")))
        return false;
    save();
    return true;
}

QWidget* ReceiveSeriesDialog::fieldWidget(ReceivingField field) const
{
    switch (field) {
    case ReceivingField::SerialBeg:
        return m_serialBeg;
    case ReceivingField::SerialEnd:
        return m_serialEnd;
    case ReceivingField::Quantity:
        return m_quantity;
    case ReceivingField::Series:
        break;
    }
    // Series breaks out to here, and so does any value outside the listed enumerators.
    return m_series;
}

void ReceiveSeriesDialog::save()
{
    const ReceivingTemplate* tpl = currentTemplate();
    if (!tpl || !m_save->isEnabled())
        return;
    ReceiptOutcome outcome;
    {
        // The inner scope ends the wait cursor before the focus moves.
        WaitCursor wait;
        m_ctx.errors->run(
            [&] { outcome = receiveSeries(*m_ctx.dataModule, *m_ctx.prompter, *tpl, entry(), m_stock); });
    }
    if (!outcome.saved()) {
        // A receipt that was not saved names the field to correct, and that field's widget takes
        // the focus.
        fieldWidget(outcome.focus)->setFocus();
        return;
    }
    m_lastSeries = outcome.masterId;
    resetAfterSave();
}

void ReceiveSeriesDialog::resetAfterSave()
{
    // resetEntry decides, per stock, what text the fields start over with.
    const ReceivingEntry reset = resetEntry(m_stock);
    m_serialBeg->setText(reset.serialBeg);
    m_serialEnd->setText(reset.serialEnd);
    m_quantity->setText(reset.quantity);
    // Rebuilds the labels and enabling for the reset entry.
    refresh(true);
    m_series->setFocus();
}

} // namespace dv
