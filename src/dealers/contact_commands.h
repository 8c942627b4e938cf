#pragma once

#include <QString>
#include <QVariantMap>

namespace dv {

class Prompter;
class TableView;
class TDM1;

// The caption of the Dealer Edit button that opens a dealer's contacts (two
// blanks between the words), which the contact screen's caption repeats.
inline const QString kContactNamesCaption = QStringLiteral("Contact  Names");

// "<dealer name> (Contact  Names)".
QString ContactScreenCaption(const QString& dealerName);

// The values a new contact starts with: the phone and FAX numbers of the contact
// that is current in `contacts` (both empty when the dealer has none yet).
QVariantMap NewContactValues(const TableView& contacts);

// Deletes the current contact of the current dealer after the clerk confirms
// "Delete <name>". True when it was deleted.
bool DeleteContact(TDM1& dm, Prompter& prompter, const QString& nameEntry);

} // namespace dv
