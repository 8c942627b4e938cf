#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace dv::ini_text {

// The text of a settings file split into lines, or why it is not one. A settings file
// is UTF-8 text whose lines are blank, comments (";" or "#"), section headers
// "[name]", or "key=value" lines inside a section.
struct Parsed
{
    QStringList lines;
    QString problem; // empty when the text is a settings file; never quotes a line
};

Parsed parse(const QByteArray& bytes);

// The value of `name` in `section` (names without regard to case), its ends trimmed;
// a null text when absent.
QString findValue(const QStringList& lines, const QString& section, const QString& name);

// Replaces the value of `name` in `section`, or adds the key at the end of the
// section, or the section at the end of the text. Every other line stays as it was.
void setValue(QStringList& lines, const QString& section, const QString& name, const QString& value);

// The lines as file contents: "\n" after each, trailing blank lines dropped.
QByteArray toBytes(QStringList lines);

} // namespace dv::ini_text
