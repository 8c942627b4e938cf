/*
 * Builds the vault reporting dialog: a radio group of the five report kinds, an All/Selected
 * series choice and a multi-select grid over the data module's templates model. Print and View
 * both build the report through chosenReport, which joins chosenKind and chosenDescriptions, and
 * run it through the context's error handler. The constructor hides retired templates on the
 * shared data module and the destructor shows them again, so the grid's rows depend on the dialog
 * being alive.
 */
#include "inventory/screens/vault_reporting_dialog.h"

#include "core/app_context.h"
#include "core/error_handler.h"
#include "database/data_module.h"
#include "report/screens/report_preview.h"
#include "shell/command_connection.h"
#include "shell/dialog_parts.h"
#include "shell/screen_conventions.h"
#include "shell/view_grid.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace dv {

namespace {
// The reports as the " Report " group lists them.
const std::pair<VaultReportKind, const char*> reportChoices[] = {{VaultReportKind::Levels, "Levels"},
                                                                 {VaultReportKind::Shipping, "Shipping"},
                                                                 {VaultReportKind::Detail, "Detail"},
                                                                 {VaultReportKind::Summary, "Summary"},
                                                                 {VaultReportKind::InVault, "In Vault"}};
} // namespace

VaultReportingDialog::VaultReportingDialog(AppContext& ctx, QWidget* parent) : QDialog(parent), m_ctx(ctx)
{
    setWindowTitle(QStringLiteral("ZEB Vault Reporting"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // Hidden before the grid is built on the templates model, so retired rows never appear in it;
    // the destructor undoes this.
    ctx.dataModule->hideRetiredTemplates();

    m_print = makeButton(QStringLiteral("&Print"), QStringLiteral("Print selected report"));
    m_view = makeButton(QStringLiteral("&View"), QStringLiteral("View selected report"));
    m_help = makeButton(QStringLiteral("&Help"), QStringLiteral("Display help for Agency Information"));
    m_exit = makeButton(QStringLiteral("E&xit"), QStringLiteral("Close this screen"));
    m_status = makeStatusLine(QString());
    // One column of width 30; ExtendedSelection lets the clerk pick several series at once for the
    // Selected choice.
    m_series = new ViewGrid(ctx.dataModule->templatesModel(), {30});
    m_series->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Nothing is selected until the clerk selects: the grid's current row is not a choice.
    m_series->clearSelection();

    auto* choices = new QVBoxLayout;
    choices->addWidget(makeReportBox());
    choices->addWidget(makeSeriesBox());
    choices->addStretch();
    auto* fields = new QHBoxLayout;
    fields->addLayout(choices);
    fields->addWidget(m_series, 1);
    layOutDialog(this, fields, {m_print, m_view, m_help, m_exit}, m_status);

    // Ties the exit button, status line and help topic 1233 to this dialog and its Help button.
    ScreenConventions::adopt(this, *ctx.prompter, ScreenConventions::Kind::Dialog, {.exit = m_exit}, m_status,
                             helpTopic, m_help);
    connectCommand(m_print, &QPushButton::clicked, this, &VaultReportingDialog::print);
    connectCommand(m_view, &QPushButton::clicked, this, &VaultReportingDialog::view);
}

VaultReportingDialog::~VaultReportingDialog()
{
    m_ctx.dataModule->showRetiredTemplates();
}

QWidget* VaultReportingDialog::makeReportBox()
{
    auto* box = new QGroupBox(QStringLiteral(" Report "));
    auto* layout = new QVBoxLayout(box);
    m_reports = new QButtonGroup(this);
    for (const auto& [kind, caption] : reportChoices) {
        auto* button = new QRadioButton(QString::fromLatin1(caption));
        // The button id is the enum's integer value, which is what lets chosenKind cast checkedId
        // back and reportButton find a button by kind.
        m_reports->addButton(button, int(kind));
        layout->addWidget(button);
    }
    // With one button checked from the start, the exclusive group always has a checked id, so
    // chosenKind always yields one of the listed kinds.
    m_reports->button(int(VaultReportKind::Levels))->setChecked(true);
    return box;
}

QWidget* VaultReportingDialog::makeSeriesBox()
{
    auto* box = new QGroupBox(QStringLiteral(" Series "));
    auto* layout = new QVBoxLayout(box);
    m_all = new QRadioButton(QStringLiteral("&All"));
    m_selected = new QRadioButton(QStringLiteral("&Selected"));
    // All is the default, so chosenDescriptions returns an empty list until the clerk picks
    // Selected.
    m_all->setChecked(true);
    layout->addWidget(m_all);
    layout->addWidget(m_selected);
    return box;
}

QRadioButton* VaultReportingDialog::reportButton(VaultReportKind kind) const
{
    // Gives null for a kind with no button in reportChoices, since the group then has no button
    // for that id.
    return qobject_cast<QRadioButton*>(m_reports->button(int(kind)));
}

VaultReportKind VaultReportingDialog::chosenKind() const
{
    return VaultReportKind(m_reports->checkedId());
}

QStringList VaultReportingDialog::chosenDescriptions() const
{
    QStringList descriptions;
    // With All checked any rows still selected in the grid are ignored.
    if (!m_selected->isChecked())
        return descriptions;
    const ViewModel& model = m_series->viewModel();
    // One entry per selected row, in selection order; Selected with no rows selected also ends
    // with an empty list, which means every series.
    for (const QModelIndex& index : m_series->selectionModel()->selectedRows())
        descriptions.append(model.rowAt(index.row()).value(field::IvDescription).toString());
    return descriptions;
}

report::Report VaultReportingDialog::chosenReport() const
{
    // The choices are read again on each call, so Print and View use whatever is chosen at the
    // moment of the click.
    return vaultReport(chosenKind(), m_ctx.dataModule->connection(), chosenDescriptions());
}

void VaultReportingDialog::print()
{
    // The report is built inside the lambda, so an error while building it goes through the same
    // handler as an error while printing.
    m_ctx.errors->run([this] { printReport(chosenReport(), *m_ctx.prompter, this); });
}

void VaultReportingDialog::view()
{
    m_ctx.errors->run([this] { previewReport(chosenReport(), *m_ctx.prompter, this); });
}

} // namespace dv
