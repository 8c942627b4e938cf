// Dealer orders against a vault of a million decals (100 series of 10,000 items,
// each with its history row):
//  - importing an order file of 5,000 lines (1,000 purchase orders of 5 lines),
//    against a bare prepared INSERT of the same lines in one transaction (goal:
//    under 1 s);
//  - processing 200 of those purchase orders (1,000 lines of 30 decals each): the
//    time, and the share of it spent in the shipping step (finding the stock,
//    writing group, items with history, series count and order line, and the
//    commit), in splitting lines with a back order, and in the rest (reading each
//    purchase order's lines, matching the host's codes).
// Usage: bench_orders [series] [items per series]
#include "bench_data_module.h"
#include "bench_vault.h"
#include "core/log_file.h"
#include "database/field_names.h"
#include "dealers/order_import.h"
#include "dealers/order_processing.h"
#include "dealers/purchase_orders.h"
#include "host/host_file_names.h"
#include "order_file_generator.h"

#include <QCoreApplication>
#include <QDir>
#include <QSqlQuery>
#include <cstdio>

using namespace dv;
using bench::millisecondsOf;

namespace {

const QString kClerk = QStringLiteral("BENCH");
constexpr int kPurchaseOrders = 1000;
constexpr int kLinesEach = 5;
constexpr int kProcessed = 200;
constexpr int kQuantity = 30;

QStringList dealerCodes(DataModule& dm, int count)
{
    QStringList codes;
    for (int i = 1; i <= count; ++i) {
        const QString code = QStringLiteral("D%1").arg(i, 4, 10, QLatin1Char('0'));
        dm.dealers().insert({{field::Name, QStringLiteral("DEALER %1").arg(code)},
                             {field::ZEBCode, code},
                             {field::DMVLicense, QStringLiteral("DL-") + code}});
        codes.append(code);
    }
    return codes;
}

// The bare import: the same number of order lines by one prepared INSERT, in a
// transaction that is rolled back so that the lines are not there twice.
double bareImport(DbConnection& db, int templateId, int dealerId, int lines)
{
    return millisecondsOf([&] {
        Transaction t(db);
        QSqlQuery insert = db.prepare(QStringLiteral(
            "INSERT INTO IvOrders (DealerID, IvTemplateID, IvDescription, POnum, OrderDate, OrderQty, "
            "IvTagCode, CMF, ClerkID, RAVDealerID) VALUES (?, ?, 'DECAL 2027', ?, '2026-03-05', ?, 'DC27', "
            "'D0001', 'HCLK7', 'DL-D0001')"));
        for (int i = 0; i < lines; ++i) {
            insert.bindValue(0, dealerId);
            insert.bindValue(1, templateId);
            insert.bindValue(2, QStringLiteral("X%1").arg(i / kLinesEach, 6, 10, QLatin1Char('0')));
            insert.bindValue(3, kQuantity);
            DbConnection::run(insert);
        }
    });
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const auto [seriesCount, perSeries] = bench::VaultSize::fromArguments(argc, argv);

    bench::BenchDataModule bench(kClerk);
    DataModule& dm = bench.dm;
    DbConnection& db = dm.connection();
    const int templateId = bench::addVaultTemplate(dm);
    const QStringList dealers = dealerCodes(dm, 20);
    std::unique_ptr<LogFile> detailLog = openDetailErrorLog(bench.environment.logsFolder());

    const double filled =
        millisecondsOf([&] { bench::fillVault(db, templateId, seriesCount, perSeries, kClerk); });
    std::printf("filled %d series of %d items with history in %.1f s\n", seriesCount, perSeries,
                filled / 1000);

    // The import of the whole file.
    const QString reports = bench.environment.reportsFolder();
    QDir().mkpath(reports);
    if (!bench::writeOrderFile(hostFilePath(reports, orderFileName()), kPurchaseOrders, kLinesEach, dealers,
                               {QStringLiteral("DC27")}, kQuantity)) {
        std::fprintf(stderr, "the order file could not be written\n");
        return 1;
    }
    OrderImportOutcome imported;
    const double import = millisecondsOf([&] { imported = importNewOrders(dm, reports); });
    if (!imported.error.isEmpty() || imported.imported != kPurchaseOrders * kLinesEach) {
        std::fprintf(stderr, "the import failed: %s (%d lines)\n", qPrintable(imported.error),
                     imported.imported);
        return 1;
    }
    const double bare = bareImport(db, templateId, dm.dealers().currentKey(), imported.lines);
    std::printf("importing an order file of %d lines: %.1f ms; bare INSERT of as many lines %.1f ms = %.2f "
                "(goal: under 1 s)\n",
                imported.lines, import, bare, import / bare);

    // Processing the first purchase orders of the list.
    const QList<PurchaseOrder> chosen = listPurchaseOrders(db).mid(0, kProcessed);
    double shipping = 0;
    double splitting = 0;
    const OrderLineShipping timedShipping = [&](int lineId, const ShipmentFollowUp& followUp) {
        double inFollowUp = 0;
        ShipmentOutcome outcome;
        const double step = millisecondsOf([&] {
            outcome = shipOrderLine(dm, bench.prompter, *detailLog, lineId,
                                    SiteSettings::defaultSupportPhone(), [&](const ShipmentOutcome& shipped) {
                                        inFollowUp += millisecondsOf([&] { followUp(shipped); });
                                    });
        });
        shipping += step - inFollowUp;
        splitting += inFollowUp;
        return outcome;
    };
    OrderProcessingOutcome processed;
    const double total =
        millisecondsOf([&] { processed = processPurchaseOrders(dm, chosen, timedShipping); });
    if (processed.filledLines != kProcessed * kLinesEach || !bench.prompter.shown.isEmpty()) {
        std::fprintf(stderr, "the processing failed: %d lines filled; %s\n", processed.filledLines,
                     qPrintable(bench.prompter.last()));
        return 1;
    }
    std::printf("processing %d purchase orders of %d lines (%d units each, %d back orders) in %d items: "
                "%.1f ms (%.2f ms a line)\n",
                processed.purchaseOrders, kLinesEach, kQuantity, processed.backOrders,
                seriesCount * perSeries, total, total / processed.pendingLines);
    std::printf(
        "  shipping step %.1f ms = %.1f%%, splitting back orders %.1f ms = %.1f%%, the rest %.1f ms = "
        "%.1f%%\n",
        shipping, 100 * shipping / total, splitting, 100 * splitting / total, total - shipping - splitting,
        100 * (total - shipping - splitting) / total);
    return 0;
}
