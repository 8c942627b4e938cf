/*
 * Supplies the fixed content of the practice agency: the agency profile, the inventory templates,
 * ten dealers with their contacts, received series, shipments to dealers, tracking records, one
 * retired receipt and shipment, and a title-form template with its receipt and file. Every
 * function only builds and returns values (field-keyed QVariantMaps or entry structs) and writes
 * nothing. Shipments and tracking records name dealers by their position in dealers(), so that
 * list's order is part of the contract. Decal names depend on the year and come from yearDecal and
 * monthDecal, so templates, receipts and shipments for the same year use identical strings.
 */
#include "app/practice_agency_content.h"
#include "database/field_names.h"

namespace dv::practice {

namespace {

// A contact's entries, as the Dealer Contact Names screen takes them.
QVariantMap contact(const char* name, const char* title, const char* phone, const char* ext, const char* fax,
                    const char* email)
{
    QVariantMap values{{field::Name, QString::fromLatin1(name)},
                       {field::Title, QString::fromLatin1(title)},
                       {field::Phone, QString::fromLatin1(phone)},
                       {field::FAX, QString::fromLatin1(fax)},
                       {field::EMail, QString::fromLatin1(email)}};
    // Ext is added only when the extension is non-empty, so passing "" leaves the key out of the
    // map, while the other five fields are always present. ext is dereferenced, so it must not be
    // null.
    if (*ext)
        values.insert(field::Ext, QString::fromLatin1(ext));
    return values;
}

// The entries of a dealer's own fields and shipping address; the mailing address
// is added where it differs.
struct DealerFields
{
    // Every member is a Latin-1 literal converted as it stands; dealers() fills this struct by
    // position, so inserting or reordering a member shifts every later value into the wrong field.
    const char* name;
    const char* zebCode;
    const char* licence;
    const char* phone;
    const char* fax;
    const char* address;
    const char* city;
    const char* county;
    const char* zip;
    const char* route;
    const char* schedule;
};

// State is fixed to "DV" and AgencyID to "A12" for every dealer. No mailing fields are set here,
// so a dealer not passed through withMailAddress has only its shipping address.
QVariantMap dealerValues(const DealerFields& f)
{
    const auto text = [](const char* value) { return QString::fromLatin1(value); };
    return {{field::Name, text(f.name)},
            {field::ZEBCode, text(f.zebCode)},
            {field::DMVLicense, text(f.licence)},
            {field::Phone, text(f.phone)},
            {field::PhoneFax, text(f.fax)},
            {field::Address1, text(f.address)},
            {field::City, text(f.city)},
            {field::County, text(f.county)},
            {field::State, QStringLiteral("DV")},
            {field::Zip, text(f.zip)},
            {field::AgencyID, QStringLiteral("A12")},
            {field::Route, text(f.route)},
            {field::SchedCode, text(f.schedule)}};
}

// Takes the map by value and returns the extended copy. insert replaces any existing key, and
// MailState is always "DV".
QVariantMap withMailAddress(QVariantMap values, const char* address, const char* city, const char* zip)
{
    values.insert(field::MailAddress1, QString::fromLatin1(address));
    values.insert(field::MailCity, QString::fromLatin1(city));
    values.insert(field::MailState, QStringLiteral("DV"));
    values.insert(field::MailZip, QString::fromLatin1(zip));
    return values;
}

} // namespace

// For 2025 this gives "YEAR DECAL 2025"; templates, receipts and shipments all build the name
// through this function, so they agree on it exactly.
QString yearDecal(int year)
{
    return QStringLiteral("YEAR DECAL %1").arg(year);
}

// Takes the year, not a month: for 2025 it gives "MONTH DECAL 2025", one template that covers all
// twelve month letters.
QString monthDecal(int year)
{
    return QStringLiteral("MONTH DECAL %1").arg(year);
}

// County is stored as the integer 12, while every other value is text.
QVariantMap agencyProfile()
{
    return {{field::ZEBCode, QStringLiteral("V1201")},
            {field::Name, QStringLiteral("ASHFORD COUNTY TAG AGENCY")},
            {field::Address1, QStringLiteral("110 COURTHOUSE SQUARE")},
            {field::Address2, QStringLiteral("SUITE 4")},
            {field::City, QStringLiteral("HARLAN FALLS")},
            {field::State, QStringLiteral("DV")},
            {field::Zip, QStringLiteral("40355-2104")},
            {field::County, 12},
            {field::Contact, QStringLiteral("Marion Ross")},
            {field::Phone, QStringLiteral("(555) 388-1200")},
            {field::FaxPhone, QStringLiteral("(555) 388-1290")},
            {field::EMail, QStringLiteral("tagoffice@ashford-county.example")}};
}

QList<TemplateEntry> templates(int year)
{
    // Two-digit year suffix: 2025 gives "25", 2009 gives "09". For 2000, lastYy is (1999 % 100) =
    // 99, giving "99".
    const QString yy = QString::number(year % 100).rightJustified(2, QLatin1Char('0'));
    const QString lastYy = QString::number((year - 1) % 100).rightJustified(2, QLatin1Char('0'));
    // Passenger and commercial plates are counted in cases of 50 (tag types "P" and
    // "C"); a passenger serial's own shape is its mask. An upper-case letter in a
    // begin template admits the letters up to the end template's letter there: the
    // motorcycle's "M", the dealer plate's "DL", the month decal's A (January) to L
    // (December), the universal form's "U".
    return {
        {kPassenger, QStringLiteral("P"), QStringLiteral("PAS"), QStringLiteral("D"),
         QStringLiteral("a99aaa"), QStringLiteral("a99aaa")},
        {kCommercialTruck, QStringLiteral("C"), QStringLiteral("COM"), QStringLiteral("D"),
         QStringLiteral("999aaa"), QStringLiteral("999aaa")},
        {kMotorcycle, QStringLiteral("MC"), QStringLiteral("MCY"), QStringLiteral("D"),
         QStringLiteral("M9999a"), QStringLiteral("M9999a")},
        {yearDecal(year), QStringLiteral("Y"), QStringLiteral("YD") + yy, QStringLiteral("D"),
         QStringLiteral("aa99999"), QStringLiteral("aa99999")},
        {monthDecal(year), QStringLiteral("M"), QStringLiteral("MD") + yy, QStringLiteral("D"),
         QStringLiteral("A999999"), QStringLiteral("L999999")},
        {kDealerPlate, QStringLiteral("DL"), QStringLiteral("DLR"), QStringLiteral("N"),
         QStringLiteral("DL9999"), QStringLiteral("DL9999")},
        {kTemporaryTags, QStringLiteral("F"), QStringLiteral("TMP"), QStringLiteral("Q"), QString(),
         QString()},
        {kUniversalForms, QStringLiteral("R"), QStringLiteral("UNI"), QStringLiteral("D"),
         QStringLiteral("U9999999"), QStringLiteral("U9999999")},
        {kTitleForms, QStringLiteral("T"), QStringLiteral("TTL"), QStringLiteral("D"),
         QStringLiteral("99999999"), QStringLiteral("99999999")},
        {yearDecal(year - 1), QStringLiteral("Y"), QStringLiteral("YD") + lastYy, QStringLiteral("D"),
         QStringLiteral("aa99999"), QStringLiteral("aa99999"), true},
    };
}

// Ten dealers with one to three contacts each; Bayside, Millbrook and Pine Hollow also get a
// mailing address, and Pine Hollow's mail goes to a different city (NEW ARDEN) from its shipping
// address. Moving an entry changes which dealer every shipment and tracking record refers to.
QList<DealerEntry> dealers()
{
    return {
        {withMailAddress(
             dealerValues({"BAYSIDE MOTORS", "D1042", "DL-0048812", "(555) 201-4410", "(555) 201-4499",
                           "2200 HARBOR VIEW PKWY", "KESTREL BAY", "KESTREL", "40612", "1", "MON"}),
             "PO BOX 1180", "KESTREL BAY", "40613-1180"),
         {contact("MARGARET HOLLOWAY", "TITLE CLERK", "(555) 201-4410", "214", "(555) 201-4499",
                  "mholloway@baysidemotors.example"),
          contact("DEREK OYELARAN", "OFFICE MANAGER", "(555) 201-4410", "201", "(555) 201-4499",
                  "doyelaran@baysidemotors.example")}},
        {dealerValues({"HARLAN FALLS AUTO CENTER", "D2217", "DL-0051170", "(555) 388-0925", "(555) 388-0990",
                       "1475 RIVER MILL RD", "HARLAN FALLS", "ASHFORD", "40355", "0", "TUE"}),
         {contact("ROSA BETANCOURT", "BUSINESS MANAGER", "(555) 388-0925", "", "(555) 388-0990",
                  "rbetancourt@harlanfallsauto.example")}},
        {dealerValues({"NEW ARDEN MOTOR SALES", "D3308", "DL-0039954", "(555) 742-1160", "(555) 742-1169",
                       "88 COMMERCE ST", "NEW ARDEN", "LAMBERT", "40921", "3", "THU"}),
         {contact("WALTER PRZYBYLSKI", "OWNER", "(555) 742-1160", "", "(555) 742-1169",
                  "walt@newardenmotors.example"),
          contact("JUNE PRZYBYLSKI", "TITLE CLERK", "(555) 742-1160", "12", "(555) 742-1169",
                  "june@newardenmotors.example")}},
        {dealerValues({"RIVERBEND TRUCK AND TRAILER", "D4115", "DL-0062301", "(555) 388-4700",
                       "(555) 388-4745", "9 INDUSTRIAL PARK DR", "HARLAN FALLS", "ASHFORD", "40356", "0",
                       "WED"}),
         {contact("CARL DEVEREUX", "FLEET MANAGER", "(555) 388-4700", "30", "(555) 388-4745",
                  "cdevereux@riverbendtruck.example"),
          contact("ANITA SOLBERG", "TITLE CLERK", "(555) 388-4700", "32", "(555) 388-4745",
                  "asolberg@riverbendtruck.example"),
          contact("PAUL OKAFOR", "CONTROLLER", "(555) 388-4700", "11", "(555) 388-4745",
                  "pokafor@riverbendtruck.example")}},
        {dealerValues({"CEDAR RIDGE AUTO MALL", "D4410", "DL-0044728", "(555) 390-2000", "(555) 390-2055",
                       "4100 CEDAR RIDGE BLVD", "CEDAR RIDGE", "ASHFORD", "40358", "1", "MON"}),
         {contact("LINDA MARCHETTI", "TITLE CLERK", "(555) 390-2000", "105", "(555) 390-2055",
                  "lmarchetti@cedarridgeauto.example"),
          contact("SAMUEL ODUYA", "SALES MANAGER", "(555) 390-2000", "120", "(555) 390-2055",
                  "soduya@cedarridgeauto.example")}},
        {withMailAddress(
             dealerValues({"MILLBROOK CYCLE WORKS", "D5123", "DL-0070415", "(555) 391-6622", "(555) 391-6623",
                           "31 MILL POND RD", "MILLBROOK", "ASHFORD", "40361", "2", "FRI"}),
             "PO BOX 77", "MILLBROOK", "40361-0077"),
         {contact("GRETA LINDQVIST", "OWNER", "(555) 391-6622", "", "(555) 391-6623",
                  "greta@millbrookcycle.example")}},
        {dealerValues({"SUMMIT VALLEY PREOWNED", "D5581", "DL-0058860", "(555) 614-3030", "(555) 614-3031",
                       "700 SUMMIT VALLEY HWY", "SUMMIT VALLEY", "LAMBERT", "40930", "3", "THU"}),
         {contact("TERRENCE HOLT", "GENERAL MANAGER", "(555) 614-3030", "", "(555) 614-3031",
                  "tholt@summitvalley.example"),
          contact("MAYA CHEN", "TITLE CLERK", "(555) 614-3030", "7", "(555) 614-3031",
                  "mchen@summitvalley.example")}},
        {dealerValues({"ASHFORD COUNTY IMPORTS", "D6034", "DL-0066192", "(555) 388-7150", "(555) 388-7159",
                       "2650 STATE ROUTE 9", "HARLAN FALLS", "ASHFORD", "40355", "0", "TUE"}),
         {contact("HIROSHI TANAKA", "BUSINESS MANAGER", "(555) 388-7150", "22", "(555) 388-7159",
                  "htanaka@ashfordimports.example"),
          contact("BRENDA KOWALCZYK", "TITLE CLERK", "(555) 388-7150", "24", "(555) 388-7159",
                  "bkowalczyk@ashfordimports.example")}},
        {withMailAddress(dealerValues({"PINE HOLLOW AUTO SALES", "D6702", "DL-0071288", "(555) 745-0808",
                                       "(555) 745-0809", "12 OLD COUNTY RD", "PINE HOLLOW", "LAMBERT",
                                       "40925", "4", "FRI"}),
                         "PO BOX 412", "NEW ARDEN", "40921-0412"),
         {contact("EARL WHITCOMB", "OWNER", "(555) 745-0808", "", "(555) 745-0809",
                  "earl@pinehollowauto.example")}},
        {dealerValues({"GREYSTONE FLEET SALES", "D7219", "DL-0049907", "(555) 618-9400", "(555) 618-9444",
                       "5 GREYSTONE PLAZA", "GREYSTONE", "KESTREL", "40620", "2", "WED"}),
         {contact("NADIA FERREIRA", "FLEET COORDINATOR", "(555) 618-9400", "410", "(555) 618-9444",
                  "nferreira@greystonefleet.example"),
          contact("OWEN MACALLISTER", "TITLE CLERK", "(555) 618-9400", "415", "(555) 618-9444",
                  "omacallister@greystonefleet.example")}},
    };
}

// Each entry holds a leading number, the clerk, the item name, the first serial and the quantity,
// with leading numbers descending from 185 to 65. Temporary tags, whose template has no mask, and
// several repeat receipts pass an empty first serial. Passenger quantities are whole cases of 50:
// 300 is six cases and 200 is four.
QList<ReceiptEntry> receipts(int year)
{
    // Last year's decals first: they have gone back to the state since.
    return {
        {185, kStockClerk, yearDecal(year - 1), QStringLiteral("DU00001"), 500},
        {170, kSupervisor, kPassenger, QStringLiteral("A10DFB"), 300},
        {165, kStockClerk, kCommercialTruck, QStringLiteral("421TRA"), 100},
        {160, kStockClerk, kDealerPlate, QStringLiteral("DL0401"), 100},
        {150, kCounterClerk, kTemporaryTags, QString(), 500},
        {140, kStockClerk, kMotorcycle, QStringLiteral("M0101A"), 150},
        {130, kCounterClerk, kUniversalForms, QStringLiteral("U0031201"), 250},
        {120, kSupervisor, kPassenger, QString(), 200},
        {110, kStockClerk, yearDecal(year), QStringLiteral("DV00001"), 1000},
        {100, kStockClerk, kCommercialTruck, QString(), 100},
        {90, kCounterClerk, monthDecal(year), QStringLiteral("E000001"), 500},
        {80, kStockClerk, yearDecal(year), QString(), 1000},
        {75, kCounterClerk, kTemporaryTags, QString(), 500},
        {70, kCounterClerk, monthDecal(year), QStringLiteral("F000001"), 500},
        {65, kSupervisor, kPassenger, QString(), 200},
    };
}

// Kept apart from receipts(): its leading number 1300 lies far beyond the others. Its first serial
// "201TRA" fits the commercial mask 999aaa.
ReceiptEntry retiredReceipt()
{
    return {1300, kStockClerk, kCommercialTruck, QStringLiteral("201TRA"), 100};
}

// Goes to dealer 0 (Bayside) as one case of 50 commercial plates, with both flags set. Its leading
// number 1290 is below the receipt's 1300, keeping the same descending order as the other lists,
// where receipts precede shipments.
ShipmentEntry retiredShipment()
{
    return {1290, kCounterClerk, 0, kCommercialTruck, 50, true, true};
}

QList<ShipmentEntry> shipments(int year)
{
    // The dealers by their place in dealers().
    enum {
        // The enumerators take the values 0 to 9 in declaration order, so this list must mirror
        // dealers() entry for entry.
        Bayside,
        HarlanFalls,
        NewArden,
        Riverbend,
        CedarRidge,
        Millbrook,
        SummitValley,
        AshfordImports,
        PineHollow,
        Greystone
    };
    // The newest shipments still wait for their packing lists.
    return {
        {40, kSupervisor, Bayside, kPassenger, 100, true, true},
        {38, kCounterClerk, Bayside, yearDecal(year), 200, true, true},
        {36, kCounterClerk, HarlanFalls, kPassenger, 50, true, true},
        {33, kStockClerk, Riverbend, kCommercialTruck, 50, true, true},
        {30, kCounterClerk, CedarRidge, yearDecal(year), 150, true, true},
        {28, kCounterClerk, CedarRidge, monthDecal(year), 100, true, false},
        {25, kStockClerk, Greystone, kDealerPlate, 10, true, false},
        {22, kCounterClerk, SummitValley, kTemporaryTags, 100, true, true},
        {20, kStockClerk, Millbrook, kMotorcycle, 10, true, false},
        {18, kCounterClerk, AshfordImports, kUniversalForms, 25, true, false},
        {15, kSupervisor, PineHollow, kPassenger, 50, true, false},
        {12, kCounterClerk, NewArden, yearDecal(year), 100, false, false},
        {10, kStockClerk, Greystone, kCommercialTruck, 50, false, false},
    };
}

// Unlike shipments(), the dealer here is a plain integer rather than the enum, so a change to
// dealers() must be matched by hand. In every record, the number after the R-number is one to two
// above the leading number (58 and 60, 44 and 46, the rest one apart).
QList<TrackingEntry> trackingRecords()
{
    // The dealers by their place in dealers(): Bayside 0, Harlan Falls 1, Cedar Ridge 4,
    // Summit Valley 6, Greystone 9.
    return {
        {58,
         kCounterClerk,
         4,
         QStringLiteral("R0418827"),
         60,
         QStringLiteral("F"),
         {field::POAMissing, field::LesseeMissing, field::Lessee_NSB},
         QString(),
         QStringLiteral("Called the title clerk twice; the power of attorney is still with the lessor."),
         QString()},
        {44,
         kCounterClerk,
         1,
         QStringLiteral("R0420154"),
         46,
         QStringLiteral("O"),
         {field::RegCard_NSB_Buyer, field::TranNotReSub},
         QString(),
         QString(),
         QString()},
        {30,
         kSupervisor,
         0,
         QStringLiteral("R0421390"),
         31,
         QStringLiteral("R"),
         {field::Odom_NSB_Seller},
         QString(),
         QString(),
         QString()},
        {19,
         kCounterClerk,
         0,
         QStringLiteral("R0422671"),
         20,
         QStringLiteral("I"),
         {field::MCO_NSB_Buyer, field::Title_NSB_Seller, field::TaxStampMissing, field::PrepStamp},
         QString(),
         QString(),
         QStringLiteral("The buyer's signature on the MCO must match the name on the title application.")},
        {5,
         kCounterClerk,
         6,
         QStringLiteral("R0423508"),
         6,
         QStringLiteral("I"),
         {field::RegCardSSN, field::Assign_NSB_Buyer, field::PrepDate, field::PrepStaple},
         QStringLiteral("VOID written across the assignment; a new form is needed"),
         QStringLiteral("Dealer says the co-buyer is out of state until the end of the month."),
         QStringLiteral(
             "The registration card was sent back without the buyer's Social Security Number. Please "
             "have the buyer complete it and sign the reassignment on a new form; the voided form "
             "must be returned with the work.\n"
             "Work for this dealer has been rejected three times this quarter for the same reasons. "
             "Please review the document preparation requirements below with your title clerks.")},
        {2,
         kStockClerk,
         9,
         QStringLiteral("R0423912"),
         3,
         QStringLiteral("I"),
         {field::TranNotSub},
         QString(),
         QString(),
         QString()},
    };
}

} // namespace dv::practice

namespace dv::practice {

// Separate from templates() and named like its title-form entry, but with tag type "TF" and the
// mask a9999999 instead of "T" and 99999999.
TemplateEntry titleFormTemplate()
{
    return {kTitleForms,         QStringLiteral("TF"),       QStringLiteral("BTF"),
            QStringLiteral("D"), QStringLiteral("a9999999"), QStringLiteral("a9999999")};
}

// Fifty title forms starting at 45000101.
ReceiptEntry titleFormReceipt()
{
    return {30, kStockClerk, kTitleForms, QStringLiteral("45000101"), 50};
}

// yyyyMMdd zero-pads month and day, so 7 March 2025 gives "DVTITLE.20250307".
QString titleFileName(const QDate& today)
{
    return QStringLiteral("DVTITLE.") + today.toString(QStringLiteral("yyyyMMdd"));
}

// Builds three fixed title records as raw bytes, each of eleven lines ended by CR LF. Every line
// begins with a one-character column ("1", "0", " ", "-", "2" or "3") before its text. All three
// records share the same address, lienholder and odometer lines, and only the number, vehicle, VIN
// and owner vary.
QByteArray titleFileContents()
{
    struct Title
    {
        const char* number;
        const char* owner;
        const char* vehicle;
        const char* vin;
    };
    const Title titles[] = {{"71002201", "MARTHA L OYELARAN", "2019 TOYOTA CAMRY", "4T1B11HK5KU201122"},
                            {"71002202", "DESMOND R FAIRBAIRN", "2021 FORD F150", "1FTEW1EP7MFA33812"},
                            {"71002203", "PRIYA N ABERNATHY", "2017 HONDA CIVIC", "19XFC2F59HE040731"}};
    QByteArray out;
    // Records are written in array order, so the file lists 71002201, 71002202 and 71002203 in
    // that order.
    for (const Title& t : titles) {
        out +=
            QByteArray("1        DORVIA CERTIFICATE OF TITLE                TITLE NO ") + t.number + "\r\n";
        out += QByteArray("0   VEHICLE  ") + t.vehicle + "\r\n";
        out += QByteArray("    VIN      ") + t.vin + "\r\n";
        out += QByteArray("-   OWNER    ") + t.owner + "\r\n";
        out += "    ADDRESS  110 COURTHOUSE SQUARE  HARLAN FALLS DV 40355\r\n";
        out += "0   LIENHOLDER  NONE\r\n";
        out += "\r\n";
        out += "2   ODOMETER 041226  ACTUAL MILEAGE\r\n";
        out += "                                       ISSUED BY ASHFORD COUNTY\r\n";
        out += "-\r\n";
        // Joins the title number, "<DV<" and the VIN after a leading "3". For the first record
        // this gives "371002201<DV<4T1B11HK5KU201122".
        out += QByteArray("3") + t.number + "<DV<" + t.vin + "\r\n";
    }
    return out;
}

} // namespace dv::practice
