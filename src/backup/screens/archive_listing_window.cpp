/*
 * A window listing one archive's entries in a fixed-size table. The columns are sized once, from
 * sample texts of the widest expected values. The listing is read under a wait cursor when the
 * window shows and emptied when it hides. A status message from reading goes to the Prompter as an
 * error or as information.
 */
#include "backup/screens/archive_listing_window.h"

#include "backup/backup_status.h"
#include "core/error_handler.h"
#include "core/prompter.h"
#include "shell/dialog_parts.h"
#include "shell/screen_conventions.h"
#include "shell/wait_cursor.h"

#include <QFileInfo>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace dv {

namespace {

// The widest text a column usually holds, in the clerk's formats.
ZipEntryInfo widestEntry()
{
    // These values only measure text width: a 36-character folder and nine-digit sizes give the
    // widest column texts.
    ZipEntryInfo entry;
    entry.name = QStringLiteral("%1/AutoBackup20260115.Zip").arg(QString(36, QLatin1Char('x')));
    entry.modified = QDateTime(QDate(2026, 12, 28), QTime(22, 58, 58));
    entry.size = 999'999'999;
    entry.packed = 999'999'999;
    return entry;
}

void sizeColumns(QTableView* view)
{
    const QFontMetrics metrics = view->fontMetrics();
    const ZipEntryInfo widest = widestEntry();
    const QStringList headers = listingHeaders();
    int total = 0;
    for (int column = 0; column < headers.size(); ++column) {
        // The ratio column is measured with a fixed "100%" sample instead of a value from the
        // entry.
        const QString sample = column == int(ListingColumn::Ratio)
                                   ? QStringLiteral("100%")
                                   : listingText(widest, ListingColumn(column), QLocale::system());
        // Each column takes the wider of its header and its sample, plus two average characters of
        // padding.
        const int width =
            std::max(metrics.horizontalAdvance(headers.at(column)), metrics.horizontalAdvance(sample)) +
            metrics.averageCharWidth() * 2;
        view->setColumnWidth(column, width);
        total += width;
    }
    // The minimum width is the sum of the columns plus 24 pixels, and the minimum height is twenty
    // text lines.
    view->setMinimumSize(total + 24, metrics.height() * 20);
}

QTableView* makeListingView(QAbstractItemModel* model)
{
    auto* view = new QTableView;
    view->setModel(model);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setShowGrid(false);
    view->setWordWrap(false);
    view->verticalHeader()->hide();
    view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Rows are fixed at one text line plus 4 pixels.
    view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 4);
    view->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Fixed, unclickable headers: columns keep the widths set below and clicks on them do nothing.
    view->horizontalHeader()->setSectionsClickable(false);
    sizeColumns(view);
    return view;
}

} // namespace

ArchiveListingWindow::ArchiveListingWindow(const QString& archivePath, Prompter& prompter, QWidget* parent)
    : QDialog(parent), m_archivePath(archivePath), m_prompter(prompter)
{
    setWindowTitle(QFileInfo(archivePath).fileName());
    removeBorderIcons(this);
    m_view = makeListingView(&m_listing);
    m_exit = makeButton(QStringLiteral("E&xit"), QStringLiteral("Close this screen"));
    m_exit->setDefault(true);
    auto* fields = new QVBoxLayout;
    fields->addWidget(m_view);
    layOutDialog(this, fields, {m_exit}, makeStatusLine(QString()));
    ScreenConventions::adopt(this, prompter, ScreenConventions::Kind::Dialog, {.exit = m_exit}, nullptr, 0,
                             nullptr);
}

void ArchiveListingWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The listing is read only when the model is empty. hideEvent clears it, so each new showing
    // rereads the archive.
    if (m_listing.rowCount() == 0)
        reportFailures([this] { readListing(); });
}

void ArchiveListingWindow::hideEvent(QHideEvent* event)
{
    m_listing.clear();
    QDialog::hideEvent(event);
}

void ArchiveListingWindow::readListing()
{
    ArchiveListing listing;
    {
        // The wait cursor covers only the read, so it is gone before any message box appears.
        WaitCursor wait;
        listing = readArchiveListing(m_archivePath);
    }
    // The entries are set even when the status carries a message.
    m_listing.setEntries(std::move(listing.entries));
    const QString message = listingMessage(listing.status);
    // An empty message means nothing to tell; otherwise isErrorMessage chooses between an error
    // and information.
    if (message.isEmpty())
        return;
    if (backup_status::isErrorMessage(listing.status))
        m_prompter.error(message);
    else
        m_prompter.information(message);
}

} // namespace dv
