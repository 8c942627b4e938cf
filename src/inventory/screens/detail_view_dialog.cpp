/*
 * Shows one dealer item in a read-only dialog. The constructor creates eleven read-only fields
 * across a top grid and an Activity Dates frame, gives the buttons to ScreenConventions with
 * actions that do nothing, then reads the item by detailId and fills the fields. load depends on
 * m_fields holding the fields in the order addField created them. shown finds a field by its
 * caption through objectName. When readItemDetail returns no item, every field stays blank.
 */
#include "inventory/screens/detail_view_dialog.h"

#include "core/app_context.h"
#include "database/data_module.h"
#include "inventory/vault_item_detail.h"
#include "shell/dialog_parts.h"
#include "shell/screen_conventions.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace dv {

namespace {

QString dateText(const QDate& date)
{
    // An invalid date, such as an activity that has not happened, is shown as an empty field
    // instead of a formatted date.
    return date.isValid() ? QLocale().toString(date, QLocale::ShortFormat) : QString();
}

} // namespace

DetailViewDialog::DetailViewDialog(AppContext& ctx, int detailId, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Detail View"));
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);

    auto* top = new QGridLayout;
    top->setHorizontalSpacing(10);
    addField(top, 0, 0, QStringLiteral("Dealer"), 35);
    addField(top, 1, 0, QStringLiteral("Series"), 35);
    addField(top, 2, 0, QStringLiteral("Serial"), 10);
    addField(top, 3, 0, QStringLiteral("Status"), 11);
    addField(top, 4, 0, QStringLiteral("Police Report No"), 12);
    addField(top, 5, 0, QStringLiteral("Reason code"), 1);

    auto* frame = new QGroupBox(QStringLiteral(" Activity Dates "));
    auto* dates = new QGridLayout(frame);
    addField(dates, 0, 0, QStringLiteral("Issued"), 10);
    addField(dates, 1, 0, QStringLiteral("Assigned"), 10);
    addField(dates, 2, 0, QStringLiteral("Received"), 10);
    addField(dates, 0, 2, QStringLiteral("Modified"), 10);
    addField(dates, 1, 2, QStringLiteral("Clerk"), 8);
    // Stretch goes to the column after the two caption/field pairs in columns 0 to 3, which keeps
    // those pairs packed to the left.
    dates->setColumnStretch(4, 1);

    auto* fields = new QVBoxLayout;
    fields->addLayout(top);
    fields->addWidget(frame);

    m_save = makeButton(QStringLiteral("&Save"), QStringLiteral("Save current changes"));
    m_cancel = makeButton(QStringLiteral("&Cancel"), QStringLiteral("Cancel current changes"));
    m_help = makeButton(QStringLiteral("&Help"), QStringLiteral("Display help information"));
    m_exit = makeButton(QStringLiteral("E&xit"), QStringLiteral("Close this screen"));
    m_status = makeStatusLine(QString());
    layOutDialog(this, fields, {m_save, m_cancel, m_help, m_exit}, m_status);

    // An edit screen with nothing to edit: the modified flag never sets, so Save
    // and Cancel stay disabled.
    ScreenConventions* conventions = ScreenConventions::adopt(
        this, *ctx.prompter, ScreenConventions::Kind::Edit,
        {.save = m_save, .cancel = m_cancel, .exit = m_exit}, m_status, helpTopic, m_help);
    // Save reports success and Cancel does nothing, because there is never an edit to commit or
    // undo.
    conventions->setActions([] { return true; }, [] {});
    conventions->setModified(false);

    if (const std::optional<ItemDetail> item = readItemDetail(*ctx.dataModule, detailId))
        load(*item);
    m_exit->setFocus();
}

QLineEdit* DetailViewDialog::addField(QGridLayout* grid, int row, int column, const QString& caption,
                                      int chars)
{
    auto* edit = new QLineEdit;
    edit->setReadOnly(true);
    // Naming the field after its caption is what lets shown() find it.
    edit->setObjectName(caption);
    // The width fits the given number of 'N' characters, at least 2, plus 12 pixels; Reason code,
    // at 1 character, is therefore measured as "NN".
    edit->setFixedWidth(edit->fontMetrics().horizontalAdvance(QString(qMax(chars, 2), QLatin1Char('N'))) +
                        12);
    auto* label = new QLabel(caption);
    label->setBuddy(edit);
    grid->addWidget(label, row, column, Qt::AlignRight);
    grid->addWidget(edit, row, column + 1, Qt::AlignLeft);
    // The order in m_fields is the order of the addField calls, which is the order load assigns
    // the texts.
    m_fields.append(edit);
    return edit;
}

void DetailViewDialog::load(const ItemDetail& item)
{
    const QStringList texts{item.dealer,
                            item.series,
                            item.serial,
                            item.status,
                            item.policeReport,
                            item.reasonCode,
                            dateText(item.issued),
                            dateText(item.assigned),
                            dateText(item.received),
                            dateText(item.modified),
                            item.clerk};
    // Both bounds are checked, so a length mismatch leaves the extra fields blank instead of
    // indexing past either list.
    for (qsizetype i = 0; i < m_fields.size() && i < texts.size(); ++i)
        m_fields[i]->setText(texts[i]);
}

QString DetailViewDialog::shown(const QString& caption) const
{
    // The first field with a matching caption wins; an unknown caption gives an empty string.
    for (const QLineEdit* field : m_fields)
        if (field->objectName() == caption)
            return field->text();
    return {};
}

} // namespace dv
