/*
 * Defers each message as a closure over target and text. showHeld swaps the list out before
 * running it, so messages added while showing wait for the next showHeld.
 */
#include "core/held_prompter.h"

#include "core/errors.h"

namespace dv {

void HeldPrompter::error(const QString& text)
{
    m_held.append([this, text] { m_target.error(text); });
}

void HeldPrompter::warning(const QString& text)
{
    m_held.append([this, text] { m_target.warning(text); });
}

void HeldPrompter::information(const QString& text)
{
    m_held.append([this, text] { m_target.information(text); });
}

Prompter::Answer HeldPrompter::confirm(const QString& text, Buttons)
{
    // Throwing ends the command, since nothing may wait for an answer here.
    throw Error(QStringLiteral("A question cannot be asked while the stock is locked: ") + text);
}

void HeldPrompter::showHeld()
{
    const auto held = std::exchange(m_held, {});
    for (const auto& show : held)
        show();
}

} // namespace dv
