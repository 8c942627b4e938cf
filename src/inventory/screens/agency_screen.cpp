/*
 * Builds the modal Agency Information dialog and connects it to the agency profile row.
 * buildControls creates the fields with their entry rules and binds each one to a profile column
 * through m_form. layOut arranges the fields in an agency grid and a Contact frame whose captions
 * share one width. adoptConventions hands Save, Cancel and Exit to ScreenConventions. loadProfile
 * locates the profile and fills the form; saveProfile checks the zip code before handing the
 * form's values to m_profile. The constructor runs these in order, because the form must be bound
 * before it can be loaded.
 */
#include "inventory/screens/agency_screen.h"

#include "core/app_context.h"
#include "core/error_handler.h"
#include "core/prompter.h"
#include "core/text_rules.h"
#include "database/data_module.h"
#include "inventory/agency_commands.h"
#include "shell/dialog_parts.h"
#include "shell/entry_rules.h"
#include "shell/screen_conventions.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace dv {

namespace {

// One width serves both the County field's input limit and the zero padding of its display.
constexpr int kCountyDigits = 8;

QLineEdit* upperField(const QString& hint, int maxLength)
{
    QLineEdit* edit = makeTextField(hint, maxLength);
    // The entry rule receives the same maxLength that makeTextField set, so the two limits agree.
    entry::upperCase(edit, maxLength);
    return edit;
}

QLineEdit* anyCaseField(const QString& hint, int maxLength)
{
    QLineEdit* edit = makeTextField(hint, maxLength);
    entry::anyCase(edit, maxLength);
    return edit;
}

QLineEdit* phoneField(const QString& hint)
{
    QLineEdit* edit = makeTextField(hint, 14);
    entry::phone(edit);
    return edit;
}

// Adds a caption, right-aligned, and its fields in one row of `grid`.
void addRow(QGridLayout* grid, int row, const QString& caption, const QList<QWidget*>& fields)
{
    auto* label = new QLabel(caption);
    // The buddy links the caption to the first field of the row, which matters for rows such as
    // City State, Zip that hold several fields.
    label->setBuddy(fields.first());
    grid->addWidget(label, row, 0, Qt::AlignRight);
    auto* line = new QHBoxLayout;
    line->setSpacing(6);
    for (QWidget* field : fields)
        line->addWidget(field);
    // The trailing stretch keeps the fields at their fixed widths, packed to the left instead of
    // spread across the row.
    line->addStretch();
    grid->addLayout(line, row, 1);
}

// A grid of captioned rows whose captions take `labelWidth`, so that the rows of
// the agency and of its contact frame line up.
QGridLayout* makeGrid(int labelWidth)
{
    auto* grid = new QGridLayout;
    // The agency grid and the contact grid both receive the same labelWidth, so their field
    // columns start at the same x position.
    grid->setColumnMinimumWidth(0, labelWidth);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(8);
    grid->setColumnStretch(1, 1);
    return grid;
}

} // namespace

AgencyScreen::AgencyScreen(AppContext& ctx, QWidget* parent)
    : QDialog(parent), m_ctx(ctx), m_profile(ctx.dataModule->agency())
{
    setWindowTitle(QStringLiteral("Agency Information"));
    removeBorderIcons(this);
    buildControls();
    layOut();
    adoptConventions();
    loadProfile();
    m_zebCode->setFocus();
    // The size is fixed only after layout and loading, so it fits the finished contents and cannot
    // be resized.
    setFixedSize(sizeHint());
}

void AgencyScreen::buildControls()
{
    m_zebCode = upperField(QStringLiteral("ZEB code"), 8);
    m_name = upperField(QStringLiteral("Enter the agency name here"), 35);
    m_address1 = upperField(QStringLiteral("Street address line 1"), 30);
    m_address2 = upperField(QStringLiteral("Street address line 2"), 30);
    m_city = upperField(QStringLiteral("City"), 20);
    m_state = upperField(QStringLiteral("State"), 2);
    m_zip = makeTextField(QStringLiteral("Zip code"), 10);
    entry::zip(m_zip);
    m_county = makeTextField(QStringLiteral("County or region number"), kCountyDigits);
    entry::wholeNumber(m_county, kCountyDigits);
    m_contact = anyCaseField(QStringLiteral("Contact person's name"), 25);
    m_phone = phoneField(QStringLiteral("Phone number"));
    m_fax = phoneField(QStringLiteral("FAX number"));
    m_email = anyCaseField(QStringLiteral("Enter agency E-mail address"), 40);

    // These eleven fields are bound with the form's default conversions; County is bound
    // separately below.
    for (const auto& [name, edit] : {std::pair{field::ZEBCode, m_zebCode},
                                     {field::Name, m_name},
                                     {field::Address1, m_address1},
                                     {field::Address2, m_address2},
                                     {field::City, m_city},
                                     {field::State, m_state},
                                     {field::Zip, m_zip},
                                     {field::Contact, m_contact},
                                     {field::Phone, m_phone},
                                     {field::FaxPhone, m_fax},
                                     {field::EMail, m_email}})
        m_form.bind(name, edit);
    // County is shown through zeroPadded with the same digit count the field accepts, and is
    // written back with storeInteger.
    m_form.bind(field::County, m_county, zeroPadded(kCountyDigits), storeInteger);

    m_save = makeButton(QStringLiteral("&Save"), QStringLiteral("Save current changes"));
    m_cancel = makeButton(QStringLiteral("&Cancel"), QStringLiteral("Cancel current changes"));
    m_help = makeButton(QStringLiteral("&Help"), QStringLiteral("Display help information"));
    m_exit = makeButton(QStringLiteral("E&xit"), QStringLiteral("Close this screen"));
    m_status = makeStatusLine(QString());
}

void AgencyScreen::layOut()
{
    // The widest caption sets the caption column for both grids.
    const int labelWidth = fontMetrics().horizontalAdvance(QStringLiteral("City State, Zip"));
    QGridLayout* agency = makeGrid(labelWidth);
    addRow(agency, 0, QStringLiteral("Vault Number"), {m_zebCode});
    addRow(agency, 1, QStringLiteral("Name"), {m_name});
    addRow(agency, 2, QStringLiteral("Address 1"), {m_address1});
    addRow(agency, 3, QStringLiteral("Address 2"), {m_address2});
    addRow(agency, 4, QStringLiteral("City State, Zip"), {m_city, m_state, m_zip});
    addRow(agency, 5, QStringLiteral("County"), {m_county});

    auto* contactFrame = new QGroupBox(QStringLiteral("Contact"));
    QGridLayout* contact = makeGrid(labelWidth);
    contact->setContentsMargins(0, 8, 10, 10);
    contactFrame->setLayout(contact);
    addRow(contact, 0, QStringLiteral("Person"), {m_contact});
    addRow(contact, 1, QStringLiteral("Phone"), {m_phone});
    addRow(contact, 2, QStringLiteral("FAX"), {m_fax});
    addRow(contact, 3, QStringLiteral("E-Mail"), {m_email});

    auto* fields = new QVBoxLayout;
    fields->setSpacing(12);
    fields->addLayout(agency);
    fields->addWidget(contactFrame);
    layOutDialog(this, fields, {m_save, m_cancel, m_help, m_exit}, m_status);
}

void AgencyScreen::adoptConventions()
{
    m_conventions = ScreenConventions::adopt(this, *m_ctx.prompter, ScreenConventions::Kind::Edit,
                                             {.save = m_save, .cancel = m_cancel, .exit = m_exit}, m_status,
                                             helpTopic, m_help);
    // Save reports saveProfile's result, so a refused zip code or a failed save returns false;
    // Cancel discards edits by reloading the profile.
    m_conventions->setActions([this] { return saveProfile(); }, [this] { loadProfile(); });
    m_conventions->watchEdits();
}

void AgencyScreen::loadProfile()
{
    // Errors from the lookup go to the error handler, and the form is loaded from whatever
    // m_profile then shows.
    m_ctx.errors->run([&] { findAgencyProfile(m_profile.view()); });
    m_form.load(m_profile.shown(m_form.fields()));
}

bool AgencyScreen::saveProfile()
{
    const QVariantMap values = m_form.values();
    // The zip code is checked before anything is written; on failure the clerk is told the
    // accepted forms, the cursor moves to Zip and Save reports false.
    if (!isZipCode(values.value(field::Zip).toString())) {
        m_ctx.prompter->information(QStringLiteral("Enter the zip code as 99999 or 99999-9999."));
        m_zip->setFocus();
        return false;
    }
    // The result is whatever the error handler's run returns for the save.
    return m_ctx.errors->run([&] { m_profile.save(values); });
}

void openAgencyScreen(AppContext& ctx, QWidget* parent)
{
    // The screen lives on the stack, so it is destroyed when exec() returns.
    AgencyScreen screen(ctx, parent);
    screen.exec();
}

} // namespace dv
