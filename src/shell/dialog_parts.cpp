#include "shell/dialog_parts.h"

#include "shell/entry_rules.h"

#include "core/clock.h"

#include <QCalendarWidget>
#include <QDateEdit>
#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace dv {

namespace {

// True when a widget of `layout` (at any depth) wants to grow in height. Asked of
// the widgets themselves: the layout's own answer would be cached while they are
// not yet in their window.
bool growsInHeight(const QLayout* layout)
{
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (const QWidget* widget = item->widget();
            widget && widget->sizePolicy().expandingDirections().testFlag(Qt::Vertical))
            return true;
        if (const QLayout* inner = item->layout(); inner && growsInHeight(inner))
            return true;
    }
    return false;
}

// The blank of a date field: before any date the agency records.
const QDate kBlankDate(1900, 1, 1);

// A date field that can be blank; see makeDateField().
class BlankableDateEdit : public QDateEdit
{
public:
    BlankableDateEdit()
    {
        setCalendarPopup(true);
        setMinimumDate(kBlankDate);
        setSpecialValueText(QStringLiteral(" "));
        setDate(kBlankDate);
        calendarWidget()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The drop-down shows the field's date; a blank one would open it in 1900.
        if (watched == calendarWidget() && event->type() == QEvent::Show && date() == minimumDate()) {
            const QDate today = Clock::currentDateTime().date();
            calendarWidget()->setCurrentPage(today.year(), today.month());
        }
        return QDateEdit::eventFilter(watched, event);
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        const bool erase = event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace;
        if (erase && event->modifiers() == Qt::NoModifier && lineEdit()->selectedText() == text() &&
            date() != minimumDate()) {
            setDate(minimumDate()); // tells userDateChanged() like any edit of the date
            return;
        }
        QDateEdit::keyPressEvent(event);
    }
};

} // namespace

QLabel* makeStatusLine(const QString& text)
{
    auto* line = new QLabel(text);
    line->setFrameShape(QFrame::Panel);
    line->setFrameShadow(QFrame::Sunken);
    line->setContentsMargins(4, 1, 4, 1);
    line->setMinimumHeight(line->fontMetrics().height() + 6); // one line high even while empty
    // ...and never more: a taller window gives its room to the screen's body.
    line->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    return line;
}

QLabel* makeFieldLabel(const QString& caption, QWidget* buddy)
{
    auto* label = new QLabel(caption);
    label->setBuddy(buddy);
    // The underlined mnemonic letter is drawn apart from its neighbour, so a kerned
    // pair there ("&Tag") is drawn wider than the label measures it: the label keeps
    // room for its text without kerning.
    QFont unkerned = label->font();
    unkerned.setKerning(false);
    const int drawnWidth =
        QFontMetrics(unkerned).horizontalAdvance(QString(caption).remove(QLatin1Char('&')));
    label->setMinimumWidth(std::max(label->sizeHint().width(), drawnWidth));
    return label;
}

QPushButton* makeButton(const QString& caption, const QString& hint)
{
    auto* button = new QPushButton(caption);
    button->setStatusTip(hint);
    button->setToolTip(hint);
    button->setAutoDefault(false);
    button->setMinimumWidth(88);
    return button;
}

QDateEdit* makeDateField(const QString& hint)
{
    auto* edit = new BlankableDateEdit;
    edit->setStatusTip(hint);
    edit->setToolTip(hint);
    return edit;
}

QLineEdit* makeTextField(const QString& hint, int characters, TextKind kind)
{
    auto* edit = new QLineEdit;
    entry::setTextKind(edit, kind);
    edit->setStatusTip(hint);
    edit->setToolTip(hint);
    // Room for the frame and margins of the field besides its text.
    edit->setFixedWidth(edit->fontMetrics().horizontalAdvance(QString(characters, QLatin1Char('N'))) + 16);
    return edit;
}

void layOutDialog(QWidget* dialog, QLayout* fields, const QList<QPushButton*>& buttons, QLabel* statusLine)
{
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addStretch();
    for (QPushButton* button : buttons)
        buttonRow->addWidget(button);

    auto* body = new QVBoxLayout;
    body->setContentsMargins(16, 16, 16, 8);
    body->setSpacing(14);
    // A taller dialog gives its extra height to what can grow among its fields (a
    // grid); with nothing to grow, the fields keep their size and the buttons stay
    // at the foot.
    const bool fieldsGrow = growsInHeight(fields);
    body->addLayout(fields, fieldsGrow ? 1 : 0);
    if (!fieldsGrow)
        body->addStretch(1);
    body->addLayout(buttonRow);

    auto* layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(body, 1);
    layout->addWidget(statusLine);
}

void removeBorderIcons(QWidget* widget)
{
    widget->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
}

} // namespace dv
