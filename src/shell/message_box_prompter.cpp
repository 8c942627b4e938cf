/*
 * Shows the clerk's message boxes for the Prompter interface. Each of the four calls goes through
 * one local helper, which builds a modal QMessageBox over the application's active window, waits
 * for it to close and returns the button that was pressed. confirm then turns that button into a
 * Prompter answer.
 */
#include "shell/message_box_prompter.h"

#include <QApplication>
#include <QMessageBox>

namespace dv {

namespace {

QMessageBox::StandardButton show(QMessageBox::Icon icon, const QString& title, const QString& text,
                                 QMessageBox::StandardButtons buttons,
                                 QMessageBox::StandardButton defaultButton)
{
    // Message texts use "\r" for their line breaks.
    QString shown = text;
    // Each "\r" becomes "\n" so that QMessageBox breaks the text into lines; a text with no "\r"
    // shows unchanged.
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // When no window is active, activeWindow() returns null and the box opens without a parent.
    QMessageBox box(icon, title, shown, buttons, QApplication::activeWindow());
    box.setDefaultButton(defaultButton);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

} // namespace

void MessageBoxPrompter::error(const QString& text)
{
    show(QMessageBox::Critical, QStringLiteral("Error"), text, QMessageBox::Ok, QMessageBox::Ok);
}

void MessageBoxPrompter::warning(const QString& text)
{
    show(QMessageBox::Warning, QStringLiteral("Warning"), text, QMessageBox::Ok, QMessageBox::Ok);
}

void MessageBoxPrompter::information(const QString& text)
{
    show(QMessageBox::Information, QStringLiteral("Information"), text, QMessageBox::Ok, QMessageBox::Ok);
}

Prompter::Answer MessageBoxPrompter::confirm(const QString& text, Buttons buttons)
{
    // The default set is Yes and No, with Yes preferred. YesNoCancel adds Cancel. YesCancel swaps
    // No for Cancel. OkCancel gives Ok and Cancel, with Ok preferred.
    QMessageBox::StandardButtons set = QMessageBox::Yes | QMessageBox::No;
    QMessageBox::StandardButton preferred = QMessageBox::Yes;
    if (buttons == Buttons::YesNoCancel) {
        set |= QMessageBox::Cancel;
    } else if (buttons == Buttons::YesCancel) {
        set = QMessageBox::Yes | QMessageBox::Cancel;
    } else if (buttons == Buttons::OkCancel) {
        set = QMessageBox::Ok | QMessageBox::Cancel;
        preferred = QMessageBox::Ok;
    }
    switch (show(QMessageBox::Question, QStringLiteral("Confirm"), text, set, preferred)) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    case QMessageBox::Ok:
        return Answer::Ok;
    // Cancel, and any result not listed above, comes back as Cancel.
    default:
        return Answer::Cancel;
    }
}

} // namespace dv
