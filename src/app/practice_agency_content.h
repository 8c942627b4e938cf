#pragma once

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace dv::practice {

// What the practice agency holds, as its clerks would have entered it: the agency's
// profile, its templates, its dealers with their contacts and the stock received
// from the state. The maker (practice_agency.cpp) enters it through the program's
// own commands, on the days given here (days before the agency is made).

// The clerks of the practice agency; every stamp and history row names one.
inline const QString kSupervisor = QStringLiteral("MROSS");
inline const QString kCounterClerk = QStringLiteral("JLEE");
inline const QString kStockClerk = QStringLiteral("TKANE");

// Descriptions of the templates the maker's later steps name.
inline const QString kPassenger = QStringLiteral("PASSENGER");
inline const QString kCommercialTruck = QStringLiteral("COMMERCIAL TRUCK");
inline const QString kMotorcycle = QStringLiteral("MOTORCYCLE");
inline const QString kDealerPlate = QStringLiteral("DEALER PLATE");
inline const QString kTemporaryTags = QStringLiteral("TEMPORARY TAG FORMS");
inline const QString kUniversalForms = QStringLiteral("UNIVERSAL FORMS");
QString yearDecal(int year);
QString monthDecal(int year);

// The Agency Information entries.
QVariantMap agencyProfile();

// An Inventory Templates entry; a `retired` template is retired once its stock has
// gone back to the state.
struct TemplateEntry
{
    QString description;
    QString tagType;
    QString tagCode;
    QString invType; // "D" item by item, "N" series only, "Q" quantities only
    QString beginTemplate;
    QString endTemplate;
    bool retired = false;
};
// `year` is this year: its decals, and last year's (retired).
QList<TemplateEntry> templates(int year);

// A dealer's Dealer Edit entries and the entries of its contacts.
struct DealerEntry
{
    QVariantMap dealer;
    QList<QVariantMap> contacts;
};
QList<DealerEntry> dealers();

// One series received from the state: `firstSerial` empty continues right after the
// template's previous series (quantities-only series carry no serials); `units`
// counts items, whole cases for plates counted in cases.
struct ReceiptEntry
{
    int daysAgo = 0;
    QString clerk;
    QString description;
    QString firstSerial;
    int units = 0;
};
// In the order received.
QList<ReceiptEntry> receipts(int year);

// A manual order shipped to a dealer (`dealer` indexes dealers()), `units` as the
// Assign New Dealer Inventory screen ships them (whole cases for plates counted in
// cases); whether its packing list was printed the same day, and whether the
// dealer's receipt of it was marked later.
struct ShipmentEntry
{
    int daysAgo = 0;
    QString clerk;
    int dealer = 0;
    QString description;
    int units = 0;
    bool printed = false;
    bool received = false;
};
// In the order shipped.
QList<ShipmentEntry> shipments(int year);

// Commercial plates from years back: a series received, part of it shipped to a dealer who
// received it and later sent the rest back, the remainder returned to the state. Nothing of
// it is left, so a purge at its default date (three years back) removes the series, its
// items and the dealer's empty group.
ReceiptEntry retiredReceipt();
ShipmentEntry retiredShipment();
inline constexpr int kRetiredStockReturnedDaysAgo = 1200;

// A document-tracking record as the Document Tracking screen saves it: a dealer's
// transaction (`dealer` indexes dealers()) that came back incomplete, entered
// `daysAgo` days before today, with its notice level, the defect flags that are
// set, and its texts. The due date is 14 days after the transaction, as the screen
// sets it.
struct TrackingEntry
{
    int daysAgo = 0;
    QString clerk;
    int dealer = 0;
    QString transactionNumber;
    int transactionDaysAgo = 0;
    QString status;
    QStringList flags;
    QString voidText;
    QString notes;
    QString dealerNotes;
};
// Open records of several dealers, some of them overdue, so that every notice
// (incomplete work, reminder, overdue reminder, final notice) can be printed.
QList<TrackingEntry> trackingRecords();

} // namespace dv::practice

namespace dv::practice {

// Blank title forms, received as New Title Inventory receives them under the title
// forms' template, and a title file from the host with three titles, registered for
// printing: enough for a clerk to print it, note a jammed form and balance the run.
inline const QString kTitleForms = QStringLiteral("TITLE FORMS");
// The series of title forms (`daysAgo`, clerk, its first serial and count).
ReceiptEntry titleFormReceipt();
// The host's title file of `today` ("DVTITLE.yyyymmdd") and its print lines.
QString titleFileName(const QDate& today);
QByteArray titleFileContents();

} // namespace dv::practice
