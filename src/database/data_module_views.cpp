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
    return ViewField{QString::fromLatin1(name), QString::fromLatin1(label), isHidden, true, width, std::move(f)};
}
// The text of a code field through one of the vocabularies.
std::function<QVariant(const QVariantMap&)> textOf(QString (*vocabulary)(const QString&), const char* field)
{
    const QString name = QString::fromLatin1(field);
    return [vocabulary, name](const QVariantMap& row) { return QVariant(vocabulary(row.value(name).toString())); };
}

} // namespace

void TDM1::defineViews()
{
    const auto clerk = [this] { return Clerk(); };
    const auto dealerName = [this](const QVariantMap& row) -> QVariant {
        return DealerLookupTbl().IsOpen() ? lookupDealerName(row) : QString();
    };

    addView(QStringLiteral("AgencyTbl"), QStringLiteral("DVAgency"));

    addView(QStringLiteral("DealerTbl"), QStringLiteral("DVDealer"),
            QList<ViewField>{shown("Name"), shown("City"), hidden("ZEBCode", "ZEB Code"),
                             hidden("DMVLicense", "ZIV License"), hidden("Phone"), hidden("PhoneFax", "FAX")}
                + hiddenAll({"DealerIdCode", "VaultID", "InstallDate", "Address1", "Address2", "State", "Zip",
                             "MailAddress1", "MailAddress2", "MailCity", "MailState", "MailZip"})
                + QList<ViewField>{shown("County"), shown("AgencyId", "AgencyID"), shown("Route"),
                                   shown("SchedCode"), shown("DealerStatus")})
        .SetOrder(QStringLiteral("byName"));

    TableView& series = addView(
        QStringLiteral("IvMasterTbl"), QStringLiteral("IvMaster"),
        QList<ViewField>{shown("IvSerialBeg", "Serial Beg"), shown("IvSerialEnd", "Serial End"),
                         shown("IvCount", "Count"), shown("IvAvailable", "Available"), hidden("IvModDate"),
                         calculated("IvDescription", 35, " Series Description",
                                    [this](const QVariantMap& row) { return QVariant(templateDescription(row)); },
                                    true)}
            + hiddenAll({"MasterIdCode", "TemplateID", "AgencyID", "IvRcvdDate", "IvClerk", "IvCounty"}));
    series.SetOrder(QStringLiteral("byTemplateID"));
    series.SetStampRule(StampRule::DateAndClerk, clerk);

    const QList<ViewField> itemTail = hiddenAll({"IvControlID", "IvPoliceID", "IvReasonCode", "IvRcvdDate",
                                                 "IvAssignDate", "IvIssueDate"});
    TableView& items = addView(
        QStringLiteral("IvDetailTbl"), QStringLiteral("IvDetail"),
        QList<ViewField>{shown("IvSerial", "Serial Number"),
                         calculated("StatStr", 11, "Status", textOf(StatusText, "IvStat"))}
            + hiddenAll({"DetailIdCode", "IvMasterID", "IvGroupID", "IvStat"}) + itemTail
            + hiddenAll({"IvModDate", "IvClerk", "IvDealerID"}));
    items.SetOrder(QStringLiteral("byMasterID"));
    items.SetStampRule(StampRule::DateAndClerk, clerk);
    items.SetHistoryRule(HistoryRule::Item);

    TableView& templates = addView(
        QStringLiteral("IvTmPlateTbl"), QStringLiteral("IvTplate"),
        QList<ViewField>{shown("IvDescription", " Series Description"), hidden("IvBeginTemplate", "Begin Template"),
                         hidden("IvEndTemplate", "End Template"), hidden("IvTagType", "Tag Type"),
                         hidden("IvTagCode", "Tag Code"), hidden("IvType", "Inv. Type"),
                         hidden("TemplateIdCode"), hidden("IvCounty"), hidden("IvRetired")});
    templates.SetOrder(QStringLiteral("byIvDescription"));
    ShowRetiredTemplates();
    templates.SetFiltered(true);

    addView(QStringLiteral("ContactTbl"), QStringLiteral("DVContct"),
            QList<ViewField>{shown("Name", "Contact"), shown("Title"), shown("Phone"), shown("Ext"), shown("FAX"),
                             shown("EMail"), hidden("ContactIdCode"), hidden("DealerID")})
        .SetOrder(QStringLiteral("byDealerID"));

    TableView& groups = addView(
        QStringLiteral("IvGroupsTbl"), QStringLiteral("IvGroups"),
        QList<ViewField>{shown("IvDescription", "Description"), shown("IvSerialBeg", "Serial Beg"),
                         shown("IvSerialEnd", "Serial End"), shown("IvAvailable", "Available")}
            + hiddenAll({"IvStat", "IvDealerID", "IvMasterID", "GroupIdCode", "IvCounty", "IvCount", "IvRcvdDate",
                         "IvModDate", "IvPrint", "IvPrintDate", "IvClerk"}));
    groups.SetOrder(QStringLiteral("byDealerID"));
    groups.SetStampRule(StampRule::DateAndClerk, clerk);
    SetGroupFilter(false);

    TableView& groupItems = addView(
        QStringLiteral("GroupDtlTbl"), QStringLiteral("IvDetail"),
        QList<ViewField>{shown("IvSerial", "Serial"), calculated("StatStr", 11, "Status", textOf(StatusText, "IvStat"))}
            + hiddenAll({"IvStat", "IvModDate", "IvGroupID", "DetailIdCode", "IvMasterID"}) + itemTail
            + hiddenAll({"IvClerk", "IvDealerID"}));
    groupItems.SetOrder(QStringLiteral("byGroupID"));
    groupItems.SetStampRule(StampRule::DateAndClerk, clerk);
    groupItems.SetHistoryRule(HistoryRule::Item);

    addView(QStringLiteral("IvHistoryTbl"), QStringLiteral("IvHistry"),
            QList<ViewField>{calculated("ActionStr", 12, "Action", textOf(ActionText, "IvAction")),
                             shown("IvModDate", "Date/Time"), calculated("DealerNameStr", 30, "Location", dealerName),
                             calculated("OldStatStr", 20, "Old Status", textOf(StatusText, "IvOldStat")),
                             calculated("StatStr", 12, "New Status", textOf(StatusText, "IvNewStat")),
                             shown("IvClerk", "Clerk")}
                + hiddenAll({"HistoryIdCode", "IvDetailID", "IvDealerID", "IvOldStat", "IvNewStat", "IvAction"}))
        .SetOrder(QStringLiteral("byDetailID"));

    addView(QStringLiteral("DealerLookupTbl"), QStringLiteral("DVDealer"),
            QList<ViewField>{shown("DealerIdCode"), shown("Name")});

    QList<ViewField> docFields{
        shown("DueDate", "Due Date"), shown("TransactionDate", "Transaction Date"),
        shown("TransactionNumber", "Transaction ID"),
        calculated("StatusStr", 15, "Status", textOf(NoticeLevelText, "Status")),
        calculated("DealerName", 35, "Dealer", [this](const QVariantMap& row) -> QVariant {
            return DealerLookupTbl().IsOpen() ? lookupDealerName(row) : QStringLiteral("Lookup error");
        }, true)};
    for (const FieldDef& f : TableDefinition(QStringLiteral("IvDocTrk")).fields)
        if (f.name != QLatin1String("DueDate") && f.name != QLatin1String("TransactionDate")
            && f.name != QLatin1String("TransactionNumber"))
            docFields.append(ViewField{f.name, {}, true, f.type == FieldType::AutoInc, 0, {}});
    addView(QStringLiteral("DocTrkTbl"), QStringLiteral("IvDocTrk"), docFields).SetOrder(QStringLiteral("byDealerID"));

    const QList<ViewField> titleFiles{shown("HostFileName", "Title File Name"), shown("TitleFileDate"),
                                      hidden("Printed"), hidden("PrintDate"), hidden("Clerk")};
    for (const auto& [name, printed] : {std::pair{"PrintedTitleTbl", "Printed = 1"},
                                        std::pair{"ToPrintTitleTbl", "Printed = 0 OR Printed IS NULL"}}) {
        TableView& v = addView(QString::fromLatin1(name), QStringLiteral("TitlePrn"), titleFiles);
        v.SetFilter(QString::fromLatin1(printed));
        v.SetFiltered(true);
        v.SetStampRule(StampRule::Clerk, clerk);
    }

    addView(QStringLiteral("TitleMasterTbl"), QStringLiteral("TitleMtr"),
            QList<ViewField>{shown("IvSerialBeg", "Serial Begin"), shown("IvSerialEnd", "Serial End"),
                             shown("IvCount", "Count"), shown("IvAvailable", "Available"), shown("TemplateID"),
                             shown("AgencyID"), shown("IvCounty"), readOnly(shown("MasterIdCode")),
                             hidden("IvRcvdDate"), hidden("IvModDate"), hidden("IvClerk")})
        .SetStampRule(StampRule::DateAndClerk, clerk);

    TableView& forms = addView(
        QStringLiteral("TitleDetailTbl"), QStringLiteral("TitleDtl"),
        QList<ViewField>{shown("IvSerial", "Serial Num"), calculated("StatStr", 20, "Status", textOf(StatusText, "IvStat"))}
            + hiddenAll({"IvStat", "IvMasterID", "IvControlID", "IvRcvdDate", "IvPrintedDate", "IvTitleFileDate",
                         "IvModDate", "IvClerk"})
            + QList<ViewField>{readOnly(hidden("DetailIdCode"))});
    forms.SetOrder(QStringLiteral("byMasterID"));
    forms.SetStampRule(StampRule::DateAndClerk, clerk);
    forms.SetHistoryRule(HistoryRule::TitleForm);

    addView(QStringLiteral("TitleHistoryTbl"), QStringLiteral("THistory"),
            QList<ViewField>{calculated("ActionStr", 20, "Action", textOf(TitleActionText, "IvAction")),
                             calculated("OldStatStr", 20, "Old Status", textOf(StatusText, "IvOldStat")),
                             calculated("StatStr", 20, "New Status", textOf(StatusText, "IvNewStat")),
                             shown("IvModDate", "Modified"), shown("IvClerk", "Clerk")}
                + hiddenAll({"IvOldStat", "IvNewStat", "IvAction", "HistoryIdCode", "IvDetailID"}))
        .SetOrder(QStringLiteral("byDetailID"));

    QList<ViewField> orderFields{readOnly(shown("IdCode"))};
    for (const char* n : {"DealerID", "POnum", "CMF", "IvMasterID", "IvGroupID", "IvTemplateID", "IvDescription",
                          "IvTagCode", "IvSerialBeg", "IvSerialEnd", "OrderQty", "ShipQty", "BackOrderQty",
                          "OrderDate", "ShipDate", "RAVDealerID", "ClerkID", "OrderChangeFlag"})
        orderFields.append(shown(n));
    addView(QStringLiteral("IvOrdersTbl"), QStringLiteral("IvOrders"), orderFields);

    addView(QStringLiteral("TmPlateTbl"), QStringLiteral("IvTplate")).SetOrder(QStringLiteral("byIvDescription"));

    TableView& groupItemsNew = addView(QStringLiteral("GroupDtlTblNew"), QStringLiteral("IvDetail"));
    groupItemsNew.SetOrder(QStringLiteral("byGroupID"));
    groupItemsNew.SetStampRule(StampRule::DateOnly, clerk);
    groupItemsNew.SetHistoryRule(HistoryRule::Item);
}

void TDM1::defineLinks()
{
    const auto link = [this](const char* detail, const char* master, const char* masterField, const char* field) {
        view(QString::fromLatin1(detail))
            .SetMasterLink(&view(QString::fromLatin1(master)), QString::fromLatin1(masterField),
                           QString::fromLatin1(field));
    };
    link("IvMasterTbl", "IvTmPlateTbl", "TemplateIdCode", "TemplateID");
    link("IvDetailTbl", "IvMasterTbl", "MasterIdCode", "IvMasterID");
    link("ContactTbl", "DealerTbl", "DealerIdCode", "DealerID");
    link("IvGroupsTbl", "DealerTbl", "DealerIdCode", "IvDealerID");
    link("GroupDtlTbl", "IvGroupsTbl", "GroupIdCode", "IvGroupID");
    link("IvHistoryTbl", "IvDetailTbl", "DetailIdCode", "IvDetailID");
    link("DocTrkTbl", "DealerTbl", "DealerIdCode", "IvDealerID");
    link("TitleDetailTbl", "TitleMasterTbl", "MasterIdCode", "IvMasterID");
    link("TitleHistoryTbl", "TitleDetailTbl", "DetailIdCode", "IvDetailID");
    link("GroupDtlTblNew", "IvGroupsTbl", "GroupIdCode", "IvGroupID");

    connect(&DealerTbl(), &TableView::currentChanged, this, &TDM1::currentDealerChanged);
    connect(&IvTmPlateTbl(), &TableView::currentChanged, this, &TDM1::currentTemplateChanged);
    connect(&IvMasterTbl(), &TableView::currentChanged, this, &TDM1::currentSeriesChanged);
    connect(&IvGroupsTbl(), &TableView::currentChanged, this, &TDM1::currentGroupChanged);
    connect(&IvOrdersTbl(), &TableView::currentChanged, this, &TDM1::currentOrderLineChanged);
}

} // namespace dv
