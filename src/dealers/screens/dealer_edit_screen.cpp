/*
 * Builds the Dealer Edit screen on top of the shared record edit screen. The constructor lays out
 * the dealer's own fields in a grid beside two address boxes and adds a contacts button. It hands
 * that layout to finish, then fixes the window at its size hint. Saving, creating and deleting go
 * to the dealer command functions through the three overrides. The contacts button opens the
 * contact screen only while the dealers table has a current record.
 */
#include "dealers/screens/dealer_edit_screen.h"

#include "core/app_context.h"
#include "database/data_module.h"
#include "dealers/contact_commands.h"
#include "dealers/dealer_commands.h"
#include "dealers/screens/contact_edit_screen.h"
#include "shell/command_connection.h"
#include "shell/dialog_parts.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace dv {

namespace {

// Rows of the left-hand grid, in screen order: caption, field name, width and hint. Phone and FAX
// pass false as a fifth member; the other rows leave it at its default.
const RecordEditScreen::FieldSpec kDealerFields[] = {
    {"Name", field::Name, 35, "Enter the dealership name"},
    {"Phone", field::Phone, 15, "Phone number", false},
    {"FAX", field::PhoneFax, 15, "FAX number", false},
    {"Agency ID", field::AgencyId, 5, "Special code issued by agency"},
    {"Route", field::Route, 5, "Inventory routing 0-4"},
    {"Sched. Code", field::SchedCode, 5, "Schedule for delivery"},
    {"County", field::County, 25, "Dorvia County"},
    {"ZEB Code", field::ZEBCode, 8, "Dealer Code Issued by ZEB"},
    {"RAV License", field::DMVLicense, 11, "ZIV License Number"},
};

// Layout width of both city fields, and also the length limit the mailing box passes for its city.
constexpr int kWidestCity = 20;

} // namespace

DealerEditScreen::DealerEditScreen(AppContext& ctx, QWidget* parent)
    : RecordEditScreen(ctx, ctx.dataModule->dealers(), QStringLiteral("dealer"), parent)
{
    setWindowTitle(QStringLiteral("Dealer Edit"));
    auto* contacts = makeButton(kContactNamesCaption, QStringLiteral("View/Edit Contact Names"));
    connectCommand(contacts, &QPushButton::clicked, this, &DealerEditScreen::showContacts);
    finish(dealerFields(), {contacts}, helpTopic);
    // Runs after finish has built the whole layout, so the fixed size covers the field grid, both
    // address boxes and the contacts button.
    setFixedSize(sizeHint());
}

QLayout* DealerEditScreen::dealerFields()
{
    // The grid that addFieldRows fills from kDealerFields becomes the left column.
    QGridLayout* own = addFieldRows(kDealerFields);

    auto* addresses = new QVBoxLayout;
    // The shipping city takes 18 characters, although the table holds 20.
    addresses->addWidget(
        addressBox(QStringLiteral("Shipping Address"),
                   {{field::Address1, field::Address2}, field::City, field::State, field::Zip}, 18));
    addresses->addWidget(addressBox(
        QStringLiteral("Mailing Address"),
        {{field::MailAddress1, field::MailAddress2}, field::MailCity, field::MailState, field::MailZip},
        kWidestCity));
    // The stretch keeps both boxes at the top when the left grid is taller than they are.
    addresses->addStretch();

    auto* fields = new QHBoxLayout;
    fields->setSpacing(16);
    fields->addLayout(own);
    fields->addLayout(addresses);
    return fields;
}

// One address box: lines 1 and 2, then City, State and Zip on one row. The hints
// begin with the box's title.
QGroupBox* DealerEditScreen::addressBox(const QString& title, const AddressFields& fields, int cityWidth)
{
    auto* box = new QGroupBox(title);
    auto* grid = new QGridLayout(box);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(6);
    for (int line = 1; line <= 2; ++line) {
        QLineEdit* edit = addField(fields.lines[line - 1], 30, title + QStringLiteral(" Line %1").arg(line));
        grid->addWidget(edit, line - 1, 1, 1, 5, Qt::AlignLeft);
    }
    // Both city fields are as wide as the widest, so that State and Zip stand at
    // the same place in both boxes; each takes only its own number of characters.
    const FieldSpec parts[] = {{"City", fields.city, kWidestCity, " City"},
                               {"State", fields.state, 2, " State"},
                               {"Zip", fields.zip, 10, " Zip Code"}};
    int column = 0;
    QList<QLineEdit*> cityStateZip;
    for (const auto& part : parts) {
        QLineEdit* edit = addField(part.field, part.width, title + QString::fromLatin1(part.hint));
        // Row 2 alternates label and edit: City in columns 0 and 1, State in 2 and 3, Zip in 4 and
        // 5. Hints read, for example, "Mailing Address Zip Code".
        grid->addWidget(labelFor(QString::fromLatin1(part.label), edit), 2, column++, Qt::AlignRight);
        grid->addWidget(edit, 2, column++, Qt::AlignLeft);
        cityStateZip.append(edit);
    }
    // The first entry is the City edit. For the shipping box cityWidth is 18, so the edit is laid
    // out for 20 characters but accepts 18. The mailing box passes 20, so there the two match.
    cityStateZip.first()->setMaxLength(cityWidth);
    // Column 5 holds the Zip edit, so the spare width goes there and the other columns keep their
    // natural size.
    grid->setColumnStretch(5, 1);
    return box;
}

bool DealerEditScreen::saveEntries(const QVariantMap& entries)
{
    const DealerSaveOutcome outcome = saveDealer(*m_ctx.dataModule, *m_ctx.prompter, m_record, entries);
    // A refused save can name a field to look at. Name puts focus on the name edit; any other
    // named field puts it on ZEB Code.
    if (outcome.focus != DealerField::None)
        fieldWidget(outcome.focus == DealerField::Name ? field::Name : field::ZEBCode)->setFocus();
    return outcome.saved();
}

QVariantMap DealerEditScreen::newRecordValues()
{
    return newDealerValues(*m_ctx.dataModule);
}

bool DealerEditScreen::deleteRecord(const QVariantMap& entries)
{
    // The dealer is identified by the Name entry, and the result of deleteDealer is passed back
    // unchanged.
    return deleteDealer(*m_ctx.dataModule, *m_ctx.prompter, entries.value(field::Name).toString());
}

void DealerEditScreen::showContacts()
{
    // Contacts belong to a saved dealer.
    if (m_ctx.dataModule->dealers().hasCurrent())
        ContactEditScreen(m_ctx, this).exec();
}

} // namespace dv
