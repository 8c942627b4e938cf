/*
 * Loads a text file of "id=text" lines into a map once and then serves texts by id, cut to a
 * maximum length. Both kinds of failure are reported through the Prompter and give an empty or
 * false result instead of throwing.
 */
#include "core/string_resources.h"

#include "core/prompter.h"

#include <QFile>
#include <QTextStream>

namespace dv {

bool StringResources::load(const QString& programDirectory)
{
    // No separator is added, so programDirectory must already end in "/", as
    // productFilesDirectory's answer does.
    const QString path = programDirectory + QLatin1String(fileName);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        m_prompter.error(QStringLiteral("Unable to load ") + path);
        return false;
    }
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString line = in.readLine();
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // Skips lines with no "=" (eq is -1), lines that begin with it (eq is 0), and "#" lines.
        // For example, "12= Ready" stores " Ready" under 12, keeping the space after "=", and a
        // later line with the same id replaces the earlier one.
        if (eq <= 0 || line.startsWith(QLatin1Char('#')))
            continue;
        bool ok = false;
        const int id = line.left(eq).trimmed().toInt(&ok);
        // A line whose part before "=" is not a number is dropped without any message.
        if (ok)
            m_strings.insert(id, line.mid(eq + 1));
    }
    m_loaded = true;
    return true;
}

QString StringResources::loadStringResource(int id, int maxLength) const
{
    if (!m_loaded) {
        m_prompter.error(QStringLiteral("String resource table not initialized."));
        return QString();
    }
    const auto it = m_strings.constFind(id);
    if (it == m_strings.constEnd()) {
        m_prompter.error(QStringLiteral("String resource %1 not found.").arg(id));
        return QString();
    }
    return it->left(maxLength);
}

} // namespace dv
