#pragma once

#include "core/text_rules.h"

#include <QList>
#include <QString>

class QDateEdit;
class QLabel;
class QLayout;
class QLineEdit;
class QPushButton;
class QWidget;

namespace dv {

// Pieces shared by the small dialogs of the shell.

// A sunken status line at the foot of a screen, one line high even while empty and
// however tall the screen is made.
QLabel* makeStatusLine(const QString& text);
// The caption of a field, its mnemonic leading to `buddy`, never narrower than its
// text is drawn.
QLabel* makeFieldLabel(const QString& caption, QWidget* buddy);
// A push button with its long hint; never the default unless made so.
QPushButton* makeButton(const QString& caption, const QString& hint);
// A one-line text field wide enough for `characters` typical characters, with its
// long hint, that takes the characters of `kind` only (never a line break).
QLineEdit* makeTextField(const QString& hint, int characters, TextKind kind = TextKind::SingleLine);
// A date field with a calendar drop-down that can also be blank (no date): blank
// is its minimum date, shown without text; RecordForm reads it as an empty date.
// The calendar of a blank field opens on the current month. Delete or Backspace
// with the whole date selected makes the field blank again.
QDateEdit* makeDateField(const QString& hint);
// Lays out a small dialog: its fields, a row of right-aligned buttons, and the
// status line along the foot. A taller dialog gives the extra height to the fields
// that can grow (grids), or leaves it empty above the buttons.
void layOutDialog(QWidget* dialog, QLayout* fields, const QList<QPushButton*>& buttons, QLabel* statusLine);
// Makes `widget` a dialog window without border icons (title only).
void removeBorderIcons(QWidget* widget);

} // namespace dv
