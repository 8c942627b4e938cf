/*
 * The Title First and Title Last dialog: the clerk picks one of the available title forms from a
 * drop-down list shown as a two-column table. The kind chooses the title, the wording, the border
 * and the buttons: Title First has a close box and Cancel, while Title Last has no border icons
 * and ignores reject(), so only OK closes it. The caller reads chosenIndex(), a position in the
 * list of forms it passed in.
 */
#include "inventory/screens/title_form_dialog.h"

#include "core/app_context.h"
#include "core/vocabularies.h"
#include "inventory/title_inventory.h"
#include "shell/command_connection.h"
#include "shell/dialog_parts.h"
#include "shell/screen_conventions.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace dv {

namespace {

constexpr int kListRows = 12;

// The forms as the drop-down list shows them: "Serial Number" and "Status".
QStandardItemModel* formModel(const QList<TitleForm>& forms, QObject* parent)
{
    // One row per form, in the order of the list; every row gets the same status text, that of an
    // available form.
    auto* model = new QStandardItemModel(int(forms.size()), 2, parent);
    model->setHorizontalHeaderLabels({QStringLiteral("Serial Number"), QStringLiteral("Status")});
    const QString available = statusText(title_status::Available);
    for (int i = 0; i < forms.size(); ++i) {
        model->setItem(i, 0, new QStandardItem(forms[i].serial));
        model->setItem(i, 1, new QStandardItem(available));
    }
    return model;
}

} // namespace

TitleFormDialog::TitleFormDialog(AppContext& ctx, Kind kind, const QList<TitleForm>& forms, int preselected,
                                 QWidget* parent)
    : QDialog(parent), m_kind(kind)
{
    const bool first = kind == Kind::First;
    setWindowTitle(first ? QStringLiteral("Title First") : QStringLiteral("Title Last"));
    // Title First keeps a close box; Title Last loses its border icons, as it cannot be cancelled.
    if (first)
        setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    else
        removeBorderIcons(this);

    m_forms = new QComboBox;
    m_forms->setModel(formModel(forms, m_forms));
    auto* list = new QTableView;
    list->verticalHeader()->hide();
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setShowGrid(false);
    // The table view replaces the standard popup so both the serial and its status show.
    m_forms->setView(list);
    // A list of its own height (12 rows) with rows as tall as their text, however many forms there are.
    list->verticalHeader()->setDefaultSectionSize(list->fontMetrics().height() + 6);
    // This style turns the popup into a plain list, which is the kind that honours the twelve-item
    // limit set below.
    m_forms->setStyleSheet(QStringLiteral("QComboBox { combobox-popup: 0; }"));
    list->resizeColumnsToContents();
    // The popup is kept at least as wide as its columns plus some room, so neither column is cut.
    list->setMinimumWidth(list->horizontalHeader()->length() + 24);
    m_forms->setMaxVisibleItems(kListRows);
    m_forms->setMinimumContentsLength(12);
    // The row the caller chose is shown first; -1 shows no form.
    m_forms->setCurrentIndex(preselected);
    const QString hint = first ? QStringLiteral("Choose the first title form in the printer tray")
                               : QStringLiteral("Choose the last title form printed");
    m_forms->setStatusTip(hint);
    m_forms->setToolTip(hint);

    auto* ok = makeButton(first ? QStringLiteral("OK") : QStringLiteral("&OK"), QStringLiteral("Continue"));
    ok->setDefault(true);
    auto* help = makeButton(QStringLiteral("&Help"), QStringLiteral("Display help information"));
    QList<QPushButton*> buttons{ok};
    // Stays null for Title Last, which then has no exit button for the conventions.
    QPushButton* cancel = nullptr;
    if (first) {
        cancel = makeButton(QStringLiteral("Cancel"), QStringLiteral("Do not print"));
        buttons.append(cancel);
        connectCommand(cancel, &QPushButton::clicked, this, &QDialog::reject);
    }
    buttons.append(help);
    connectCommand(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* fields = new QVBoxLayout;
    auto* text = new QLabel(first ? QStringLiteral("Enter the control number of the first title form in the "
                                                   "printer tray.")
                                  : QStringLiteral("Enter the control number on the last title printed."));
    text->setWordWrap(true);
    fields->addWidget(text);
    fields->addWidget(m_forms);
    QLabel* status = makeStatusLine(QString());
    layOutDialog(this, fields, buttons, status);
    // Enter does not move the focus, so it reaches OK, the default button.
    ScreenConventions::adopt(this, *ctx.prompter, ScreenConventions::Kind::Dialog, {.exit = cancel}, status,
                             helpTopic, help)
        ->setEnterMovesFocus(false);
    setFixedWidth(380);
    m_forms->setFocus();
}

int TitleFormDialog::chosenIndex() const
{
    // The combo box's rows follow the caller's list, so this index points into it; -1 when nothing
    // is chosen.
    return m_forms->currentIndex();
}

void TitleFormDialog::reject()
{
    // The last form printed must be confirmed: only Title First can be cancelled.
    if (m_kind == Kind::First)
        QDialog::reject();
}

} // namespace dv
