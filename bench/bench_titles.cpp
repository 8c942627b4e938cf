// Title forms: receiving a 10,000-form title series through the receiving command
// (checks, serials, series and form rows with their history, one transaction) against
// bare prepared inserts of the same rows; previewing a 500-title file until its first
// page is painted; the whole 500-title run to PDF; and applying a balanced run of 500
// printed forms and 50 voids against a bare update of the same rows.
// Usage: bench_titles   (run offscreen: QT_QPA_PLATFORM=offscreen)
#include "bench_data_module.h"
#include "core/clock.h"
#include "inventory/receiving.h"
#include "inventory/sequence_control.h"
#include "inventory/title_print_run.h"
#include "inventory/title_renderer.h"
#include "report/page_painter.h"
#include "report/screens/preview_page_view.h"
#include "report/screens/report_preview.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlQuery>
#include <cstdio>

using namespace dv;

namespace {

// Passed to the bench data module and written by the bare inserts into every clerk column, so the
// command and the bare path fill the same columns with the same value.
const QString kClerk = QStringLiteral("BENCH");

// Elapsed time in milliseconds from the timer's nanosecond count; 1,500,000 ns gives 1.5 ms.
double msSince(const QElapsedTimer& timer)
{
    return timer.nsecsElapsed() / 1e6;
}

// Binds by position, value i to the i-th placeholder, so the list must match the statement's
// placeholders in count and order.
void bindAndRun(QSqlQuery& q, const QVariantList& values)
{
    for (int i = 0; i < values.size(); ++i)
        q.bindValue(i, values.at(i));
    DbConnection::run(q);
}

// The bare way: the series row, each form and its history row through statements
// prepared once, in one transaction.
void bareReceive(DbConnection& db, int templateId, const QStringList& serials)
{
    // Both stamps are read once, so every row of one bare run carries the same date, and the
    // history rows carry the same time of day as well.
    const QString today = Clock::currentDateTime().date().toString(Qt::ISODate);
    const QString now = Clock::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // All rows of the series go in under one transaction, committed only after the last history
    // row, like the command's single transaction.
    Transaction t(db);
    QSqlQuery series = db.prepare(QStringLiteral(
        "INSERT INTO TitleMtr (TemplateID, IvRcvdDate, IvSerialBeg, IvSerialEnd, IvCount, IvAvailable, "
        "IvModDate, IvClerk) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
    // The first and last serials give the series range and the list size fills both the count and
    // the available columns, so `serials` must not be empty.
    bindAndRun(series, {templateId, today, serials.first(), serials.last(), serials.size(), serials.size(),
                        today, kClerk});
    // Read straight after the series insert, before any other statement runs, so it is the series
    // key that every form row points to.
    const QVariant masterId = series.lastInsertId();
    QSqlQuery form = db.prepare(QStringLiteral("INSERT INTO TitleDtl (IvMasterID, IvSerial, IvStat, "
                                               "IvRcvdDate, IvModDate, IvClerk) VALUES (?, ?, ?, ?, ?, ?)"));
    QSqlQuery history = db.prepare(QStringLiteral("INSERT INTO THistory (IvDetailID, IvNewStat, IvAction, "
                                                  "IvModDate, IvClerk) VALUES (?, ?, ?, ?, ?)"));
    for (const QString& serial : serials) {
        bindAndRun(form, {masterId, serial, QStringLiteral("A"), today, today, kClerk});
        // The form's key is read after its own insert and before the next one, which links each
        // history row to the form just written.
        bindAndRun(history, {form.lastInsertId(), QStringLiteral("A"), QStringLiteral("A"), now, kClerk});
    }
    t.commit();
}

// Consecutive serials with one letter in front; ("L", 4500000, 3) gives L4500000, L4500001 and
// L4500002.
QStringList serialsFrom(const QString& letter, int first, int count)
{
    QStringList serials;
    for (int i = 0; i < count; ++i)
        serials.append(letter + QString::number(first + i));
    return serials;
}

// Builds a title file in memory: per title, a line starting with 1 with the title number (71000001
// for the first), 24 field lines where every third starts with 0, a line starting with 2, six
// indented lines and a closing line starting with 3, 33 lines each, ended by CR LF.
QByteArray titleFile(int titles)
{
    QByteArray out;
    for (int i = 1; i <= titles; ++i) {
        const QByteArray n = QByteArray::number(71000000 + i);
        out += "1        DORVIA CERTIFICATE OF TITLE                TITLE NO " + n + "\r\n";
        for (int line = 0; line < 24; ++line)
            out += (line % 3 == 0 ? "0" : " ") + QByteArray("   FIELD ") + QByteArray::number(line) +
                   "   VALUE OF THE FIELD ON THIS TITLE " + n + "\r\n";
        out += "2   ODOMETER 041226  ACTUAL MILEAGE\r\n";
        for (int line = 0; line < 6; ++line)
            out += "                                       REDUCED LINE " + QByteArray::number(line) + "\r\n";
        out += "3" + n + "<DV<4T1B11HK5KU201122\r\n";
    }
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    bench::BenchDataModule bench(kClerk);
    DataModule& dm = bench.dm;
    if (!dm.openTitleTables() || !dm.openTitlePrintTables())
        return 1;
    dm.agency().insert({{field::Name, "DORVIA COUNTY TAG AGENCY"}});
    dm.allTemplates().insert({{field::IvDescription, "BLANK TITLE FORMS"},
                              {field::IvTagType, "TF"},
                              {field::IvType, "D"},
                              {field::IvBeginTemplate, "a9999999"},
                              {field::IvEndTemplate, "a9999999"}});
    // Takes the first receiving template, which needs the one inserted just above to qualify.
    const ReceivingTemplate tpl = receivingTemplates(dm.templates()).constFirst();

    // 1. Receiving 10,000 forms, two rounds each, alternating; the best of each counts.
    double command = 1e300, bare = 1e300;
    // Each round moves on by 10,000. Round 0 receives K4500000 to K4509999 through the command and
    // L4500000 to L4509999 bare, and round 1 receives K4510000 onward, so no two series share
    // serials.
    int next = 4500000;
    for (int round = 0; round < 2; ++round) {
        QElapsedTimer timer;
        timer.start();
        // The third value is the count as text, agreeing with the range: 4509999 - 4500000 + 1 =
        // 10000.
        const ReceiptOutcome outcome =
            receiveSeries(dm, bench.prompter, tpl,
                          {"K" + QString::number(next), "K" + QString::number(next + 9999), "10000"},
                          ReceivingStock::Titles);
        command = std::min(command, msSince(timer));
        if (!outcome.saved()) {
            std::fprintf(stderr, "refused: %s\n", qPrintable(bench.prompter.last()));
            return 1;
        }
        timer.restart();
        bareReceive(dm.connection(), tpl.id, serialsFrom("L", next, 10000));
        bare = std::min(bare, msSince(timer));
        next += 10000;
    }
    std::printf("receiving a title series of 10,000 forms (with history):\n");
    std::printf("  receiving command:                 %8.1f ms\n", command);
    std::printf("  bare prepared statements:          %8.1f ms\n", bare);
    std::printf("  ratio command / baseline:          %8.2f (goal: at most 3)\n", command / bare);

    // 2. and 3. A 500-title file: preview until its first page is painted, and the whole run to PDF.
    const QString path = bench.environment.reportsFolder() + "DVTITLE.20260309";
    QDir().mkpath(bench.environment.reportsFolder());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(titleFile(500)) < 0)
        return 1;
    file.close();
    QList<double> previews;
    // Each round builds a fresh file entry and preview. Grabbing the page view paints it before
    // the clock is read, and after sorting, element 1 of the three times is the median.
    for (int round = 0; round < 3; ++round) {
        QElapsedTimer timer;
        timer.start();
        PrintedTitleFile title{0, "DVTITLE.20260309", QDate(2026, 3, 9), path, {}};
        ReportPreview preview(renderTitleRun(title), bench.prompter);
        preview.show();
        // The view is handed out as a const pointer, and grab() is not const.
        const QPixmap painted = const_cast<PreviewPageView*>(preview.pageView())->grab();
        previews.append(msSince(timer));
        if (painted.isNull())
            return 1;
    }
    std::sort(previews.begin(), previews.end());
    QElapsedTimer timer;
    timer.start();
    PrintedTitleFile title{0, "DVTITLE.20260309", QDate(2026, 3, 9), path, {}};
    const report::Document pages = renderTitleRun(title);
    const double rendered = msSince(timer);
    report::writePdf(pages, bench.home.path() + "/titles.pdf");
    // The timer was not restarted, so this figure covers reading, laying out and writing the PDF.
    const double toPdf = msSince(timer);
    std::printf("a title file of 500 titles (%d pages):\n", pages.pageCount());
    std::printf("  preview, first page painted:       %8.1f ms (median of 3; goal: under 500)\n",
                previews.at(1));
    std::printf("  read and laid out:                 %8.1f ms\n", rendered);
    std::printf("  whole run to PDF:                  %8.1f ms (goal: under 5000)\n", toPdf);

    // 4. Applying 500 printed forms and 50 voids out of the 20,000 received forms.
    const QList<TitleForm> forms = availableTitleForms(dm.connection());
    QStringList voids;
    // The voids sit at indexes 1, 11, up to 491, all inside the range forms[0] to forms[549]; 550
    // forms less 50 voids leaves the 500 printed forms passed to the check.
    for (int i = 0; i < 50; ++i)
        voids.append(forms.at(1 + i * 10).serial);
    const int titleId = dm.titlesToPrint().insert(
        {{field::HostFileName, "DVTITLE.20260309"}, {field::TitleFileDate, QDate(2026, 3, 9)}});
    timer.restart();
    // The list is read again inside the timed part, so the measured apply includes reading the
    // available forms.
    const QList<TitleForm> available = availableTitleForms(dm.connection());
    const PrintRunCheck check =
        checkPrintRun(available, {{forms.at(0).serial, forms.at(549).serial}}, voids, 500);
    // Without a plan the run did not balance; the refusal is printed and the program stops.
    if (!check.plan) {
        std::fprintf(stderr, "not balanced: %s\n", qPrintable(check.refusal));
        return 1;
    }
    applyPrintRun(dm, *check.plan, {titleId, "DVTITLE.20260309", QDate(2026, 3, 9), path, titleFile(500)});
    const double applied = msSince(timer);
    timer.restart();
    {
        Transaction t(dm.connection());
        QSqlQuery update = dm.connection().prepare(
            QStringLiteral("UPDATE TitleDtl SET IvStat = ?, IvPrintedDate = ?, IvTitleFileDate = ? "
                           "WHERE DetailIdCode = ?"));
        // The bare update touches forms 550 to 1099, 550 rows, the same count as the applied run,
        // and none of the forms the command just changed.
        for (int i = 550; i < 1100; ++i)
            bindAndRun(update, {QStringLiteral("1"), QStringLiteral("2026-03-10"),
                                QStringLiteral("2026-03-09"), forms.at(i).detailId});
        t.commit();
    }
    // The timer was restarted before the transaction, so this time includes preparing the
    // statement and the commit.
    const double bareUpdate = msSince(timer);
    std::printf("applying a run of 500 printed forms and 50 voids (of %lld available):\n",
                static_cast<long long>(available.size()));
    std::printf("  check and apply (with history):    %8.1f ms (goal: under 500)\n", applied);
    std::printf("  bare update of 550 forms:          %8.1f ms\n", bareUpdate);
    return 0;
}
