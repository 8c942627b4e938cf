#include "database/schema.h"

#include "core/errors.h"

namespace dv {

namespace {

FieldDef autoInc(const char* n)
{
    return {QString::fromLatin1(n), FieldType::AutoInc, 0};
}
FieldDef integer(const char* n)
{
    return {QString::fromLatin1(n), FieldType::Integer, 0};
}
FieldDef text(const char* n, int w)
{
    return {QString::fromLatin1(n), FieldType::Char, w};
}
FieldDef date(const char* n)
{
    return {QString::fromLatin1(n), FieldType::Date, 0};
}
FieldDef stamp(const char* n)
{
    return {QString::fromLatin1(n), FieldType::Timestamp, 0};
}
FieldDef boolean(const char* n)
{
    return {QString::fromLatin1(n), FieldType::Boolean, 0};
}
FieldDef memo(const char* n)
{
    return {QString::fromLatin1(n), FieldType::Memo, 0};
}
IndexDef index(const char* n, std::initializer_list<const char*> fields)
{
    IndexDef def{QString::fromLatin1(n), {}};
    for (const char* f : fields)
        def.fields.append(QString::fromLatin1(f));
    return def;
}

// The fields of a series table; the vault and the title-form series share them.
QList<FieldDef> seriesFields()
{
    return {autoInc("MasterIdCode"), integer("TemplateID"), integer("AgencyID"),    text("IvSerialBeg", 10),
            text("IvSerialEnd", 10), integer("IvCount"),    integer("IvAvailable"), date("IvRcvdDate"),
            date("IvModDate"),       text("IvClerk", 8),    integer("IvCounty"),    text("Ver101", 1)};
}

QList<FieldDef> docTrackFields()
{
    QList<FieldDef> f{autoInc("DocTrkIdCode"), integer("IvDealerID"), date("TransactionDate"),
                      date("DueDate"), text("TransactionNumber", 15)};
    for (const char* flag :
         {"MCO_NSB_Buyer",    "MCO_NSB_Seller",    "Title_NSB_Buyer",   "Title_NSB_Seller",
          "Assign_NSB_Buyer", "Assign_NSB_Seller", "TaxStampMissing",   "TaxStampExempt",
          "TaxStamp_NSB",     "RegCardSSN",        "RegCard_NSB_Buyer", "RegCard_NSB_CoBuyer",
          "OdomMissing",      "Odom_NSB_Buyer",    "Odom_NSB_Seller",   "POAMissing",
          "LesseeMissing",    "Lessee_NSB",        "TranNotSub",        "TranNotReSub",
          "PrepDate",         "PrepStamp",         "PrepStaple"})
        f.append(boolean(flag));
    f << text("Status", 1) << text("IvClerk", 8) << text("Void", 80) << memo("Notes") << memo("DealerNotes");
    return f;
}

QList<TableDef> buildSchema()
{
    FieldDef dealerStatus = text("DealerStatus", 10);
    dealerStatus.addedByUpgrade = true;
    return {
        {"DVAgency",
         {autoInc("AgencyIdCode"), text("Type", 1), text("ZEBCode", 8), text("DMVLicense", 11),
          integer("County"), text("Name", 35), text("Address1", 30), text("Address2", 30), text("City", 20),
          text("State", 2), text("Zip", 10), text("Contact", 25), text("Phone", 15), text("FaxPhone", 15),
          text("EMail", 40)},
         // Declared without a key of old; its counting field is the key here, as
         // the engine counts only in key columns and views need a row identity.
         "AgencyIdCode",
         {}},
        {"DVDealer",
         {autoInc("DealerIdCode"),
          text("ZEBCode", 8),
          text("DMVLicense", 11),
          integer("VaultID"),
          date("InstallDate"),
          text("Name", 35),
          text("Address1", 30),
          text("Address2", 30),
          text("City", 20),
          text("County", 25),
          text("State", 2),
          text("Zip", 10),
          text("MailAddress1", 30),
          text("MailAddress2", 30),
          text("MailCity", 20),
          text("MailState", 2),
          text("MailZip", 10),
          text("Phone", 15),
          text("PhoneFax", 15),
          text("AgencyId", 5),
          text("Route", 5),
          text("SchedCode", 5),
          dealerStatus},
         "DealerIdCode",
         {index("byName", {"Name"})}},
        {"DVContct",
         {autoInc("ContactIdCode"), integer("DealerID"), text("Name", 25), text("Title", 20),
          text("Phone", 15), text("Ext", 4), text("FAX", 15), text("EMail", 40)},
         "ContactIdCode",
         {index("byDealerID", {"DealerID"})}},
        {"IvTplate",
         {autoInc("TemplateIdCode"), text("IvDescription", 35), text("IvType", 1), text("IvTagType", 2),
          text("IvTagCode", 5), integer("IvCounty"), text("IvBeginTemplate", 10), text("IvEndTemplate", 10),
          text("IvRetired", 1)},
         "TemplateIdCode",
         {index("byIvDescription", {"IvDescription"}), index("byIvTagType", {"IvTagType"}),
          index("byIvRetiredIvDescription", {"IvRetired", "IvDescription"})}},
        {"IvMaster", seriesFields(), "MasterIdCode", {index("byTemplateID", {"TemplateID"})}},
        {"IvGroups",
         {autoInc("GroupIdCode"), integer("IvMasterID"), integer("IvDealerID"), text("IvStat", 1),
          text("IvDescription", 35), integer("IvCounty"), text("IvSerialBeg", 10), text("IvSerialEnd", 10),
          integer("IvCount"), integer("IvAvailable"), date("IvRcvdDate"), date("IvModDate"),
          boolean("IvPrint"), date("IvPrintDate"), text("IvClerk", 8)},
         "GroupIdCode",
         {index("byMasterID", {"IvMasterID"}), index("byDealerID", {"IvDealerID"})}},
        {"IvDetail",
         {autoInc("DetailIdCode"), integer("IvMasterID"), integer("IvGroupID"), integer("IvDealerID"),
          text("IvSerial", 10), text("IvStat", 1), text("IvControlID", 10), text("IvPoliceID", 12),
          text("IvReasonCode", 1), date("IvRcvdDate"), date("IvAssignDate"), date("IvIssueDate"),
          date("IvModDate"), text("IvClerk", 8)},
         "DetailIdCode",
         // byMasterIDStat finds a series' first item of a status, and the next one
         // of another status, without reading the items in between.
         {index("byMasterID", {"IvMasterID"}), index("byGroupID", {"IvGroupID"}),
          index("bySerial", {"IvSerial"}), index("byMasterIDStat", {"IvMasterID", "IvStat"})}},
        {"IvHistry",
         {autoInc("HistoryIdCode"), integer("IvDetailID"), integer("IvDealerID"), text("IvOldStat", 1),
          text("IvNewStat", 1), text("IvAction", 1), stamp("IvModDate"), text("IvClerk", 8)},
         "HistoryIdCode",
         {index("byDetailID", {"IvDetailID"})}},
        {"IvOrders",
         {autoInc("IdCode"), integer("DealerID"), text("POnum", 7), text("CMF", 8), integer("IvMasterID"),
          integer("IvGroupID"), integer("IvTemplateID"), text("IvDescription", 35), text("IvTagCode", 5),
          text("IvSerialBeg", 10), text("IvSerialEnd", 10), integer("OrderQty"), integer("ShipQty"),
          integer("BackOrderQty"), date("OrderDate"), date("ShipDate"), text("OrderChangeFlag", 1),
          text("RAVDealerID", 10), text("ClerkID", 10)},
         "IdCode",
         {}},
        {"IvDocTrk", docTrackFields(), "DocTrkIdCode", {index("byDealerID", {"IvDealerID"})}},
        {"TitlePrn",
         {autoInc("TitleIdCode"), date("TitleFileDate"), text("HostFileName", 32), boolean("Printed"),
          stamp("PrintDate"), text("Clerk", 8)},
         "TitleIdCode",
         {}},
        {"TitleMtr", seriesFields(), "MasterIdCode", {}},
        {"TitleDtl",
         {autoInc("DetailIdCode"), integer("IvMasterID"), text("IvSerial", 10), text("IvStat", 1),
          text("IvControlID", 10), date("IvRcvdDate"), date("IvPrintedDate"), date("IvTitleFileDate"),
          date("IvModDate"), text("IvClerk", 8)},
         "DetailIdCode",
         {index("byMasterID", {"IvMasterID"}), index("bySerial", {"IvSerial"})}},
        {"THistory",
         {autoInc("HistoryIdCode"), integer("IvDetailID"), text("IvOldStat", 1), text("IvNewStat", 1),
          text("IvAction", 1), stamp("IvModDate"), text("IvClerk", 8)},
         "HistoryIdCode",
         {index("byDetailID", {"IvDetailID"})}},
    };
}

} // namespace

const FieldDef* TableDef::field(const QString& fieldName) const
{
    for (const FieldDef& f : fields)
        if (f.name.compare(fieldName, Qt::CaseInsensitive) == 0)
            return &f;
    return nullptr;
}

const IndexDef* TableDef::index(const QString& indexName) const
{
    for (const IndexDef& i : indexes)
        if (i.name.compare(indexName, Qt::CaseInsensitive) == 0)
            return &i;
    return nullptr;
}

QStringList TableDef::fieldNames() const
{
    QStringList names;
    for (const FieldDef& f : fields)
        names.append(f.name);
    return names;
}

const QList<TableDef>& schema()
{
    static const QList<TableDef> schema = buildSchema();
    return schema;
}

const TableDef& tableDefinition(const QString& name)
{
    for (const TableDef& t : schema())
        if (t.name.compare(name, Qt::CaseInsensitive) == 0)
            return t;
    throw Error(QStringLiteral("Unknown table %1").arg(name));
}

QString physicalIndexName(const QString& table, const QString& index)
{
    return table + QLatin1Char('_') + index;
}

QStringList createStatements(const TableDef& table, const SqlDialect& dialect)
{
    QStringList columns;
    for (const FieldDef& f : table.fields) {
        if (f.addedByUpgrade)
            continue;
        columns.append(f.type == FieldType::AutoInc
                           ? dialect.autoIncKeyColumn(f.name)
                           : f.name + QLatin1Char(' ') + dialect.columnType(f.type, f.width));
    }
    QStringList statements{QStringLiteral("CREATE TABLE %1 (%2)")
                               .arg(SqlDialect::quoteName(table.name), columns.join(QStringLiteral(", ")))};
    for (const IndexDef& i : table.indexes)
        statements.append(createIndexStatement(table, i));
    return statements;
}

QString createIndexStatement(const TableDef& table, const IndexDef& index)
{
    return QStringLiteral("CREATE INDEX %1 ON %2 (%3)")
        .arg(physicalIndexName(table.name, index.name), SqlDialect::quoteName(table.name),
             index.fields.join(QStringLiteral(", ")));
}

} // namespace dv
