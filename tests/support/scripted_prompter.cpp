/*
 * Records each confirmation with its button set and answers from the queue in order.
 */
#include "support/scripted_prompter.h"

#include <QTest>

namespace dv::test {

Prompter::Answer ScriptedPrompter::confirm(const QString& text, Buttons buttons)
{
    shown.append(QStringLiteral("confirm: ") + text);
    buttonSets.append(buttons);
    if (answers.isEmpty()) {
        // Fails the test but still returns Cancel, so the code under test can go on.
        QTest::qFail(qPrintable(QStringLiteral("unscripted confirmation: ") + text), __FILE__, __LINE__);
        return Answer::Cancel;
    }
    return answers.takeFirst();
}

QStringList ScriptedPrompter::texts() const
{
    QStringList out;
    // Cuts after the first ": ", so "confirm: Save changes ?" gives "Save changes ?".
    for (const QString& s : shown)
        out.append(s.mid(s.indexOf(QStringLiteral(": ")) + 2));
    return out;
}

} // namespace dv::test
