// The vault reports on a large vault: a million items in series of 10,000 under
// four templates, a shipped group per series. For each report, the time until
// the preview shows its first page (goal: the Detail report under 1 s, the
// others under 2 s). For the Detail report, every item of the vault on some
// 20,000 pages, the whole PDF written by the report engine against a bare loop
// that draws the same strings with QPainter onto a QPdfWriter (goal: within
// 1.5 times), and the growth of the process's peak memory while the engine
// writes it (goal: under 100 MB).
// Usage: bench_vault_reports [items] [items per series]
#include "bench_data_module.h"
#include "bench_memory.h"
#include "core/vocabularies.h"
#include "inventory/vault_reports.h"
#include "report/page_painter.h"
#include "report/page_stream.h"
#include "report/report_fonts.h"
#include "report/screens/report_preview.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <cstdio>

using namespace dv;

namespace {

const QString kClerk = QStringLiteral("BENCH");

double ms(const QElapsedTimer& timer)
{
    return timer.nsecsElapsed() / 1e6;
}

// A group of the first 100 items of every series, shipped to one dealer.
void shipGroups(DataModule& dm)
{
    DbConnection& db = dm.connection();
    Transaction t(db);
    db.exec(QStringLiteral("INSERT INTO DVDealer (Name) VALUES ('BENCH MOTORS')"));
    db.exec(QStringLiteral(
        "INSERT INTO IvGroups (IvMasterID, IvDealerID, IvStat, IvDescription, IvSerialBeg, IvSerialEnd, "
        "IvCount, IvAvailable) SELECT m.MasterIdCode, (SELECT MAX(DealerIdCode) FROM DVDealer), 'G', "
        "t.IvDescription, m.IvSerialBeg, m.IvSerialBeg, 100, 100 FROM IvMaster m, IvTplate t "
        "WHERE t.TemplateIdCode = m.TemplateID"));
    t.commit();
}

// The Detail report's strings drawn straight onto a PDF: the title, and on each
// page the series and the headings, then a line of six strings per item.
int bareDetailPdf(const DbConnection& db, const QString& path)
{
    QPdfWriter writer(path);
    writer.setPageLayout(
        QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF(), QPageLayout::Point));
    QPainter painter(&writer);
    const qreal scale = writer.logicalDpiX() / 72.0;
    const auto rect = [scale](qreal x, qreal y, qreal w, qreal h) {
        return QRectF(x * scale, y * scale, w * scale, h * scale);
    };
    const qreal fontScale = scale * 72.0 / writer.logicalDpiY();
    QFont body = report::sansFont(9 * fontScale);
    QFont heading = report::sansFont(10 * fontScale, true);
    const qreal columns[] = {48, 118, 188, 258, 298, 358};
    const QStringList headings{"Serial", "Status", "Date", "Dlr", "User", "Transaction ID"};
    const int flags = Qt::AlignVCenter | Qt::TextSingleLine;

    QSqlQuery q(db.database());
    q.setForwardOnly(true);
    q.exec(QStringLiteral("SELECT d.IvDealerID, d.IvSerial, d.DetailIdCode, d.IvStat, d.IvControlID, "
                          "d.IvModDate, d.IvClerk, D2.IvDescription FROM IvDetail d, IvMaster d1, "
                          "IvTplate D2 WHERE (d1.MasterIdCode = d.IvMasterID) AND (D2.TemplateIdCode = "
                          "d1.TemplateID) AND (D2.IvRetired IS NULL OR D2.IvRetired <> 'Y') "
                          "ORDER BY D2.IvDescription, d.DetailIdCode"));
    int pages = 0;
    qreal y = 10000;
    const QLocale locale;
    while (q.next()) {
        if (y > 720) {
            if (pages++ > 0)
                writer.newPage();
            painter.setFont(heading);
            y = 36;
            if (pages == 1) {
                painter.drawText(rect(36, y, 540, 22), Qt::AlignHCenter | flags,
                                 vaultReportTitle(VaultReportKind::Detail));
                y += 30;
            }
            painter.drawText(rect(36, y, 540, 15), flags, q.value(7).toString());
            for (int c = 0; c < 6; ++c)
                painter.drawText(rect(columns[c], y + 15, 68, 15), flags, headings[c]);
            painter.drawLine(rect(36, y + 31, 540, 0).topLeft(), rect(576, y + 31, 0, 0).topLeft());
            painter.drawText(rect(36, 742, 200, 12), flags, QStringLiteral("3/14/26 9:26 AM"));
            painter.drawText(rect(426, 742, 150, 12), Qt::AlignRight | flags,
                             QStringLiteral("Page %1").arg(pages));
            painter.setFont(body);
            y += 36;
        }
        const QString texts[] = {
            q.value(1).toString(),
            statusText(q.value(3).toString()),
            locale.toString(QDate::fromString(q.value(5).toString(), Qt::ISODate), QLocale::ShortFormat),
            q.value(0).toString(),
            q.value(6).toString(),
            q.value(4).toString()};
        for (int c = 0; c < 6; ++c)
            painter.drawText(rect(columns[c], y, 68, 13), flags, texts[c]);
        y += 13;
    }
    painter.end();
    return pages;
}

} // namespace

int main(int argc, char** argv)
{
    bench::drawOffscreen();
    QApplication app(argc, argv);
    bench::LargeVault vault(argc, argv, kClerk);
    bench::BenchDataModule& bench = vault.bench;
    DataModule& dm = bench.dm;
    shipGroups(dm);
    QElapsedTimer timer;

    // The first page in the preview: the query run, the page laid out and painted.
    for (VaultReportKind kind : {VaultReportKind::Levels, VaultReportKind::Shipping, VaultReportKind::Detail,
                                 VaultReportKind::Summary, VaultReportKind::InVault}) {
        timer.restart();
        const report::Report r = vaultReport(kind, dm.connection());
        ReportPreview preview(r, QDateTime::currentDateTime(), bench.prompter);
        preview.show();
        preview.grab();
        std::printf("%-32s first page shown in %8.1f ms (%s; goal: under %d ms)\n",
                    qPrintable(vaultReportTitle(kind)), ms(timer), qPrintable(preview.pageText()),
                    kind == VaultReportKind::Detail ? 1000 : 2000);
    }

    // The whole Detail report as a PDF.
    QTemporaryDir dir;
    const QDateTime now = QDateTime::currentDateTime();
    bench::resetPeakMemory();
    const qlonglong before = bench::memoryKb("VmRSS");
    timer.restart();
    {
        const report::Report detail = vaultReport(VaultReportKind::Detail, dm.connection());
        report::PageStream pages(detail, now);
        report::writePdf(pages, dir.filePath("engine.pdf"));
        std::printf("Detail report PDF by the engine:  %8.1f s, %d pages, %.0f MB\n",
                    timer.nsecsElapsed() / 1e9, pages.pagesHandedOut(),
                    QFileInfo(dir.filePath("engine.pdf")).size() / 1e6);
    }
    const double engine = timer.nsecsElapsed() / 1e9;
    const qlonglong peak = bench::memoryKb("VmHWM");
    timer.restart();
    const int barePages = bareDetailPdf(dm.connection(), dir.filePath("bare.pdf"));
    const double bare = timer.nsecsElapsed() / 1e9;
    std::printf("the same strings drawn bare:      %8.1f s, %d pages, %.0f MB\n", bare, barePages,
                QFileInfo(dir.filePath("bare.pdf")).size() / 1e6);
    std::printf("ratio engine / bare:              %8.2f (goal: at most 1.5)\n", engine / bare);
    std::printf("peak memory growth while the engine wrote the PDF: %.1f MB (goal: under 100 MB)\n",
                (peak - before) / 1024.0);
    return 0;
}
