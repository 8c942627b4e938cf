/*
 * Runs the table repair screen. For a file database, the user picks a table, sees its record,
 * field and size figures, and verifies or rebuilds it through TableRepair, with a progress window
 * during the long steps. For a server database, only the server's integrity check and vacuum are
 * shown. m_status, set by the last verify, and m_borrowed decide which buttons work, and choosing
 * a table resets both. The consistency check and the server checks each open a separate connection
 * to the agency database and report their text through the prompter.
 */
#include "repair/screens/table_repair_dialog.h"

#include "core/app_context.h"
#include "core/app_environment.h"
#include "core/clock.h"
#include "core/errors.h"
#include "core/log_file.h"
#include "core/prompter.h"
#include "database/agency_database.h"
#include "database/data_module.h"
#include "database/db_connection.h"
#include "repair/books_repair.h"
#include "repair/consistency_check.h"
#include "repair/screens/repair_progress_window.h"
#include "repair/server_checks.h"
#include "shell/command_connection.h"
#include "shell/wait_cursor.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFormLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace dv {

namespace {

// The same hint goes to the tooltip and to the status bar.
QPushButton* hinted(const QString& caption, const QString& hint, QWidget* parent)
{
    auto* button = new QPushButton(caption, parent);
    button->setStatusTip(hint);
    button->setToolTip(hint);
    return button;
}

// A right-aligned figure in the table information form.
QLabel* value(QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

} // namespace

// m_onServer is read only here, so the layout chosen below holds for the life of the screen.
TableRepairDialog::TableRepairDialog(AppContext& ctx, QWidget* parent)
    : QDialog(parent), m_ctx(ctx), m_repair(ctx.environment->dataFolder() + DataModule::databaseFileName(),
                                            ctx.environment->dataFolder() + QStringLiteral("Repair/")),
      m_table(new QComboBox(this)), m_records(value(this)), m_fields(value(this)), m_recordSize(value(this)),
      m_password(value(this)), m_auxPasswords(value(this)),
      m_verify(hinted(QStringLiteral("&Verify Table Integrity"),
                      QStringLiteral("Verify table structure only"), this)),
      m_rebuildTable(hinted(QStringLiteral("Rebuild &Table"),
                            QStringLiteral("Fix table problems - recommended to run verify first"), this)),
      m_rebuildIndexes(
          hinted(QStringLiteral("Rebuild &Indexes"), QStringLiteral("Rebuild table indexes"), this)),
      m_borrow(hinted(QStringLiteral("&Borrow Structure ..."),
                      QStringLiteral("Select known valid table if needed"), this)),
      m_serverIntegrity(hinted(QStringLiteral("&Check Server Integrity"),
                               QStringLiteral("Run the database server's own integrity check"), this)),
      m_vacuum(hinted(QStringLiteral("&Vacuum and Analyze"),
                      QStringLiteral("Give deleted rows' space back and refresh the server's statistics"),
                      this)),
      m_onServer(agencyServerDatabase(*ctx.environment).isSet())
{
    setWindowTitle(QStringLiteral("Table Repair Utility"));
    auto* layout = new QVBoxLayout(this);
    auto* tools = new QToolBar(this);
    // Rebuild All works on the file database only, so it is hidden for a server agency.
    tools->addAction(QStringLiteral("&Rebuild All"), this, &TableRepairDialog::rebuildAll)
        ->setVisible(!m_onServer);
    tools->addAction(QStringLiteral("Verify data consistency"), this, &TableRepairDialog::checkConsistency);
    tools->addAction(QStringLiteral("Exit"), this, &QDialog::reject)
        ->setStatusTip(QStringLiteral("Close this screen"));
    layout->addWidget(tools);

    auto* pick = new QGroupBox(QStringLiteral(" 1. Table to Repair "), this);
    (new QVBoxLayout(pick))->addWidget(m_table);
    // The empty first entry stands for no table chosen, and it starts selected.
    m_table->addItem(QString());
    m_table->addItems(TableRepair::tableNames());
    m_table->setStatusTip(QStringLiteral("Choose the table to repair"));
    layout->addWidget(pick);

    auto* info = new QGroupBox(QStringLiteral(" 2. Table Information "), this);
    auto* form = new QFormLayout(info);
    form->addRow(QStringLiteral("Number of Records:"), m_records);
    form->addRow(QStringLiteral("Number of Fields:"), m_fields);
    form->addRow(QStringLiteral("Record Size (bytes):"), m_recordSize);
    form->addRow(QStringLiteral("Password:"), m_password);
    form->addRow(QStringLiteral("Number of Aux. Passwords:"), m_auxPasswords);
    form->addRow(m_borrow);
    layout->addWidget(info);

    auto* utilities = new QGroupBox(QStringLiteral(" 3. Repair Utilities "), this);
    auto* buttons = new QVBoxLayout(utilities);
    for (QPushButton* b : {m_verify, m_rebuildTable, m_rebuildIndexes})
        buttons->addWidget(b);
    layout->addWidget(utilities);

    // A server agency has no tables to rebuild: the server's own checks stand in their place.
    auto* server = new QGroupBox(QStringLiteral(" Server Checks "), this);
    auto* serverButtons = new QVBoxLayout(server);
    for (QPushButton* b : {m_serverIntegrity, m_vacuum})
        serverButtons->addWidget(b);
    layout->addWidget(server);
    // The three file-table groups and the server group are shown by opposite values of m_onServer,
    // so only one side is ever visible.
    for (QWidget* part :
         {static_cast<QWidget*>(pick), static_cast<QWidget*>(info), static_cast<QWidget*>(utilities)})
        part->setVisible(!m_onServer);
    server->setVisible(m_onServer);

    connectCommand(m_table, &QComboBox::currentIndexChanged, this, &TableRepairDialog::chooseTable);
    connectCommand(m_verify, &QPushButton::clicked, this, &TableRepairDialog::verifyTable);
    connectCommand(m_rebuildTable, &QPushButton::clicked, this, &TableRepairDialog::rebuildTable);
    connectCommand(m_rebuildIndexes, &QPushButton::clicked, this, &TableRepairDialog::rebuildIndexes);
    connectCommand(m_borrow, &QPushButton::clicked, this, &TableRepairDialog::borrowStructure);
    connectCommand(m_serverIntegrity, &QPushButton::clicked, this, &TableRepairDialog::checkServerIntegrity);
    connectCommand(m_vacuum, &QPushButton::clicked, this, &TableRepairDialog::vacuumServer);
    // Called once here so the figures and buttons match the empty first choice.
    chooseTable();
}

TableRepairDialog::~TableRepairDialog() = default;

void TableRepairDialog::setButtons()
{
    // Status -1 means no verify yet. Verify needs only a table; Borrow and Rebuild Indexes also
    // need status below 4. Rebuild Table needs 1 or 2, or 3 with a borrowed structure. For
    // example, status 3 before Borrow leaves Rebuild Table disabled.
    const bool chosen = !m_table->currentText().isEmpty();
    m_verify->setEnabled(chosen);
    m_borrow->setEnabled(chosen && m_status < 4);
    m_rebuildIndexes->setEnabled(chosen && m_status < 4);
    m_rebuildTable->setEnabled(chosen && (m_status == 1 || m_status == 2 || (m_borrowed && m_status == 3)));
}

void TableRepairDialog::chooseTable()
{
    // A new choice forgets the last verify and any borrowed structure.
    m_status = -1;
    m_borrowed = false;
    TableInformation info;
    if (!m_table->currentText().isEmpty()) {
        try {
            info = m_repair.information(m_table->currentText());
        } catch (const Error& e) {
            // A table whose information cannot be read counts as beyond rebuilding, which leaves
            // only Verify enabled.
            m_status = 4;
            m_ctx.prompter->error(e.message());
        }
    }
    m_records->setText(QString::number(info.records));
    m_fields->setText(QString::number(info.fields));
    m_recordSize->setText(QString::number(info.recordSize));
    // The password fields always read False and 0.
    m_password->setText(QStringLiteral("False"));
    m_auxPasswords->setText(QStringLiteral("0"));
    setButtons();
}

template <typename Work> auto TableRepairDialog::withProgress(RepairProgressWindow* window, Work work)
{
    // The previous progress window is destroyed here; the new one stays, hidden, after the work
    // ends.
    m_progressWindow.reset(window);
    window->show();
    m_repair.setProgressReport([window](const RepairProgress& p) { window->showProgress(p); });
    // The guard unhooks the report and hides the window whether work returns or throws. Without
    // it, a later TableRepair call could reach a window that the next reset has deleted.
    const auto done = qScopeGuard([&] {
        m_repair.setProgressReport({});
        window->hide();
    });
    // Made after the guard, so the cursor is restored before the window hides.
    WaitCursor wait;
    return work();
}

void TableRepairDialog::verifyTable()
{
    const VerifyResult result = withProgress(RepairProgressWindow::forVerify(this),
                                             [&] { return m_repair.verify(m_table->currentText()); });
    // Kept for setButtons and rebuildTable.
    m_status = int(result.status);
    if (m_status == 0) {
        m_ctx.prompter->information(QStringLiteral("The table's header and data test O.K."));
        return;
    }
    if (m_ctx.prompter->confirmYes(
            QStringLiteral("The table is corrupt and must be repaired! \rDo you want to view the problems?")))
        showProblems(result);
    // Status 3 without a borrowed structure adds a warning, and 4 or more adds an error; a status
    // of 1 or 2 gets neither.
    if (m_status == 3 && !m_borrowed)
        m_ctx.prompter->warning(
            QStringLiteral("The table cannot be automatically rebuilt.\rDo you want to view the problems?"));
    if (m_status >= 4)
        m_ctx.prompter->error(QStringLiteral("The table cannot be rebuilt.\rReload from backups."));
    setButtons();
}

void TableRepairDialog::showProblems(const VerifyResult& result)
{
    // A modal window on the stack, gone when exec returns.
    QDialog window(this);
    window.setWindowTitle(QStringLiteral("Daignosed Table Errors"));
    auto* layout = new QVBoxLayout(&window);
    auto* grid = new QTableWidget(int(result.problems.size()), 3, &window);
    grid->setHorizontalHeaderLabels(
        {QStringLiteral("Error Code"), QStringLiteral("Error Level"), QStringLiteral("Error Message")});
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (int row = 0; row < result.problems.size(); ++row) {
        const TableProblem& p = result.problems.at(row);
        grid->setItem(row, 0, new QTableWidgetItem(QString::number(p.code)));
        grid->setItem(row, 1, new QTableWidgetItem(QString::number(p.level)));
        grid->setItem(row, 2, new QTableWidgetItem(p.message));
    }
    grid->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(grid);
    auto* close = new QDialogButtonBox(QDialogButtonBox::Close, &window);
    connectCommand(close, &QDialogButtonBox::rejected, &window, &QDialog::reject);
    layout->addWidget(close);
    window.resize(640, 240);
    window.exec();
}

void TableRepairDialog::borrowStructure()
{
    // The structure borrowed is the schema's own definition of the table, which is sound.
    m_borrowed = true;
    setButtons();
}

void TableRepairDialog::rebuildTable()
{
    // The same limits as setButtons, checked again before any work starts.
    if (m_status > 3 || (m_status == 3 && !m_borrowed)) {
        m_ctx.prompter->error(QStringLiteral("The table cannot be rebuilt.\rReload from backups."));
        return;
    }
    const RebuildResult result = withProgress(RepairProgressWindow::forRebuild(this),
                                              [&] { return m_repair.rebuildTable(m_table->currentText()); });
    QString text = QStringLiteral("The table was successfully rebuilt!");
    // The counts are added only when rows were rejected or unreadable. For example, 98 kept and 2
    // rejected reads "98 rows kept; 2 rows left out are in" followed by the reject file.
    if (result.rejected > 0 || result.unreadableRows)
        text += QStringLiteral("\r%1 rows kept; %2 rows left out are in %3.")
                    .arg(result.kept)
                    .arg(result.rejected)
                    .arg(result.rejectedFile);
    m_ctx.prompter->information(text);
    // Re-reading the table refreshes its figures and resets the status to -1, so another rebuild
    // needs a new verify first.
    chooseTable();
}

void TableRepairDialog::rebuildIndexes()
{
    const QStringList outOfDate = [&] {
        WaitCursor wait;
        return m_repair.rebuildIndexes(m_table->currentText());
    }();
    // Each index named in the answer gets its own warning before the summary.
    for (const QString& index : outOfDate)
        m_ctx.prompter->warning(QStringLiteral("The index ") + index +
                                QStringLiteral(" was out of date,\nbut it will be rebuilt."));
    m_ctx.prompter->information(QStringLiteral("All indexes successfully rebuilt."));
}

void TableRepairDialog::rebuildAll()
{
    const QStringList lines = [&] {
        WaitCursor wait;
        return m_repair.rebuildAll();
    }();
    // All result lines go into one message, joined by carriage returns.
    m_ctx.prompter->information(lines.join(QLatin1Char('\r')));
    // Refreshes the chosen table's figures and clears its status after every table was rebuilt.
    chooseTable();
}

template <typename Work> std::optional<QString> TableRepairDialog::answerFromAgencyDatabase(Work work)
{
    try {
        WaitCursor wait;
        // The connection belongs to this call alone and closes when it leaves scope, after work
        // has returned or thrown.
        const std::unique_ptr<DbConnection> db = openAgencyDatabase(*m_ctx.environment);
        return work(*db);
    } catch (const Error& e) {
        m_ctx.prompter->error(e.message());
        return std::nullopt;
    }
}

template <typename Work> void TableRepairDialog::onAgencyDatabase(Work work)
{
    if (const std::optional<QString> text = answerFromAgencyDatabase(work))
        m_ctx.prompter->information(*text);
}

// The check's findings; when some can be mended, the supervisor is asked whether to repair
// them, and then told each change made and what is left.
void TableRepairDialog::checkConsistency()
{
    bool mendable = false;
    const std::optional<QString> found = answerFromAgencyDatabase([&](DbConnection& db) {
        const ConsistencyReport report = dv::checkConsistency(db);
        // The flag leaves the lambda through the capture, and stays false if the check throws.
        mendable = report.mendable();
        return report.lines().join(QLatin1Char('\r'));
    });
    if (!found)
        return;
    if (!mendable) {
        m_ctx.prompter->information(*found);
        return;
    }
    const QString question =
        *found +
        QStringLiteral(
            "\r\rThe repair can take Available items out of their groups, recount groups and series, "
            "and remove history of items that no longer exist; every change is logged.\rRepair now?");
    if (!m_ctx.prompter->confirmYes(question))
        return;
    // The repair opens a second connection of its own, because the one used for the findings is
    // already closed.
    onAgencyDatabase([&](DbConnection& db) {
        const std::unique_ptr<LogFile> log = openBooksRepairLog(m_ctx.environment->logsFolder());
        const RecountStamp stamp{Clock::currentDateTime().date(),
                                 m_ctx.dataModule ? m_ctx.dataModule->clerk() : QString()};
        // Every change is written to the log as it is made; its path ends the message.
        const BooksRepairOutcome outcome = repairBooks(db, stamp, *log);
        return outcome.lines().join(QLatin1Char('\r')) + QStringLiteral("\r\rThe changes are logged in ") +
               QDir::toNativeSeparators(log->filePath());
    });
}

void TableRepairDialog::checkServerIntegrity()
{
    // The problems found are turned into the text that is shown.
    onAgencyDatabase(
        [](DbConnection& db) { return ServerChecks::integrityText(ServerChecks(db).integrityProblems()); });
}

void TableRepairDialog::vacuumServer()
{
    onAgencyDatabase([](DbConnection& db) {
        // Any Error from the vacuum is shown instead of the line below.
        ServerChecks(db).vacuumAndAnalyze();
        return QStringLiteral("The server has given deleted rows' space back and refreshed its statistics.");
    });
}

} // namespace dv
