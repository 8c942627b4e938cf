/*
 * Builds the Details page from three parts stacked top to bottom: the record fields with the
 * navigator, the defect groups, and the two memos, which take the spare height. Each entry widget
 * is bound to its record field through m_form, so loading a record and noticing edits both go
 * through RecordForm. The page turns form edits, navigator clicks and leaving the transaction date
 * into its own signals. An event filter on the two navigator buttons and "Action" reports the
 * navigator's focus and opens Action's list when it is entered empty.
 */
#include "doctrack/screens/tracking_details_page.h"

#include "database/field_names.h"
#include "doctrack/tracking_record.h"
#include "shell/command_connection.h"
#include "shell/dialog_parts.h"
#include "shell/entry_rules.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace dv {

namespace {

// Each width goes to the field's maker; the transaction ID's width also goes to entry::upperCase.
constexpr int kTransactionIdWidth = 15;
constexpr int kVoidWidth = 80;
constexpr int kDealerNameWidth = 35;
// The defect groups in rows of this many.
constexpr int kGroupsPerRow = 4;

// StrongFocus lets both Tab and a click give the button the focus, so the FocusIn that eventFilter
// turns into navigating() arrives either way.
QToolButton* makeNavigatorButton(Qt::ArrowType arrow, const QString& hint)
{
    auto* button = new QToolButton;
    button->setArrowType(arrow);
    button->setToolTip(hint);
    button->setStatusTip(hint);
    button->setFocusPolicy(Qt::StrongFocus);
    return button;
}

} // namespace

// The build functions create the widgets and set the member pointers, so they must run before the
// connections and filters below that use those pointers.
TrackingDetailsPage::TrackingDetailsPage(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(8);
    layout->addWidget(buildRecordFields());
    layout->addWidget(buildDefectGroups());
    layout->addWidget(buildMemos(), 1);
    connectCommand(&m_form, &RecordForm::edited, this, &TrackingDetailsPage::edited);
    connectCommand(m_prior, &QToolButton::clicked, this, &TrackingDetailsPage::priorClicked);
    connectCommand(m_next, &QToolButton::clicked, this, &TrackingDetailsPage::nextClicked);
    connectCommand(m_transactionDate, &QDateEdit::editingFinished, this,
                   &TrackingDetailsPage::transactionDateLeft);
    // The static_casts give the initializer list one element type. Filtering these three widgets
    // is what lets eventFilter see their focus changes.
    for (QWidget* watched :
         {static_cast<QWidget*>(m_prior), static_cast<QWidget*>(m_next), static_cast<QWidget*>(m_action)})
        watched->installEventFilter(this);
}

QWidget* TrackingDetailsPage::buildRecordFields()
{
    m_transactionId = makeTextField(QString(), kTransactionIdWidth);
    entry::upperCase(m_transactionId, kTransactionIdWidth);
    m_transactionDate = makeDateField(QString());
    m_dueDate = makeDateField(QString());
    m_action = new QComboBox;
    m_dealership = makeTextField(QString(), kDealerNameWidth);
    // Dealership is not bound to the form; it only shows the name passed to showRecord, and
    // NoFocus makes Tab skip it.
    m_dealership->setReadOnly(true);
    m_dealership->setFocusPolicy(Qt::NoFocus);
    m_prior = makeNavigatorButton(Qt::LeftArrow, QStringLiteral("Prior record"));
    m_next = makeNavigatorButton(Qt::RightArrow, QStringLiteral("Next record"));

    m_form.bind(field::TransactionNumber, m_transactionId);
    m_form.bind(field::TransactionDate, m_transactionDate);
    m_form.bind(field::DueDate, m_dueDate);
    // Action is bound with the notice-level pairs: the list shows the first text of each pair and
    // the record keeps the second.
    m_form.bind(field::Status, m_action, noticeLevelChoices());

    auto* box = new QWidget;
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(8);
    // Each place call fills two columns, the label right-aligned and the widget left-aligned, so
    // the fields use columns 0 to 5. Column 6 stretches to keep them at the left.
    const auto place = [grid](const QString& caption, QWidget* widget, int row, int column) {
        grid->addWidget(makeFieldLabel(caption, widget), row, column, Qt::AlignRight);
        grid->addWidget(widget, row, column + 1, Qt::AlignLeft);
    };
    place(QStringLiteral("Transaction ID"), m_transactionId, 0, 0);
    place(QStringLiteral("Transaction date"), m_transactionDate, 0, 2);
    place(QStringLiteral("Due date"), m_dueDate, 0, 4);
    place(QStringLiteral("Action"), m_action, 1, 0);
    place(QStringLiteral("Dealership"), m_dealership, 1, 2);
    grid->setColumnStretch(6, 1);

    auto* navigator = new QHBoxLayout;
    navigator->setSpacing(2);
    navigator->addWidget(m_prior);
    navigator->addWidget(m_next);
    // The navigator spans row 1, columns 4 and 5, under "Due date" and beside "Dealership".
    grid->addLayout(navigator, 1, 4, 1, 2, Qt::AlignLeft);
    return box;
}

// `at` counts the groups placed: group `at` goes to row at / 4, column at % 4. With the ten
// groups, rows 0 and 1 are full and row 2 holds groups 8 and 9 in columns 0 and 1.
QWidget* TrackingDetailsPage::buildDefectGroups()
{
    auto* box = new QWidget;
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(6);
    int at = 0;
    for (const DefectGroup& group : defectGroups()) {
        auto* frame = new QGroupBox(group.caption);
        auto* boxes = new QVBoxLayout(frame);
        boxes->setSpacing(2);
        for (qsizetype i = 0; i < group.boxes.size(); ++i) {
            // The note is inserted just before the box at noteAt. For example, "Sales Tax Stamp"
            // has noteAt 2, so its note sits between "Exemption does not apply" and "Not signed".
            // A note with noteAt at or past the last box is never shown.
            if (!group.note.isEmpty() && i == group.noteAt) {
                auto* note = new QLabel(group.note);
                note->setIndent(4);
                boxes->addWidget(note);
            }
            auto* check = new QCheckBox(group.boxes[i].caption);
            // The box carries its field name as its object name, so findChild can find it by that
            // name.
            check->setObjectName(group.boxes[i].field);
            m_form.bind(group.boxes[i].field, check);
            boxes->addWidget(check);
        }
        // The stretch keeps a short group's boxes at the top when another group in its row is
        // taller.
        boxes->addStretch();
        grid->addWidget(frame, at / kGroupsPerRow, at % kGroupsPerRow);
        ++at;
    }
    auto* voidGroup = new QGroupBox(QStringLiteral("VOID"));
    auto* voidLayout = new QHBoxLayout(voidGroup);
    m_void = new QLineEdit;
    entry::anyCase(m_void, kVoidWidth);
    voidLayout->addWidget(makeFieldLabel(QStringLiteral("Description"), m_void));
    voidLayout->addWidget(m_void, 1);
    m_form.bind(field::Void, m_void);
    // VOID takes the next cell and spans the rest of that row. With ten groups, at is 10: row 2,
    // column 2, spanning 4 - 2 = 2 columns.
    grid->addWidget(voidGroup, at / kGroupsPerRow, at % kGroupsPerRow, 1, kGroupsPerRow - at % kGroupsPerRow);
    return box;
}

QWidget* TrackingDetailsPage::buildMemos()
{
    auto* box = new QWidget;
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    const auto memo = [&](const QString& caption, const QString& name) {
        auto* group = new QGroupBox(caption);
        auto* edit = new QPlainTextEdit;
        // Tab moves to the next field instead of typing a tab into the memo.
        edit->setTabChangesFocus(true);
        (new QVBoxLayout(group))->addWidget(edit);
        row->addWidget(group);
        m_form.bind(name, edit);
        return edit;
    };
    m_notes = memo(QStringLiteral("Notes"), field::Notes);
    m_dealerNotes = memo(QStringLiteral("Dealer Notes"), field::DealerNotes);
    return box;
}

// The form loads the values the page binds; the dealer's name is set apart because Dealership is
// not bound.
void TrackingDetailsPage::showRecord(const QVariantMap& values, const QString& dealerName)
{
    m_form.load(values);
    m_dealership->setText(dealerName);
}

void TrackingDetailsPage::setFieldsEnabled(bool enabled)
{
    m_form.setEnabled(enabled);
}

// The navigator is switched apart from the fields because the marks enable the two separately.
void TrackingDetailsPage::setNavigatorEnabled(bool enabled)
{
    m_prior->setEnabled(enabled);
    m_next->setEnabled(enabled);
}

// Moving between Prior and Next gives a FocusOut and then a FocusIn, so navigating() ends up true.
bool TrackingDetailsPage::eventFilter(QObject* watched, QEvent* event)
{
    const bool in = event->type() == QEvent::FocusIn;
    if (in || event->type() == QEvent::FocusOut) {
        if (watched == m_prior || watched == m_next)
            Q_EMIT navigating(in);
        // Entering "Action" while it is empty opens its list.
        if (watched == m_action && in && m_action->currentIndex() < 0 && m_action->isEnabled())
            QTimer::singleShot(0, m_action, [this] {
                // The popup is opened after the focus event has been handled. Focus may have moved
                // on before the zero-delay timer fires, hence the second check. Because m_action
                // is the context object, the call is dropped if the combo box is destroyed first.
                if (m_action->hasFocus())
                    m_action->showPopup();
            });
    }
    // The filter never consumes an event; the watched widgets still get every event.
    return QWidget::eventFilter(watched, event);
}

} // namespace dv
