// The data module's views: their fields and captions, calculated texts, stamps,
// history rules, orders, filters and master links.
#include "database/data_module.h"

#include "core/vocabularies.h"

namespace dv {

namespace {

ViewField shown(const char* name, const char* label = "")
{
    return ViewField{QString::fromLatin1(name), QString::fromLatin1(label), false, false, 0, {}};
}
ViewField hidden(const char* name, const char* label = "")
{
    return ViewField{QString::fromLatin1(name), QString::fromLatin1(label), true, false, 0, {}};
}
ViewField readOnly(ViewField f)
{
    f.readOnly = true;
    return f;
}
QList<ViewField> hiddenAll(std::initializer_list<const char*> names)
{
    QList<ViewField> out;
    for (const char* n : names)
        out.append(hidden(n));
    return out;
}
ViewField calculated(const char* name, int width, const char* label,
                     std::function<QVariant(const QVariantMap&)> f, bool isHidden = false)
{
    return ViewField{
        QString::fromLatin1(name), QString::fromLatin1(label), isHidden, true, width, std::move(f)};
}
// The text of a code field through one of the vocabularies.
std::function<QVariant(const QVariantMap&)> textOf(QString (*vocabulary)(const QString&), const char* field)
{
    const QString name = QString::fromLatin1(field);
    return [vocabulary, name](const QVariantMap& row) {
        return QVariant(vocabulary(row.value(name).toString()));
    };
}

} // namespace

void DataModule::defineViews()
{
    const auto clerk = [this] { return this->clerk(); };
    const auto dealerName = [this](const QVariantMap& row) -> QVariant {
        return dealerLookup().isOpen() ? lookupDealerName(row) : QString();
    };

    addView(QStringLiteral("agency"), QStringLiteral("DVAgency"));

    addView(QStringLiteral("dealers"), QStringLiteral("DVDealer"),
            QList<ViewField>{shown("Name"), shown("City"), hidden("ZEBCode", "ZEB Code"),
                             hidden("DMVLicense", "ZIV License"), hidden("Phone"),
                             hidden("PhoneFax", "FAX")} +
                hiddenAll({"DealerIdCode", "VaultID", "InstallDate", "Address1", "Address2", "State", "Zip",
                           "MailAddress1", "MailAddress2", "MailCity", "MailState", "MailZip"}) +
                QList<ViewField>{shown("County"), shown("AgencyId", "AgencyID"), shown("Route"),
                                 shown("SchedCode"), shown("DealerStatus")})
        .setOrder(QStringLiteral("byName"));

    TableCursor& series = addView(
        QStringLiteral("series"), QStringLiteral("IvMaster"),
        QList<ViewField>{shown("IvSerialBeg", "Serial Beg"), shown("IvSerialEnd", "Serial End"),
                         shown("IvCount", "Count"), shown("IvAvailable", "Available"), hidden("IvModDate"),
                         calculated(
                             "IvDescription", 35, " Series Description",
                             [this](const QVariantMap& row) { return QVariant(templateDescription(row)); },
                             true)} +
            hiddenAll({"MasterIdCode", "TemplateID", "AgencyID", "IvRcvdDate", "IvClerk", "IvCounty"}));
    series.setOrder(QStringLiteral("byTemplateID"));
    series.setStampRule(StampRule::DateAndClerk, clerk);

    const QList<ViewField> itemTail =
        hiddenAll({"IvControlID", "IvPoliceID", "IvReasonCode", "IvRcvdDate", "IvAssignDate", "IvIssueDate"});
    TableCursor& items =
        addView(QStringLiteral("items"), QStringLiteral("IvDetail"),
                QList<ViewField>{shown("IvSerial", "Serial Number"),
                                 calculated("StatStr", 11, "Status", textOf(statusText, "IvStat"))} +
                    hiddenAll({"DetailIdCode", "IvMasterID", "IvGroupID", "IvStat"}) + itemTail +
                    hiddenAll({"IvModDate", "IvClerk", "IvDealerID"}));
    items.setOrder(QStringLiteral("byMasterID"));
    items.setStampRule(StampRule::DateAndClerk, clerk);
    items.setHistoryRule(HistoryRule::Item);

    TableCursor& templates =
        addView(QStringLiteral("templates"), QStringLiteral("IvTplate"),
                QList<ViewField>{shown("IvDescription", " Series Description"),
                                 hidden("IvBeginTemplate", "Begin Template"),
                                 hidden("IvEndTemplate", "End Template"), hidden("IvTagType", "Tag Type"),
                                 hidden("IvTagCode", "Tag Code"), hidden("IvType", "Inv. Type"),
                                 hidden("TemplateIdCode"), hidden("IvCounty"), hidden("IvRetired")});
    templates.setOrder(QStringLiteral("byIvDescription"));
    showRetiredTemplates();
    templates.setFiltered(true);

    addView(QStringLiteral("contacts"), QStringLiteral("DVContct"),
            QList<ViewField>{shown("Name", "Contact"), shown("Title"), shown("Phone"), shown("Ext"),
                             shown("FAX"), shown("EMail"), hidden("ContactIdCode"), hidden("DealerID")})
        .setOrder(QStringLiteral("byDealerID"));

    TableCursor& groups =
        addView(QStringLiteral("groups"), QStringLiteral("IvGroups"),
                QList<ViewField>{shown("IvDescription", "Description"), shown("IvSerialBeg", "Serial Beg"),
                                 shown("IvSerialEnd", "Serial End"), shown("IvAvailable", "Available")} +
                    hiddenAll({"IvStat", "IvDealerID", "IvMasterID", "GroupIdCode", "IvCounty", "IvCount",
                               "IvRcvdDate", "IvModDate", "IvPrint", "IvPrintDate", "IvClerk"}));
    groups.setOrder(QStringLiteral("byDealerID"));
    groups.setStampRule(StampRule::DateAndClerk, clerk);
    setGroupFilter(false);

    TableCursor& groupItems =
        addView(QStringLiteral("groupItems"), QStringLiteral("IvDetail"),
                QList<ViewField>{shown("IvSerial", "Serial"),
                                 calculated("StatStr", 11, "Status", textOf(statusText, "IvStat"))} +
                    hiddenAll({"IvStat", "IvModDate", "IvGroupID", "DetailIdCode", "IvMasterID"}) + itemTail +
                    hiddenAll({"IvClerk", "IvDealerID"}));
    groupItems.setOrder(QStringLiteral("byGroupID"));
    groupItems.setStampRule(StampRule::DateAndClerk, clerk);
    groupItems.setHistoryRule(HistoryRule::Item);

    addView(
        QStringLiteral("itemHistory"), QStringLiteral("IvHistry"),
        QList<ViewField>{calculated("ActionStr", 12, "Action", textOf(actionText, "IvAction")),
                         shown("IvModDate", "Date/Time"),
                         calculated("DealerNameStr", 30, "Location", dealerName),
                         calculated("OldStatStr", 20, "Old Status", textOf(statusText, "IvOldStat")),
                         calculated("StatStr", 12, "New Status", textOf(statusText, "IvNewStat")),
                         shown("IvClerk", "Clerk")} +
            hiddenAll({"HistoryIdCode", "IvDetailID", "IvDealerID", "IvOldStat", "IvNewStat", "IvAction"}))
        .setOrder(QStringLiteral("byDetailID"));

    addView(QStringLiteral("dealerLookup"), QStringLiteral("DVDealer"),
            QList<ViewField>{shown("DealerIdCode"), shown("Name")});

    QList<ViewField> docFields{shown("DueDate", "Due Date"), shown("TransactionDate", "Transaction Date"),
                               shown("TransactionNumber", "Transaction ID"),
                               calculated("StatusStr", 15, "Status", textOf(noticeLevelText, "Status")),
                               calculated(
                                   "DealerName", 35, "Dealer",
                                   [this](const QVariantMap& row) -> QVariant {
                                       return dealerLookup().isOpen() ? lookupDealerName(row)
                                                                      : QStringLiteral("Lookup error");
                                   },
                                   true)};
    for (const FieldDef& f : tableDefinition(QStringLiteral("IvDocTrk")).fields)
        if (f.name != QLatin1String("DueDate") && f.name != QLatin1String("TransactionDate") &&
            f.name != QLatin1String("TransactionNumber"))
            docFields.append(ViewField{f.name, {}, true, f.type == FieldType::AutoInc, 0, {}});
    addView(QStringLiteral("docTracking"), QStringLiteral("IvDocTrk"), docFields)
        .setOrder(QStringLiteral("byDealerID"));

    const QList<ViewField> titleFiles{shown("HostFileName", "Title File Name"), shown("TitleFileDate"),
                                      hidden("Printed"), hidden("PrintDate"), hidden("Clerk")};
    for (const auto& [name, printed] : {std::pair{"printedTitles", "Printed = 1"},
                                        std::pair{"titlesToPrint", "Printed = 0 OR Printed IS NULL"}}) {
        TableCursor& v = addView(QString::fromLatin1(name), QStringLiteral("TitlePrn"), titleFiles);
        v.setFilter(QString::fromLatin1(printed));
        v.setFiltered(true);
        v.setStampRule(StampRule::Clerk, clerk);
    }

    addView(QStringLiteral("titleSeries"), QStringLiteral("TitleMtr"),
            QList<ViewField>{shown("IvSerialBeg", "Serial Begin"), shown("IvSerialEnd", "Serial End"),
                             shown("IvCount", "Count"), shown("IvAvailable", "Available"),
                             shown("TemplateID"), shown("AgencyID"), shown("IvCounty"),
                             readOnly(shown("MasterIdCode")), hidden("IvRcvdDate"), hidden("IvModDate"),
                             hidden("IvClerk")})
        .setStampRule(StampRule::DateAndClerk, clerk);

    TableCursor& forms =
        addView(QStringLiteral("titleForms"), QStringLiteral("TitleDtl"),
                QList<ViewField>{shown("IvSerial", "Serial Num"),
                                 calculated("StatStr", 20, "Status", textOf(statusText, "IvStat"))} +
                    hiddenAll({"IvStat", "IvMasterID", "IvControlID", "IvRcvdDate", "IvPrintedDate",
                               "IvTitleFileDate", "IvModDate", "IvClerk"}) +
                    QList<ViewField>{readOnly(hidden("DetailIdCode"))});
    forms.setOrder(QStringLiteral("byMasterID"));
    forms.setStampRule(StampRule::DateAndClerk, clerk);
    forms.setHistoryRule(HistoryRule::TitleForm);

    addView(QStringLiteral("titleHistory"), QStringLiteral("THistory"),
            QList<ViewField>{calculated("ActionStr", 20, "Action", textOf(titleActionText, "IvAction")),
                             calculated("OldStatStr", 20, "Old Status", textOf(statusText, "IvOldStat")),
                             calculated("StatStr", 20, "New Status", textOf(statusText, "IvNewStat")),
                             shown("IvModDate", "Modified"), shown("IvClerk", "Clerk")} +
                hiddenAll({"IvOldStat", "IvNewStat", "IvAction", "HistoryIdCode", "IvDetailID"}))
        .setOrder(QStringLiteral("byDetailID"));

    QList<ViewField> orderFields{readOnly(shown("IdCode"))};
    for (const char* n :
         {"DealerID", "POnum", "CMF", "IvMasterID", "IvGroupID", "IvTemplateID", "IvDescription", "IvTagCode",
          "IvSerialBeg", "IvSerialEnd", "OrderQty", "ShipQty", "BackOrderQty", "OrderDate", "ShipDate",
          "RAVDealerID", "ClerkID", "OrderChangeFlag"})
        orderFields.append(shown(n));
    addView(QStringLiteral("orderLines"), QStringLiteral("IvOrders"), orderFields);

    addView(QStringLiteral("allTemplates"), QStringLiteral("IvTplate"))
        .setOrder(QStringLiteral("byIvDescription"));

    TableCursor& groupItemsNew = addView(QStringLiteral("groupItemsDateStamped"), QStringLiteral("IvDetail"));
    groupItemsNew.setOrder(QStringLiteral("byGroupID"));
    groupItemsNew.setStampRule(StampRule::DateOnly, clerk);
    groupItemsNew.setHistoryRule(HistoryRule::Item);
}

void DataModule::defineLinks()
{
    const auto link = [this](const char* detail, const char* master, const char* masterField,
                             const char* field) {
        view(QString::fromLatin1(detail))
            .setMasterLink(&view(QString::fromLatin1(master)), QString::fromLatin1(masterField),
                           QString::fromLatin1(field));
    };
    link("series", "templates", "TemplateIdCode", "TemplateID");
    link("items", "series", "MasterIdCode", "IvMasterID");
    link("contacts", "dealers", "DealerIdCode", "DealerID");
    link("groups", "dealers", "DealerIdCode", "IvDealerID");
    link("groupItems", "groups", "GroupIdCode", "IvGroupID");
    link("itemHistory", "items", "DetailIdCode", "IvDetailID");
    link("docTracking", "dealers", "DealerIdCode", "IvDealerID");
    link("titleForms", "titleSeries", "MasterIdCode", "IvMasterID");
    link("titleHistory", "titleForms", "DetailIdCode", "IvDetailID");
    link("groupItemsDateStamped", "groups", "GroupIdCode", "IvGroupID");

    connect(&dealers(), &TableCursor::currentChanged, this, &DataModule::currentDealerChanged);
    connect(&templates(), &TableCursor::currentChanged, this, &DataModule::currentTemplateChanged);
    connect(&series(), &TableCursor::currentChanged, this, &DataModule::currentSeriesChanged);
    connect(&groups(), &TableCursor::currentChanged, this, &DataModule::currentGroupChanged);
    connect(&orderLines(), &TableCursor::currentChanged, this, &DataModule::currentOrderLineChanged);
}

} // namespace dv
