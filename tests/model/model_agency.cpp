/*
 * Builds the model agency on the shipping fixture and answers the step generator's questions about
 * it. The constructor adds motorcycle plates and title forms and opens the title tables. counts()
 * sums up the database through SQL counts, and nextNumber derives where each template's next
 * series starts from the highest series end stored. pick and pickRun count any ordinal round the
 * existing keys, so a random step lands on something that exists whenever there is anything.
 */
#include "model/model_agency.h"

#include <QDir>

namespace dv::test::model {

namespace {
// Title form numbers start above this base: titleSerial(1) is "K4500001".
constexpr int kTitleBase = 4500000;
}

ModelAgency::ModelAgency()
{
    addTemplate("MOTORCYCLE", "M", "D", "aa9999", "aa9999", "MC");
    addTemplate(kTitleForms, "T", "D", "a9999999", "a9999999", "TLK");
    if (!dm->openTitlePrintTables() || !dm->openTitleTables())
        throw Error(QStringLiteral("the title tables did not open"));
    // Messages shown while the agency was set up are cleared, so they are not taken as the first
    // step's.
    prompter.clear();
}

QString ModelAgency::archivePath(int slot) const
{
    return home.root() + QStringLiteral("/archive%1.zip").arg(slot);
}

QString ModelAgency::serial(int templateIndex, int number)
{
    // The number is padded to four digits after the prefix: 7 gives the prefix followed by "0007".
    return modelTemplates().value(templateIndex).prefix +
           QStringLiteral("%1").arg(number, 4, 10, QLatin1Char('0'));
}

QString ModelAgency::titleSerial(int number)
{
    return QStringLiteral("K%1").arg(kTitleBase + number, 7, 10, QLatin1Char('0'));
}

int ModelAgency::nextNumber(const QString& table, int templateId, int prefixLength, int base) const
{
    const QString last =
        value(QStringLiteral("SELECT MAX(IvSerialEnd) FROM %1 WHERE TemplateID = ?").arg(table), {templateId})
            .toString();
    // The digits after the prefix, minus the base, plus one: a last end of "K4500012" gives
    // 4500012 - 4500000 + 1 = 13. A template with no series starts at 1.
    return last.isEmpty() ? 1 : last.mid(prefixLength).toInt() - base + 1;
}

AgencyCounts ModelAgency::counts() const
{
    AgencyCounts c;
    c.series = integer("SELECT COUNT(*) FROM IvMaster");
    c.itemSeries = integer("SELECT COUNT(DISTINCT IvMasterID) FROM IvDetail");
    c.groups = integer("SELECT COUNT(*) FROM IvGroups");
    c.itemGroups = integer("SELECT COUNT(DISTINCT IvGroupID) FROM IvDetail WHERE IvGroupID > 0");
    c.dealers = integer("SELECT COUNT(*) FROM DVDealer");
    c.purchaseOrders = integer("SELECT COUNT(*) FROM (SELECT DISTINCT DealerID, POnum FROM IvOrders) o");
    c.items = integer("SELECT COUNT(*) FROM IvDetail");
    c.titleSeries = integer("SELECT COUNT(*) FROM TitleMtr");
    c.availableForms = integer("SELECT COUNT(*) FROM TitleDtl WHERE IvStat = 'A'");
    c.mostSeriesItems = integer("SELECT COALESCE(MAX(n), 0) FROM (SELECT COUNT(*) AS n FROM IvDetail "
                                "GROUP BY IvMasterID) s");
    c.mostGroupItems = integer("SELECT COALESCE(MAX(n), 0) FROM (SELECT COUNT(*) AS n FROM IvDetail "
                               "WHERE IvGroupID > 0 GROUP BY IvGroupID) s");
    // Only as many templates as nextNumber has slots are counted, three here.
    for (int i = 0; i < int(c.nextNumber.size()); ++i) {
        const ModelTemplate& t = modelTemplates()[i];
        c.nextNumber[i] = nextNumber("IvMaster", templateId(t.description), int(t.prefix.size()), 0);
    }
    c.nextTitleNumber = nextNumber("TitleMtr", templateId(kTitleForms), 1, kTitleBase);
    for (int slot = 1; slot <= 2; ++slot)
        c.archives += QFile::exists(archivePath(slot)) ? 1 : 0;
    return c;
}

void ModelAgency::closeTables()
{
    dm->closeTitleTables();
    dm->closeTitlePrintTables();
    dm->closeInventoryTables();
    dm->closeDealerTables();
}

void ModelAgency::openTables()
{
    // Any group that fails to open throws, and the group items table is opened on its own
    // afterwards.
    if (!dm->openDealerTables() || !dm->openInventoryTables() || !dm->openTitlePrintTables() ||
        !dm->openTitleTables())
        throw Error(QStringLiteral("the tables did not open again"));
    dm->groupItems().open();
}

int pick(const QList<int>& keys, int ordinal)
{
    // 4 keys and ordinal 6 give (6-1)%4 = 1, the second key; an ordinal of 0 or below acts as 1.
    return keys.isEmpty() ? 0 : keys[(qMax(ordinal, 1) - 1) % keys.size()];
}

QList<int> pickRun(const QList<int>& keys, int ordinal, int count)
{
    if (keys.isEmpty())
        return {};
    // mid() stops at the end of the list, and a count below 1 still takes one key.
    return keys.mid((qMax(ordinal, 1) - 1) % keys.size(), qMax(count, 1));
}

} // namespace dv::test::model
