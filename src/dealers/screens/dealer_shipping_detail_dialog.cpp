/*
 * Shows one dealer group in five read-only fields and lets the clerk flip its printed flag, move
 * it to another dealer or return its inventory. The group key is taken from the groups cursor
 * once, at construction. load reads the group into the fields and remembers its status and stored
 * print flag. applyRules enables the controls from just those two values, so every command that
 * changes the group calls load and then applyRules, in that order. The checkbox handler compares
 * against the stored flag to mark the screen modified. The password check is a replaceable
 * function.
 */
#include "dealers/screens/dealer_shipping_detail_dialog.h"
#include "database/field_names.h"
#include "shell/command_connection.h"

#include "core/app_context.h"
#include "core/error_handler.h"
#include "core/help_library.h"
#include "core/prompter.h"
#include "core/vocabularies.h"
#include "database/data_module.h"
#include "dealers/dealer_group_commands.h"
#include "dealers/screens/change_dealer_dialog.h"
#include "shell/dialog_parts.h"
#include "shell/password_dialog.h"
#include "shell/screen_conventions.h"
#include "shell/wait_cursor.h"

#include <QCheckBox>
#include <QDate>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>

namespace dv {

// The lambda holds a reference to ctx, so the context must outlive the dialog, as the m_ctx member
// already requires.
DealerShippingDetailDialog::DealerShippingDetailDialog(AppContext& ctx, QWidget* parent)
    : QDialog(parent), m_ctx(ctx), m_dm(*ctx.dataModule),
      m_askPassword([&ctx](QWidget* over) { return askForPassword(ctx, over); }),
      m_groupId(ctx.dataModule->groups().currentKey())
{
    setWindowTitle(QStringLiteral("Dealer Shipping Detail"));
    removeBorderIcons(this);

    auto* fields = new QGridLayout;
    fields->setHorizontalSpacing(10);
    // load fills the fields by position, so these five calls must stay in the same order as the
    // texts list built there.
    addField(fields, QStringLiteral("Dealer"), 35);
    addField(fields, QStringLiteral("Order Number"), 10);
    addField(fields, QStringLiteral("Description"), 35);
    addField(fields, field::Status, 11);
    addField(fields, QStringLiteral("Print Date"), 10);
    m_printed = new QCheckBox(QStringLiteral("&Printed"));
    fields->addWidget(m_printed, fields->rowCount(), 1);
    fields->setColumnStretch(2, 1);

    m_save = makeButton(QStringLiteral("&Save"), QStringLiteral("Save current changes"));
    m_cancel = makeButton(QStringLiteral("&Cancel"), QStringLiteral("Cancel current changes"));
    m_changeDealer = makeButton(QStringLiteral("Chg. Dealer"),
                                QStringLiteral("Change the dealer this inventory is assigned to"));
    m_returned =
        makeButton(QStringLiteral("Returned"), QStringLiteral("Return remaining inventory to agency"));
    m_help = makeButton(QStringLiteral("&Help"), QStringLiteral("Display help information"));
    m_exit = makeButton(QStringLiteral("E&xit"), QStringLiteral("Close this screen"));
    m_status = makeStatusLine(QString());
    layOutDialog(this, fields, {m_save, m_cancel, m_changeDealer, m_returned, m_help, m_exit}, m_status);

    m_conventions =
        ScreenConventions::adopt(this, *ctx.prompter, ScreenConventions::Kind::Edit,
                                 {.save = m_save, .cancel = m_cancel, .exit = m_exit}, m_status, 0, nullptr);
    m_conventions->setHelpPage(HelpLibrary::urlForPage(QStringLiteral("dealer_shipping_detail.html")),
                               m_help);
    // savePrinted's false result means the store failed; load puts the stored values back on the
    // controls.
    m_conventions->setActions([this] { return savePrinted(); }, [this] { load(); });

    // Save and Cancel only while the box differs from what is stored.
    connectCommand(m_printed, &QCheckBox::toggled, this,
                   [this](bool checked) { m_conventions->setModified(checked != m_storedPrint); });
    connectCommand(m_changeDealer, &QPushButton::clicked, this, &DealerShippingDetailDialog::changeDealer);
    connectCommand(m_returned, &QPushButton::clicked, this, &DealerShippingDetailDialog::returned);

    load();
    applyRules();
    setFixedSize(sizeHint());
    m_exit->setFocus();
}

QLineEdit* DealerShippingDetailDialog::addField(QGridLayout* grid, const QString& caption, int characters)
{
    auto* edit = new QLineEdit;
    edit->setReadOnly(true);
    // shown() finds a field by this name, so captions must be unique among the fields.
    edit->setObjectName(caption);
    // Width is the advance of `characters` capital Ns plus 12 pixels; with an 8-pixel N, 10
    // characters give 92 pixels.
    edit->setFixedWidth(edit->fontMetrics().horizontalAdvance(QString(characters, QLatin1Char('N'))) + 12);
    auto* label = new QLabel(caption);
    label->setBuddy(edit);
    const int row = grid->rowCount();
    grid->addWidget(label, row, 0, Qt::AlignRight);
    grid->addWidget(edit, row, 1, Qt::AlignLeft);
    m_fields.append(edit);
    return edit;
}

QString DealerShippingDetailDialog::shown(const QString& caption) const
{
    // Linear search returning the first match; an unknown caption yields an empty string.
    for (const QLineEdit* field : m_fields)
        if (field->objectName() == caption)
            return field->text();
    return {};
}

void DealerShippingDetailDialog::load()
{
    TableCursor& groups = m_dm.groups();
    // With no key or no such group, the fields keep their earlier text and status and stored flag
    // keep their previous values.
    if (m_groupId == 0 || !groups.locate(m_groupId))
        return;
    const QDate printDate = groups.value(field::IvPrintDate).toDate();
    m_groupStatus = groups.value(field::IvStat).toString();
    m_storedPrint = groups.value(field::IvPrint).toBool();
    const QStringList texts{
        m_dm.dealerName(groups.value(field::IvDealerID).toString()), QString::number(m_groupId),
        groups.value(field::IvDescription).toString(), statusText(m_groupStatus),
        printDate.isValid() ? QLocale().toString(printDate, QLocale::ShortFormat) : QString()};
    for (qsizetype i = 0; i < m_fields.size(); ++i)
        m_fields[i]->setText(texts.value(i));
    // Blocks toggled while the stored flag is put back, so this refresh does not run the modified
    // handler.
    const QSignalBlocker quiet(m_printed);
    m_printed->setChecked(m_storedPrint);
}

void DealerShippingDetailDialog::applyRules()
{
    const ShippingDetailRules rules = shippingDetailRules(m_groupStatus, m_storedPrint);
    m_printed->setEnabled(rules.printedEditable);
    m_changeDealer->setEnabled(rules.changeDealerEnabled);
    m_returned->setEnabled(rules.returnedEnabled);
}

bool DealerShippingDetailDialog::savePrinted()
{
    const bool printed = m_printed->isChecked();
    // On a failed store, nothing is reloaded and the box keeps the clerk's choice, still marked
    // modified.
    if (!m_ctx.errors->run([&] { setGroupPrinted(m_dm, m_groupId, printed); }))
        return false;
    load();
    // A group marked printed can no longer change its dealer.
    applyRules();
    return true;
}

void DealerShippingDetailDialog::changeDealer()
{
    bool changed = false;
    {
        // Scoped so the change dialog is destroyed before this one closes.
        ChangeDealerDialog change(m_ctx, m_groupId, this);
        change.exec();
        changed = change.dealerChanged();
    }
    if (!changed)
        return;
    // The group is another dealer's now: close without asking about the print flag.
    m_conventions->cancel();
    close();
}

void DealerShippingDetailDialog::returned()
{
    // The password comes first, then the confirmation; refusing either leaves the group untouched.
    if (!m_askPassword(this))
        return;
    if (m_ctx.prompter->confirm(confirmReturnText(), Prompter::Buttons::YesCancel) != Prompter::Answer::Yes)
        return;
    {
        WaitCursor wait;
        // The outcome is not checked; load and applyRules run either way and show whatever is now
        // stored.
        m_ctx.errors->run([this] { returnGroup(m_dm, m_groupId); });
    }
    // Nothing can be pending here: the print flag is only open while the group
    // is shipped, and a shipped group cannot be returned.
    load();
    applyRules();
}

} // namespace dv
