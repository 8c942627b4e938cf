#pragma once

#include <QString>

namespace dv {

class StringResources;

// The product texts of the string resources, each cut to its length: the
// program's name, version, notice line and the host terminal's text.
class ProductTexts
{
public:
    explicit ProductTexts(const StringResources& strings) : m_strings(strings) {}

    QString productName() const;  // string 19001, at most 40 characters
    QString versionText() const;  // string 19002, at most 254 characters
    QString noticeText() const;   // string 19004, at most 30 characters
    QString terminalText() const; // string 19003, at most 100 characters
    static QString stateCode() { return QStringLiteral("DV"); }

private:
    const StringResources& m_strings;
};

} // namespace dv
