#pragma once

#include <QString>
#include <QVariantMap>

namespace dv {

class Prompter;
class TableCursor;
class DataModule;

// The caption of the Dealer Edit button that opens a dealer's contacts (two
// blanks between the words), which the contact screen's caption repeats.
inline const QString kContactNamesCaption = QStringLiteral("Contact  Names");

// "<dealer name> (Contact  Names)".
QString contactScreenCaption(const QString& dealerName);

// The values a new contact starts with: the phone and FAX numbers of the contact
// that is current in `contacts` (both empty when the dealer has none yet).
QVariantMap newContactValues(const TableCursor& contacts);

// Deletes the current contact of the current dealer after the clerk confirms
// "Delete <name>". True when it was deleted.
bool deleteContact(DataModule& dm, Prompter& prompter, const QString& nameEntry);

} // namespace dv
