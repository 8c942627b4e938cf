#pragma once

#include <QString>
#include <QVariantMap>

namespace dv {

class Prompter;
class RecordEdit;
class DataModule;

// The entry fields the Dealer Edit screen must send back to the clerk.
enum class DealerField { None, Name, ZEBCode };

// The host names a dealer by its ZEB code, so a dealer needs that and a name.
inline const QString kDealerRequiredMessage =
    QStringLiteral("Name and ZEB Code are both required for\nautomated inventory to work correctly");
inline const QString kDealerHasGroupsMessage =
    QStringLiteral("Cannot delete dealers with inventory assigned");

// The required field missing from the entries (blanks alone count as missing):
// the name first, then the ZEB code.
DealerField missingDealerField(const QVariantMap& entries);

// What saving a dealer did: the dealer written, or the field to correct after
// the refusal was shown to the clerk.
struct DealerSaveOutcome
{
    int dealerId = 0;
    DealerField focus = DealerField::None;

    bool saved() const { return dealerId != 0; }
};

// Saves the dealer being edited (the data module's current dealer, or a new one):
// refuses with the required-fields message and writes nothing when the name or
// the ZEB code is missing, or when a ZEB code entered or changed is another
// dealer's (kZebCodeTakenMessage): the host names dealers by that code. A dealer
// that already shares its code can still be saved while the code stays as it is.
// The saved dealer becomes the current dealer.
DealerSaveOutcome saveDealer(DataModule& dm, Prompter& prompter, RecordEdit& dealer,
                             const QVariantMap& entries);

// "ZEB Code <code> is already used by <dealer name>."
QString zebCodeTakenMessage(const QString& zebCode, const QString& dealerName);

// The values a new dealer starts with: the agency's own ID as its vault and
// today as its install date.
QVariantMap newDealerValues(DataModule& dm);

// The dealer groups shipped to a dealer, whatever their status or series.
int dealerGroupCount(DataModule& dm, int dealerId);

// Deletes the current dealer with all its contacts in one transaction, after the
// clerk confirms "Delete <name>"; refused while any group was shipped to the
// dealer, counted again under the stock lock (a group shipped meanwhile from
// another PC throws dv::Error with the refusal). True when the dealer was deleted.
bool deleteDealer(DataModule& dm, Prompter& prompter, const QString& nameEntry);

} // namespace dv
