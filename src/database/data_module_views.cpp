// The data module's views: their fields and captions, calculated texts, stamps,
// history rules, orders, filters and master links.
#include "database/data_module.h"

#include "core/vocabularies.h"

namespace dv {

namespace {

// Builds a visible field with no width and no calculation function; the label defaults to an empty
// caption and is read as Latin-1. The fourth value, which calculated() and the doc-tracking loop
// set, stays false here.
ViewField shown(const QString& name, const char* label = "")
{
    return ViewField{name, QString::fromLatin1(label), false, false, 0, {}};
}
// Same as shown() but with the hidden flag set, so the field is loaded into the view without being
// a visible column unless a screen turns it on.
ViewField hidden(const QString& name, const char* label = "")
{
    return ViewField{name, QString::fromLatin1(label), true, false, 0, {}};
}
// Takes the field by value and returns the changed copy, so it wraps either helper, as in
// readOnly(hidden(field::DetailIdCode)).
ViewField readOnly(ViewField f)
{
    f.readOnly = true;
    return f;
}
// Each name becomes a hidden, unlabeled field, in the order given. Because QList + keeps order,
// the concatenations below fix the field order of every view.
QList<ViewField> hiddenAll(const QStringList& names)
{
    QList<ViewField> out;
    for (const QString& n : names)
        out.append(hidden(n));
    return out;
}
// Sets the fourth value to true for every calculated field, matching the rule that views read
// these texts but never write them. isHidden defaults to false, so a calculated column is visible
// unless the caller passes true, as the series description and the doc-tracking dealer name do.
ViewField calculated(const QString& name, int width, const char* label,
                     std::function<QVariant(const QVariantMap&)> f, bool isHidden = false)
{
    return ViewField{name, QString::fromLatin1(label), isHidden, true, width, std::move(f)};
}
// The text of a code field through one of the vocabularies.
std::function<QVariant(const QVariantMap&)> textOf(QString (*vocabulary)(const QString&), const QString& name)
{
    return [vocabulary, name](const QVariantMap& row) {
        return QVariant(vocabulary(row.value(name).toString()));
    };
}

} // namespace

// Each view must be added before anything that reaches it by name, because view() throws for an
// unknown name. showRetiredTemplates() and setGroupFilter() therefore come after their views are
// added, and defineLinks() must run after this function.
void DataModule::defineViews()
{
    // clerk() is evaluated at save time, not here. A save inside runCommand stamps the command's
    // clerk; any other save stamps whoever is signed in at that moment.
    const auto clerk = [this] { return this->clerk(); };
    // dealerLookup is checked when a row is displayed, not when the view is defined. The item
    // history shows an empty Location while the lookup view is closed.
    const auto dealerName = [this](const QVariantMap& row) -> QVariant {
        return dealerLookup().isOpen() ? lookupDealerName(row) : QString();
    };

    addView(QStringLiteral("agency"), QStringLiteral("DVAgency"));

    addView(QStringLiteral("dealers"), QStringLiteral("DVDealer"),
            QList<ViewField>{shown(field::Name), shown(field::City), hidden(field::ZEBCode, "ZEB Code"),
                             hidden(field::DMVLicense, "ZIV License"), hidden(field::Phone),
                             hidden(field::PhoneFax, "FAX")} +
                hiddenAll({field::DealerIdCode, field::VaultID, field::InstallDate, field::Address1,
                           field::Address2, field::State, field::Zip, field::MailAddress1,
                           field::MailAddress2, field::MailCity, field::MailState, field::MailZip}) +
                QList<ViewField>{shown(field::County), shown(field::AgencyId, "AgencyID"),
                                 shown(field::Route), shown(field::SchedCode), shown(field::DealerStatus)})
        .setOrder(QStringLiteral("byName"));

    // The series description is not stored in IvMaster. It is computed per row by
    // templateDescription() and starts as a hidden column 35 wide.
    TableCursor& series = addView(
        QStringLiteral("series"), QStringLiteral("IvMaster"),
        QList<ViewField>{
            shown(field::IvSerialBeg, "Serial Beg"), shown(field::IvSerialEnd, "Serial End"),
            shown(field::IvCount, "Count"), shown(field::IvAvailable, "Available"), hidden(field::IvModDate),
            calculated(
                field::IvDescription, 35, " Series Description",
                [this](const QVariantMap& row) { return QVariant(templateDescription(row)); }, true)} +
            hiddenAll({field::MasterIdCode, field::TemplateID, field::AgencyID, field::IvRcvdDate,
                       field::IvClerk, field::IvCounty}));
    // Ordering by TemplateID matches the master link defineLinks() sets on TemplateID, where
    // series follows the current template.
    series.setOrder(QStringLiteral("byTemplateID"));
    series.setStampRule(StampRule::DateAndClerk, clerk);

    // The same six hidden fields go into both IvDetail views, items and groupItems, so edits made
    // through either one carry the same columns.
    const QList<ViewField> itemTail = hiddenAll({field::IvControlID, field::IvPoliceID, field::IvReasonCode,
                                                 field::IvRcvdDate, field::IvAssignDate, field::IvIssueDate});
    // IvStat stays hidden as a stored code, and the grid shows its text through StatStr instead.
    TableCursor& items = addView(
        QStringLiteral("items"), QStringLiteral("IvDetail"),
        QList<ViewField>{shown(field::IvSerial, "Serial Number"),
                         calculated(field::StatStr, 11, "Status", textOf(statusText, field::IvStat))} +
            hiddenAll({field::DetailIdCode, field::IvMasterID, field::IvGroupID, field::IvStat}) + itemTail +
            hiddenAll({field::IvModDate, field::IvClerk, field::IvDealerID}));
    items.setOrder(QStringLiteral("byMasterID"));
    items.setStampRule(StampRule::DateAndClerk, clerk);
    // items and groupItems share the Item history rule, so a change to an IvDetail row is recorded
    // the same way whichever view made it.
    items.setHistoryRule(HistoryRule::Item);

    TableCursor& templates = addView(
        QStringLiteral("templates"), QStringLiteral("IvTplate"),
        QList<ViewField>{shown(field::IvDescription, " Series Description"),
                         hidden(field::IvBeginTemplate, "Begin Template"),
                         hidden(field::IvEndTemplate, "End Template"), hidden(field::IvTagType, "Tag Type"),
                         hidden(field::IvTagCode, "Tag Code"), hidden(field::IvType, "Inv. Type"),
                         hidden(field::TemplateIdCode), hidden(field::IvCounty), hidden(field::IvRetired)});
    templates.setOrder(QStringLiteral("byIvDescription"));
    // The filter text is set before filtering is switched on, so the templates view starts out
    // showing retired templates as well.
    showRetiredTemplates();
    templates.setFiltered(true);

    addView(QStringLiteral("contacts"), QStringLiteral("DVContct"),
            QList<ViewField>{shown(field::Name, "Contact"), shown(field::Title), shown(field::Phone),
                             shown(field::Ext), shown(field::FAX), shown(field::EMail),
                             hidden(field::ContactIdCode), hidden(field::DealerID)})
        .setOrder(QStringLiteral("byDealerID"));

    // Groups are ordered by dealer, matching their link to dealers through IvDealerID.
    TableCursor& groups = addView(
        QStringLiteral("groups"), QStringLiteral("IvGroups"),
        QList<ViewField>{shown(field::IvDescription, "Description"), shown(field::IvSerialBeg, "Serial Beg"),
                         shown(field::IvSerialEnd, "Serial End"), shown(field::IvAvailable, "Available")} +
            hiddenAll({field::IvStat, field::IvDealerID, field::IvMasterID, field::GroupIdCode,
                       field::IvCounty, field::IvCount, field::IvRcvdDate, field::IvModDate, field::IvPrint,
                       field::IvPrintDate, field::IvClerk}));
    groups.setOrder(QStringLiteral("byDealerID"));
    groups.setStampRule(StampRule::DateAndClerk, clerk);
    // Passing false starts with the filter off, so groups of retired series are shown until a
    // screen calls setGroupFilter(true).
    setGroupFilter(false);

    // This is a second view on IvDetail, ordered by group instead of series. It reaches the same
    // item rows through the current group.
    TableCursor& groupItems = addView(
        QStringLiteral("groupItems"), QStringLiteral("IvDetail"),
        QList<ViewField>{shown(field::IvSerial, "Serial"),
                         calculated(field::StatStr, 11, "Status", textOf(statusText, field::IvStat))} +
            hiddenAll(
                {field::IvStat, field::IvModDate, field::IvGroupID, field::DetailIdCode, field::IvMasterID}) +
            itemTail + hiddenAll({field::IvClerk, field::IvDealerID}));
    groupItems.setOrder(QStringLiteral("byGroupID"));
    groupItems.setStampRule(StampRule::DateAndClerk, clerk);
    groupItems.setHistoryRule(HistoryRule::Item);

    // Every code (IvAction, IvOldStat, IvNewStat) is stored hidden and shown only as vocabulary
    // text. Location is the dealer name resolved from the row.
    addView(QStringLiteral("itemHistory"), QStringLiteral("IvHistry"),
            QList<ViewField>{
                calculated(field::ActionStr, 12, "Action", textOf(actionText, field::IvAction)),
                shown(field::IvModDate, "Date/Time"),
                calculated(field::DealerNameStr, 30, "Location", dealerName),
                calculated(field::OldStatStr, 20, "Old Status", textOf(statusText, field::IvOldStat)),
                calculated(field::StatStr, 12, "New Status", textOf(statusText, field::IvNewStat)),
                shown(field::IvClerk, "Clerk")} +
                hiddenAll({field::HistoryIdCode, field::IvDetailID, field::IvDealerID, field::IvOldStat,
                           field::IvNewStat, field::IvAction}))
        .setOrder(QStringLiteral("byDetailID"));

    // Only the ID and name are loaded. Both dealer-name lambdas check whether this view is open
    // before resolving a name.
    addView(QStringLiteral("dealerLookup"), QStringLiteral("DVDealer"),
            QList<ViewField>{shown(field::DealerIdCode), shown(field::Name)});

    // The three stored fields come first, followed by the two calculated texts. Every other
    // IvDocTrk column is then appended hidden, so a column added to the table definition joins
    // this view without changes here.
    QList<ViewField> docFields{
        shown(field::DueDate, "Due Date"), shown(field::TransactionDate, "Transaction Date"),
        shown(field::TransactionNumber, "Transaction ID"),
        calculated(field::StatusStr, 15, "Status", textOf(noticeLevelText, field::Status)),
        calculated(
            field::DealerName, 35, "Dealer",
            [this](const QVariantMap& row) -> QVariant {
                // While the lookup view is closed this column shows "Lookup error", whereas the
                // item history leaves the name empty.
                return dealerLookup().isOpen() ? lookupDealerName(row) : QStringLiteral("Lookup error");
            },
            true)};
    for (const FieldDef& f : tableDefinition(QStringLiteral("IvDocTrk")).fields)
        if (f.name != field::DueDate && f.name != field::TransactionDate &&
            f.name != field::TransactionNumber)
            docFields.append(ViewField{f.name, {}, true, f.type == FieldType::AutoInc, 0, {}});
    addView(QStringLiteral("docTracking"), QStringLiteral("IvDocTrk"), docFields)
        .setOrder(QStringLiteral("byDealerID"));

    const QList<ViewField> titleFiles{shown(field::HostFileName, "Title File Name"),
                                      shown(field::TitleFileDate, "Title File Date"), hidden(field::Printed),
                                      hidden(field::PrintDate), hidden(field::Clerk)};
    // Both views run over TitlePrn with the same fields. A NULL Printed counts as not yet printed,
    // so a freshly added row lands in titlesToPrint.
    for (const auto& [name, printed] : {std::pair{"printedTitles", "Printed = 1"},
                                        std::pair{"titlesToPrint", "Printed = 0 OR Printed IS NULL"}}) {
        TableCursor& v = addView(QString::fromLatin1(name), QStringLiteral("TitlePrn"), titleFiles);
        v.setFilter(QString::fromLatin1(printed));
        v.setFiltered(true);
        // These views stamp only the clerk, with no modification date.
        v.setStampRule(StampRule::Clerk, clerk);
    }

    // No order is set. MasterIdCode is visible but read-only, so the key that titleForms links on
    // cannot be edited from the grid.
    addView(QStringLiteral("titleSeries"), QStringLiteral("TitleMtr"),
            QList<ViewField>{shown(field::IvSerialBeg, "Serial Begin"),
                             shown(field::IvSerialEnd, "Serial End"), shown(field::IvCount, "Count"),
                             shown(field::IvAvailable, "Available"), shown(field::TemplateID),
                             shown(field::AgencyID), shown(field::IvCounty),
                             readOnly(shown(field::MasterIdCode)), hidden(field::IvRcvdDate),
                             hidden(field::IvModDate), hidden(field::IvClerk)})
        .setStampRule(StampRule::DateAndClerk, clerk);

    TableCursor& forms = addView(
        QStringLiteral("titleForms"), QStringLiteral("TitleDtl"),
        QList<ViewField>{shown(field::IvSerial, "Serial Num"),
                         calculated(field::StatStr, 20, "Status", textOf(statusText, field::IvStat))} +
            hiddenAll({field::IvStat, field::IvMasterID, field::IvControlID, field::IvRcvdDate,
                       field::IvPrintedDate, field::IvTitleFileDate, field::IvModDate, field::IvClerk}) +
            QList<ViewField>{readOnly(hidden(field::DetailIdCode))});
    forms.setOrder(QStringLiteral("byMasterID"));
    forms.setStampRule(StampRule::DateAndClerk, clerk);
    // The history rule differs from the IvDetail views, matching the title-specific action texts
    // that titleHistory shows.
    forms.setHistoryRule(HistoryRule::TitleForm);

    // Title history uses titleActionText for its actions, but the same statusText as the items for
    // its statuses.
    addView(QStringLiteral("titleHistory"), QStringLiteral("THistory"),
            QList<ViewField>{
                calculated(field::ActionStr, 20, "Action", textOf(titleActionText, field::IvAction)),
                calculated(field::OldStatStr, 20, "Old Status", textOf(statusText, field::IvOldStat)),
                calculated(field::StatStr, 20, "New Status", textOf(statusText, field::IvNewStat)),
                shown(field::IvModDate, "Modified"), shown(field::IvClerk, "Clerk")} +
                hiddenAll({field::IvOldStat, field::IvNewStat, field::IvAction, field::HistoryIdCode,
                           field::IvDetailID}))
        .setOrder(QStringLiteral("byDetailID"));

    // IdCode is read-only. All other order fields are shown unlabeled, in this order, with no sort
    // order and no stamp rule, so ClerkID is edited like any ordinary field.
    QList<ViewField> orderFields{readOnly(shown(field::IdCode))};
    for (const QString& n :
         {field::DealerID, field::POnum, field::CMF, field::IvMasterID, field::IvGroupID, field::IvTemplateID,
          field::IvDescription, field::IvTagCode, field::IvSerialBeg, field::IvSerialEnd, field::OrderQty,
          field::ShipQty, field::BackOrderQty, field::OrderDate, field::ShipDate, field::RAVDealerID,
          field::ClerkID, field::OrderChangeFlag})
        orderFields.append(shown(n));
    addView(QStringLiteral("orderLines"), QStringLiteral("IvOrders"), orderFields);

    // This second view on IvTplate has no field list and no filter set here, so unlike templates
    // it is unaffected by hiding retired templates.
    addView(QStringLiteral("allTemplates"), QStringLiteral("IvTplate"))
        .setOrder(QStringLiteral("byIvDescription"));
}

// In each link the detail view follows the current row of its master, matching linkField to the
// master's masterField. For example, items shows the rows whose IvMasterID equals the current
// series' MasterIdCode. Names are resolved through view(), so all the views must already exist.
void DataModule::defineLinks()
{
    const auto link = [this](const char* detail, const char* master, const QString& masterField,
                             const QString& linkField) {
        view(QString::fromLatin1(detail))
            .setMasterLink(&view(QString::fromLatin1(master)), masterField, linkField);
    };
    // The chains run templates→series→items→itemHistory, dealers→groups→groupItems, and
    // titleSeries→titleForms→titleHistory. contacts and docTracking also hang off dealers.
    link("series", "templates", field::TemplateIdCode, field::TemplateID);
    link("items", "series", field::MasterIdCode, field::IvMasterID);
    link("contacts", "dealers", field::DealerIdCode, field::DealerID);
    link("groups", "dealers", field::DealerIdCode, field::IvDealerID);
    link("groupItems", "groups", field::GroupIdCode, field::IvGroupID);
    link("itemHistory", "items", field::DetailIdCode, field::IvDetailID);
    link("docTracking", "dealers", field::DealerIdCode, field::IvDealerID);
    link("titleForms", "titleSeries", field::MasterIdCode, field::IvMasterID);
    link("titleHistory", "titleForms", field::DetailIdCode, field::IvDetailID);

    // Only these five shared views forward their currentChanged signal. A screen can therefore
    // follow the current dealer, template, series, group or order line that another screen set,
    // without holding the view itself.
    connect(&dealers(), &TableCursor::currentChanged, this, &DataModule::currentDealerChanged);
    connect(&templates(), &TableCursor::currentChanged, this, &DataModule::currentTemplateChanged);
    connect(&series(), &TableCursor::currentChanged, this, &DataModule::currentSeriesChanged);
    connect(&groups(), &TableCursor::currentChanged, this, &DataModule::currentGroupChanged);
    connect(&orderLines(), &TableCursor::currentChanged, this, &DataModule::currentOrderLineChanged);
}

} // namespace dv
