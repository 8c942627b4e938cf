/*
 * Shows the history rows of the form that is current in the title-forms cursor when the dialog is
 * built, and lets a supervisor change that form's status. The form's key and old status are read
 * once, in the constructor, so later cursor moves do not change which form is saved. The status
 * box is guarded by an event filter: entering the box asks for the password through unlockStatus,
 * and until the password is given, clicks, keys and wheel turns on the box are eaten. done()
 * writes a changed status only when unlocked, then clears the unlock flag. showCurrentTitleHistory
 * is the entry point; it skips forms with no history rows.
 */
#include "inventory/screens/title_history_dialog.h"

#include "core/app_context.h"
#include "core/error_handler.h"
#include "core/prompter.h"
#include "core/vocabularies.h"
#include "database/data_module.h"
#include "inventory/screens/history_dialog_parts.h"
#include "inventory/title_inventory.h"
#include "shell/command_connection.h"
#include "shell/password_dialog.h"
#include "shell/screen_conventions.h"
#include "shell/view_grid.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace dv {

// The default password prompt captures the context by reference, so the context must outlive the
// dialog.
TitleHistoryDialog::TitleHistoryDialog(AppContext& ctx, const QString& caption, QWidget* parent)
    : QDialog(parent), m_ctx(ctx), m_printer(*ctx.prompter, this),
      m_askPassword([&ctx](QWidget* over) { return askForPassword(ctx, over); })
{
    setWindowTitle(caption);
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    DataModule& dm = *ctx.dataModule;
    // The key and the status are fixed here; done() saves against this key even if the forms
    // cursor moves meanwhile.
    m_detailId = dm.titleForms().currentKey();
    m_oldStatus = titleFormStatus(dm.connection(), m_detailId);

    m_grid = new ViewGrid(dm.titleHistoryModel(), {13, 15, 15, 24, 8});
    m_grid->setStatusTip(QStringLiteral("History of inventory item"));

    m_statusBox = new QComboBox;
    const QString hint = QStringLiteral("Change status of inventory item");
    m_statusBox->setStatusTip(hint);
    m_statusBox->setToolTip(hint);
    for (const TitleStatusChoice& choice : titleStatusChoices())
        m_statusBox->addItem(choice.caption, choice.status);
    // The form's status as it stands; no entry is picked until the clerk picks one.
    m_statusBox->setCurrentIndex(m_statusBox->findData(m_oldStatus));
    // The filter sees the box's focus and input events before the box acts on them.
    m_statusBox->installEventFilter(this);

    auto* statusGroup = new QGroupBox(QStringLiteral("&Status"));
    (new QHBoxLayout(statusGroup))->addWidget(m_statusBox);
    // m_parts keeps the print, exit, help and status controls that print() hands on later.
    m_parts = layOutHistoryDialog(this, m_grid, statusGroup);
    ScreenConventions::adopt(this, *ctx.prompter, ScreenConventions::Kind::Dialog, {.exit = m_parts.exit},
                             m_parts.status, helpTopic, m_parts.help);
    connectCommand(m_parts.print, &QPushButton::clicked, this, &TitleHistoryDialog::print);
    resize(sizeHint().width(), 320);
}

bool TitleHistoryDialog::unlockStatus()
{
    if (m_unlocked)
        return true;
    // While the password dialog is up, events on the box can arrive again; they are refused
    // instead of opening a second prompt.
    if (m_asking)
        return false;
    m_asking = true;
    m_unlocked = m_askPassword(this);
    m_asking = false;
    // Moving the focus off the box keeps the clerk out of a box that would refuse every key.
    if (!m_unlocked)
        focusNextChild();
    return m_unlocked;
}

bool TitleHistoryDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_statusBox) {
        switch (event->type()) {
        case QEvent::FocusIn: {
            // Coming back to the window (after the password dialog) is not entering the box.
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            // The popup reason covers the box's own drop-down list closing and handing the focus
            // back.
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
                reportFailures([this] { unlockStatus(); });
            break;
        }
        // Without the password the box takes no click, key or wheel turn.
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::Wheel:
            // When unlockStatus does not grant the unlock, returning true swallows the event so
            // the box never changes.
            if (!reportFailures([this] { return unlockStatus(); }, false))
                return true;
            break;
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TitleHistoryDialog::done(int result)
{
    // With no entry current, currentData is an invalid QVariant and toString() gives an empty
    // string.
    const QString picked = m_statusBox->currentData().toString();
    // For example, old status "A": picking "V" after the password saves "V"; picking "A" again, or
    // picking without the password, saves nothing.
    if (m_unlocked && !picked.isEmpty() && picked != m_oldStatus)
        m_ctx.errors->run([&] { changeTitleStatus(*m_ctx.dataModule, m_detailId, picked); });
    m_unlocked = false; // a second close saves nothing more
    QDialog::done(result);
}

void showCurrentTitleHistory(AppContext& ctx, QWidget* parent)
{
    TableCursor& forms = ctx.dataModule->titleForms();
    if (!forms.hasCurrent())
        return;
    const QString serial = forms.value(field::IvSerial).toString();
    if (titleHistoryRowCount(ctx.dataModule->connection(), forms.currentKey()) == 0) {
        ctx.prompter->information(noTitleHistoryText(serial));
        return;
    }
    // The caption doubles as the report title through windowTitle() in print().
    TitleHistoryDialog history(ctx, titleHistoryCaption(serial), parent);
    history.exec();
}

void TitleHistoryDialog::print()
{
    // The lambda defers building the report until printHistoryReport calls it, and the rows are
    // queried again at that moment.
    printHistoryReport(m_parts, *m_ctx.errors, m_printer, [this] {
        return historyReport(windowTitle(), titleHistoryRows(m_ctx.dataModule->connection(), m_detailId),
                             titleHistoryColumns());
    });
}

} // namespace dv
