/*
 * Builds one radio button per entry of selectStatusChoices, each carrying its status letter in a
 * dynamic property, and reads the checked one back as the new status. Ok accepts and Cancel
 * rejects; choose checks a button by its caption, as a click would.
 */
#include "dealers/screens/select_status_dialog.h"

#include "core/app_context.h"
#include "core/help_library.h"
#include "dealers/dealer_group_commands.h"
#include "shell/command_connection.h"
#include "shell/dialog_parts.h"
#include "shell/screen_conventions.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace dv {

namespace {

// The name of the dynamic property under which each radio button holds its status letter;
// newStatus reads it back.
const char* const kStatusProperty = "statusLetter";

} // namespace

SelectStatusDialog::SelectStatusDialog(AppContext& ctx, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Select status"));
    removeBorderIcons(this);

    auto* box = new QGroupBox(QStringLiteral("New status"));
    auto* choices = new QVBoxLayout(box);
    for (const auto& [caption, letter] : selectStatusChoices()) {
        auto* choice = new QRadioButton(caption);
        // The letter rides on the button itself, so no separate table maps captions to letters.
        choice->setProperty(kStatusProperty, letter);
        choices->addWidget(choice);
        m_choices.append(choice);
    }

    m_ok = makeButton(QStringLiteral("Ok"), QString());
    m_cancel = makeButton(QStringLiteral("Cancel"), QString());
    // The focused button takes Enter; elsewhere Enter presses Cancel.
    m_ok->setAutoDefault(true);
    m_cancel->setAutoDefault(true);
    m_cancel->setDefault(true);
    m_status = makeStatusLine(QString());

    auto* fields = new QVBoxLayout;
    fields->addWidget(box);
    layOutDialog(this, fields, {m_ok, m_cancel}, m_status);

    ScreenConventions* conventions = ScreenConventions::adopt(
        this, *ctx.prompter, ScreenConventions::Kind::Dialog, {.exit = m_cancel}, m_status, 0, nullptr);
    conventions->setEnterMovesFocus(false);
    conventions->setHelpPage(HelpLibrary::urlForPage(QStringLiteral("select_status.html")));

    connectCommand(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connectCommand(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Fixed at the size hint once every choice is laid out, so the dialog cannot be resized.
    setFixedSize(sizeHint());
    // Focus starts on the first choice; first() needs selectStatusChoices to give at least one
    // entry.
    m_choices.first()->setFocus();
}

QString SelectStatusDialog::newStatus() const
{
    // Radio buttons in one group box are exclusive, so at most one is checked; with none checked
    // the result is empty.
    for (const QRadioButton* choice : m_choices)
        if (choice->isChecked())
            return choice->property(kStatusProperty).toString();
    return {};
}

void SelectStatusDialog::choose(const QString& caption)
{
    // Every button whose text equals the caption exactly is checked; an unknown caption checks
    // nothing and leaves the current choice as it was.
    for (QRadioButton* choice : std::as_const(m_choices))
        if (choice->text() == caption)
            choice->setChecked(true);
}

} // namespace dv
