#pragma once

#include <QByteArray>
#include <QString>

namespace dv {

// Whether the bytes a host file came with are text of its kind. Every host file is text
// of one byte a character: a file in UTF-16 or UTF-32 (a byte-order mark), with a NUL
// byte, or with a control character other than tab, line feed, form feed and carriage
// return is refused; INVBatch.dv must also pass the batch's line check
// (inventoryBatchRefusal). Returns why the file is refused, empty when it is not; the
// reason shows what came from outside with its control characters escaped.
QString receivedFileRefusal(const QString& name, const QByteArray& contents);

// `text` with each control character written out ("\r", "\n", "\t", else "\xNN"), so
// that what came from outside shows whole and plainly in a message or a log.
QString withControlsEscaped(const QString& text);

} // namespace dv
