/*
 * Converts steps to and from the clerk's wording, using the patterns in kindInfos. printStep
 * replaces each placeholder with its argument, as a number or as a name from its list. parseStep
 * builds a regular expression from each pattern in turn and maps the captured text back to numbers
 * or list indexes. The two must stay inverse, since printedStepsReadBack checks that printing then
 * parsing returns the same step.
 */
#include "model/step_printer.h"

#include <QRegularExpression>
#include <stdexcept>

namespace dv::test::model {

namespace {

// A placeholder of a pattern: its list letter (none for a number) and its argument.
const QRegularExpression& placeholder()
{
    // A single digit follows the list letter, so a pattern can address only arguments 0 to 9.
    static const QRegularExpression re(QStringLiteral("\\{([tslhf]?)(\\d)\\}"));
    return re;
}

QStringList namesOf(const QString& list)
{
    // Every list letter except t is a letter list; t lists the templates by tag code.
    if (list != QLatin1String("t"))
        return letters(list.at(0));
    QStringList names;
    for (const ModelTemplate& t : modelTemplates())
        names.append(t.tagCode);
    return names;
}

QString argumentText(const QString& list, int value)
{
    // An index outside its list prints as ?, which parseStep cannot map back to a step.
    return list.isEmpty() ? QString::number(value) : namesOf(list).value(value, QStringLiteral("?"));
}

} // namespace

QString printStep(const Step& step)
{
    const QString& pattern = kindInfo(step.kind).pattern;
    QString out;
    qsizetype from = 0;
    for (const QRegularExpressionMatch& m : placeholder().globalMatch(pattern)) {
        out += pattern.mid(from, m.capturedStart() - from);
        // An argument missing from the step prints as 0 through value().
        out += argumentText(m.captured(1), step.args.value(m.captured(2).toInt()));
        from = m.capturedEnd();
    }
    return out + pattern.mid(from);
}

std::optional<Step> parseStep(const QString& line)
{
    for (const KindInfo& info : kindInfos()) {
        QString re = QStringLiteral("^");
        QList<QRegularExpressionMatch> holders;
        qsizetype from = 0;
        for (const QRegularExpressionMatch& m : placeholder().globalMatch(info.pattern)) {
            re += QRegularExpression::escape(info.pattern.mid(from, m.capturedStart() - from));
            // Numbers take digits only, so a negative argument never reads back. Names match
            // lazily up to the next literal text.
            re += m.captured(1).isEmpty() ? QStringLiteral("(\\d+)") : QStringLiteral("(\\S+?)");
            holders.append(m);
            from = m.capturedEnd();
        }
        re += QRegularExpression::escape(info.pattern.mid(from)) + QStringLiteral("$");
        const QRegularExpressionMatch found = QRegularExpression(re).match(line.trimmed());
        if (!found.hasMatch())
            continue;
        // args is sized by the placeholder count and filled at each placeholder's digit. A
        // pattern's digits must therefore be 0 to n-1, each used once.
        Step step{info.kind, QList<int>(holders.size())};
        bool ok = true;
        for (qsizetype i = 0; i < holders.size(); ++i) {
            const QString list = holders[i].captured(1);
            const QString text = found.captured(int(i) + 1);
            const int value = list.isEmpty() ? text.toInt() : int(namesOf(list).indexOf(text));
            // An unknown name gives -1, which rejects this row, and the loop goes on to later
            // kinds.
            ok = ok && value >= 0;
            step.args[holders[i].captured(2).toInt()] = value;
        }
        if (ok)
            return step;
    }
    return std::nullopt;
}

QString printScript(const Script& script)
{
    QString out;
    for (qsizetype i = 0; i < script.size(); ++i)
        out += QStringLiteral("%1. %2\n").arg(i + 1, 3).arg(printStep(script[i]));
    return out;
}

Script parseScript(const QStringList& lines)
{
    Script script;
    for (const QString& line : lines) {
        const std::optional<Step> step = parseStep(line);
        if (!step)
            throw std::invalid_argument(("not a step: " + line).toStdString());
        script.append(*step);
    }
    return script;
}

} // namespace dv::test::model
