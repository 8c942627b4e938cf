/*
 * Checks that bytes from the host are text of one byte a character before any check of their kind,
 * and escapes control characters for messages. receivedFileRefusal runs textRefusal first, which
 * stops at a byte-order mark or at the first NUL or disallowed control byte and names its line,
 * and only then hands INVBatch.dv to inventoryBatchRefusal.
 */
#include "host/host_file_checks.h"

#include "host/inventory_batch.h"

namespace dv {

namespace {

bool isAllowedControl(char c)
{
    return c == '\t' || c == '\n' || c == '\f' || c == '\r';
}

bool startsWithByteOrderMark(const QByteArray& contents)
{
    // The four-byte mark is built with its length given, because a literal that starts with NUL
    // would otherwise be taken as empty.
    return contents.startsWith("\xff\xfe") || contents.startsWith("\xfe\xff") ||
           contents.startsWith(QByteArray("\x00\x00\xfe\xff", 4));
}

// The line (from 1) that the byte at `offset` is on.
qsizetype lineOf(const QByteArray& contents, qsizetype offset)
{
    return contents.left(offset).count('\n') + 1;
}

// Why the bytes are not text of one byte a character; empty when they are.
QString textRefusal(const QByteArray& contents)
{
    if (startsWithByteOrderMark(contents))
        return QStringLiteral("it is written in UTF-16 or UTF-32, not in text of one byte a character");
    for (qsizetype i = 0; i < contents.size(); ++i) {
        const char c = contents.at(i);
        // NUL is tested first so it gets its own message rather than the control-character one.
        if (c == '\0')
            return QStringLiteral("line %1 holds a NUL byte, so it is not a text file")
                .arg(lineOf(contents, i));
        // The cast to uchar keeps bytes 0x80 and above (negative when char is signed) out of the
        // control test, so Latin-1 letters pass; DEL (0x7f) is refused.
        if ((uchar(c) < 0x20 && !isAllowedControl(c)) || c == '\x7f')
            return QStringLiteral("line %1 holds the control character %2, so it is not a text file")
                .arg(lineOf(contents, i))
                .arg(withControlsEscaped(QString(QLatin1Char(c))));
    }
    return {};
}

} // namespace

QString receivedFileRefusal(const QString& name, const QByteArray& contents)
{
    if (QString refusal = textRefusal(contents); !refusal.isEmpty())
        return refusal;
    if (name == inventoryBatchFileName())
        return inventoryBatchRefusal(contents);
    // Any name other than the batch passes once its bytes are text.
    return {};
}

QString withControlsEscaped(const QString& text)
{
    QString shown;
    shown.reserve(text.size());
    for (const QChar c : text) {
        if (c == QLatin1Char('\r'))
            shown += QLatin1String("\\r");
        else if (c == QLatin1Char('\n'))
            shown += QLatin1String("\\n");
        else if (c == QLatin1Char('\t'))
            shown += QLatin1String("\\t");
        else if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            shown += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else
            shown += c;
    }
    return shown;
}

} // namespace dv
