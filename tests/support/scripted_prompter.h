#pragma once

#include "core/prompter.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace dv::test {

// A Prompter for tests: records every message shown ("error: text", "warning: ...",
// "information: ...", "confirm: ...") and answers confirmations from a queue set in
// advance. An unscripted confirmation fails the test.
class ScriptedPrompter : public Prompter
{
public:
    void error(const QString& text) override { shown.append(QStringLiteral("error: ") + text); }
    void warning(const QString& text) override { shown.append(QStringLiteral("warning: ") + text); }
    void information(const QString& text) override { shown.append(QStringLiteral("information: ") + text); }
    Answer confirm(const QString& text, Buttons buttons) override;

    void setNextAnswer(Answer answer) { answers.append(answer); }
    // The texts shown, without their kind.
    QStringList texts() const;
    QString last() const { return shown.isEmpty() ? QString() : shown.last(); }
    void clear() { shown.clear(); }

    QStringList shown;
    QList<Answer> answers;
    QList<Buttons> buttonSets;
};

} // namespace dv::test
