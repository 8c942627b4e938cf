#include "shell/dialog_parts.h"

#include "shell/entry_rules.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace dv {

QLabel* makeStatusLine(const QString& text)
{
    auto* line = new QLabel(text);
    line->setFrameShape(QFrame::Panel);
    line->setFrameShadow(QFrame::Sunken);
    line->setContentsMargins(4, 1, 4, 1);
    line->setMinimumHeight(line->fontMetrics().height() + 6); // one line high even while empty
    return line;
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
    body->addLayout(fields);
    body->addLayout(buttonRow);

    auto* layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(body);
    layout->addWidget(statusLine);
}

void removeBorderIcons(QWidget* widget)
{
    widget->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
}

} // namespace dv
