#pragma once

#include <QHash>
#include <QString>

namespace dv {

class Prompter;

// The product texts, read from the text file "DVAPCSR.txt" beside the executable:
// one "number=text" line each (19001 product name, 19002 version, 19003 host
// terminal text, 19004 the About window's notice line). The file is read once.
class StringResources
{
public:
    static constexpr const char* fileName = "DVAPCSR.txt";

    explicit StringResources(Prompter& prompter) : m_prompter(prompter) {}

    // Loads the file from the program directory; on failure shows
    // "Unable to load " + directory + file name and stays unloaded.
    bool load(const QString& programDirectory);
    bool isLoaded() const { return m_loaded; }

    // String `id`, at most `maxLength` characters. Shows "String resource table not
    // initialized." when nothing is loaded and "String resource %d not found." when
    // the number is missing; both return an empty text.
    QString loadStringResource(int id, int maxLength) const;

private:
    Prompter& m_prompter;
    bool m_loaded = false;
    QHash<int, QString> m_strings;
};

} // namespace dv
