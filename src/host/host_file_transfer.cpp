/*
 * Runs a Get All against the host. Under an agency-wide lock, it lists the host folder, sends the
 * pending shipment file into Shipped/, applies a waiting inventory batch, receives each listed
 * file into the reports folder and then applies a batch just received. HostFileTransfer keeps what
 * the screen shows (status, progress, available and received names, the transferring flag) and
 * calls the observer through notify after each change. Link calls go through transfer(), which
 * runs them on the runner; database steps run directly. Refusals gathered during the run are
 * logged as they come and shown in one warning at the end, whether the run finished or stopped.
 */
#include "host/host_file_transfer.h"

#include "core/clock.h"
#include "core/errors.h"
#include "core/log_file.h"
#include "core/prompter.h"
#include "database/agency_lock.h"
#include "database/data_module.h"
#include "dealers/order_import.h"
#include "host/host_file_checks.h"
#include "host/host_file_names.h"
#include "host/host_file_refusals.h"
#include "host/host_link.h"
#include "host/host_listing.h"
#include "host/inventory_batch.h"
#include "host/pending_file_lines.h"
#include "host/received_orders.h"
#include "host/title_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSysInfo>
#include <QTemporaryFile>

namespace dv {

namespace {

const QString kShipmentKind = QStringLiteral("shipment");
const QString kShippedFolder = QStringLiteral("Shipped");
const QString kShippedPath = kShippedFolder + QLatin1Char('/');

// The bytes of a file received into `file`, all of them.
QByteArray receivedBytes(QFile& file, const HostFileStamp& stamp)
{
    // The file is flushed and read from its start, and the result must be as long as the fetch
    // counted. For example, a fetch that counted 1200 bytes but reads back 1024 throws rather than
    // handing on a short file.
    QByteArray contents;
    if (file.flush() && file.seek(0))
        contents = file.readAll();
    if (file.error() != QFileDevice::NoError || contents.size() != stamp.size)
        throw Error(
            QStringLiteral("The received %1 cannot be read back: %2").arg(stamp.name, file.errorString()));
    return contents;
}

QByteArray readWhole(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("%1 cannot be read: %2").arg(path, file.errorString()));
    return file.readAll();
}

// What kind of host file `name` is, as HostFiles records it; empty for a file that is
// only kept (host reports and the like).
QString handledKind(const QString& name)
{
    if (name == orderFileName())
        return QStringLiteral("order");
    if (name == inventoryBatchFileName())
        return QStringLiteral("batch");
    if (isTitleFileName(name))
        return QStringLiteral("title");
    return {};
}

} // namespace

QString shipmentFileName()
{
    return QStringLiteral("DVINVShip");
}

QString uncollectedShipmentText(const QDateTime& sentAt, const QDateTime& now, const QString& supportPhone)
{
    // An invalid time gives "sent earlier" and never adds the support line.
    const QString sent = sentAt.isValid()
                             ? QStringLiteral("sent at ") + QLocale().toString(sentAt, QLocale::ShortFormat)
                             : QStringLiteral("sent earlier");
    QString text =
        QStringLiteral("The host has not yet collected the shipment records %1, so nothing was sent "
                       "this time. The new records stay in %2; a later Get All will send them.")
            .arg(sent, shipmentFileName());
    // The support line is added once a full day has passed. For a send at 09:00, it appears from
    // 09:00 the next day on, but not at 08:59.
    if (sentAt.isValid() && sentAt.addDays(1) <= now)
        text += QStringLiteral("\n\nThe host has held them for more than a day: call ZEB support at %1.")
                    .arg(supportPhone);
    return text;
}

HostFileTransfer::HostFileTransfer(DataModule& dm, Prompter& prompter, QString reportsFolder,
                                   QString logsFolder)
    : m_dm(dm), m_prompter(prompter), m_reports(std::move(reportsFolder)),
      m_batchExceptions(openBatchExceptionLog(logsFolder)),
      m_runTransfer([](const std::function<void()>& transfer) { transfer(); }),
      m_supportPhone(SiteSettings::defaultSupportPhone())
{
    // The result is not checked here; getAll makes the folder again and throws when it cannot.
    QDir().mkpath(m_reports);
}

HostFileTransfer::~HostFileTransfer() = default;

QString HostFileTransfer::reportsPath(const QString& name) const
{
    return hostFilePath(m_reports, name);
}

void HostFileTransfer::setStatus(const QString& text)
{
    m_status = text;
    notify();
}

void HostFileTransfer::notify() const
{
    if (m_changed)
        m_changed();
}

// The flag is reset and the observer told on both the normal and the throwing path; the exception
// is rethrown unchanged.
void HostFileTransfer::transfer(const std::function<void()>& work)
{
    m_transferring = true;
    notify();
    try {
        m_runTransfer(work);
    } catch (...) {
        m_transferring = false;
        notify();
        throw;
    }
    m_transferring = false;
    notify();
}

void HostFileTransfer::open()
{
    // Title files received are registered in TitlePrn, made here when missing.
    if (!m_dm.titlesToPrint().isOpen() && !m_dm.openTitlePrintTables())
        throw Error(QStringLiteral("The title file table cannot be opened."));
}

// For example, 2 gives "Finished; 2 file(s) refused".
QString refusedStatus(int refused)
{
    return QStringLiteral("Finished; %1 file(s) refused").arg(refused);
}

// Without a lock record, the text names no PC or clerk.
QString getAllHeldText(const std::optional<LockHolder>& holder)
{
    if (!holder)
        return QStringLiteral("A Get All is running at another PC; try again when it has finished.");
    return QStringLiteral("A Get All is running at %1 (clerk %2, since %3); try again when it has finished.")
        .arg(holder->computer, holder->clerk, holder->since.toString(QStringLiteral("HH:mm")));
}

// The lock object lives for the whole call, so the exchange and the messages after it all run
// while it is held.
void HostFileTransfer::getAll(HostLink& link)
{
    // One PC at a time exchanges the agency's files with the host.
    AgencyLock lock(m_dm.connection(), QStringLiteral("GetAll"));
    if (!lock.take(m_dm.clerk(), QSysInfo::machineHostName()))
        throw Error(getAllHeldText(lock.holder()));
    // Both lists are cleared here, so the messages of this run hold only this run's names.
    m_alreadyHandled.clear();
    m_refusals.clear();
    try {
        // The reports folder may have been removed while the program runs.
        if (!QDir().mkpath(m_reports))
            throw Error(QStringLiteral("The reports folder %1 cannot be made.").arg(m_reports));
        exchange(link);
    } catch (const HostLinkError& e) {
        // Even when the run stops, the refusals gathered so far are still shown before the error
        // goes on to the caller.
        setStatus(e.cause() == HostLinkError::Cause::Cancelled ? transfer_status::cancelled
                                                               : transfer_status::stopped);
        showRefusals();
        throw;
    } catch (...) {
        setStatus(transfer_status::stopped);
        showRefusals();
        throw;
    }
    showRefusals();
    if (!m_alreadyHandled.isEmpty())
        m_prompter.information(QStringLiteral("These files were handled before and were not taken again:\n") +
                               m_alreadyHandled.join(QLatin1Char('\n')));
    setStatus(m_refusals.isEmpty() ? transfer_status::complete : refusedStatus(int(m_refusals.size())));
}

// The batch step runs twice: first for a batch left waiting by an earlier run, then for one
// received in this run.
void HostFileTransfer::exchange(HostLink& link)
{
    // Orders an earlier Get All received but a stop kept from DVINVOrder go there first.
    finishPendingOrders(m_dm, m_reports);
    checkForFiles(link);
    sendShipments(link);
    applyWaitingBatch();
    receiveFiles(link);
    applyWaitingBatch();
}

void HostFileTransfer::noteRefusal(const QString& refusal)
{
    // What came from the host is shown and logged with its control characters written out.
    const QString shown = withControlsEscaped(refusal);
    m_refusals.append(shown);
    if (!m_errorLog)
        return;
    try {
        m_errorLog->add(shown);
    } catch (const Error& e) {
        m_refusals.append(e.message());
    }
}

void HostFileTransfer::showRefusals()
{
    if (!m_refusals.isEmpty())
        m_prompter.warning(m_refusals.join(QLatin1Char('\n')));
}

QString HostFileTransfer::waitingBatchNotice() const
{
    const std::optional<HostFileRefusal> waiting = waitingBatch(m_dm.connection());
    return waiting ? waitingBatchText(*waiting, m_supportPhone) : QString();
}

void HostFileTransfer::checkForFiles(HostLink& link)
{
    // Names from an earlier run are dropped so the list holds only what the host lists now.
    m_available.clear();
    setStatus(transfer_status::checking);
    QStringList names;
    transfer([&] { names = link.listFiles(); });
    for (const QString& name : std::as_const(names)) {
        if (const QString refusal = hostNameRefusal(m_reports, name); !refusal.isEmpty())
            noteRefusal(refusal);
        else if (!m_available.contains(name)) // a name listed twice is received once
            m_available.append(name);
    }
    // For example, 3 accepted names give "3 Files Found".
    setStatus(QString::number(m_available.size()) + transfer_status::filesFound);
}

void HostFileTransfer::sendShipments(HostLink& link)
{
    const QString path = reportsPath(shipmentFileName());
    // Records a packing-list commit stored but could not write go in first.
    appendPendingLines(m_dm.connection(), pendingShipmentRecords(), path);
    if (!QFile::exists(path))
        return;
    setStatus(transfer_status::sending);
    // The stamp covers the whole contents. The same records give the same stamp, so a file already
    // recorded as sent skips straight to being set aside.
    const HostFileStamp stamp = stampOf(shipmentFileName(), readWhole(path));
    // A file recorded as sent whose rename failed is not sent again.
    if (!isHandledHostFile(m_dm.connection(), stamp)) {
        // The host collects Shipped/DVINVShip; until it has, a new one would replace it.
        QStringList shipped;
        // A Shipped folder the host will not list counts as empty here, because listFiles returns
        // no names for it.
        transfer([&] { shipped = link.listFiles(kShippedFolder); });
        if (shipped.contains(shipmentFileName())) {
            m_prompter.information(uncollectedShipmentText(lastHandledAt(m_dm.connection(), kShipmentKind),
                                                           Clock::currentDateTime(), m_supportPhone));
            return;
        }
        try {
            transfer([&] { link.put(path, kShippedPath + shipmentFileName()); });
        } catch (const HostLinkError& e) {
            // Only a cancel stops the run. Any other send failure is reported, and the file is
            // neither recorded nor renamed, so its records are sent by a later Get All.
            if (e.cause() == HostLinkError::Cause::Cancelled)
                throw;
            m_prompter.error(QStringLiteral("Send Failure\n\n") + e.message());
            return;
        }
        // The send is recorded before the rename, so a rename that fails below cannot lead to a
        // second send of the same contents.
        m_dm.runCommand([&] { recordHandledHostFile(m_dm.connection(), stamp, kShipmentKind); });
    }
    try {
        setAsideHostFile(path);
    } catch (const Error& e) {
        throw Error(QStringLiteral("%1 was sent to the host but cannot be given its new name, so the Get All "
                                   "stops. It will not be sent again while it holds the same records. %2")
                        .arg(shipmentFileName(), e.message()));
    }
}

void HostFileTransfer::applyWaitingBatch()
{
    // The callbacks route the batch's status text and progress into this object's screen state.
    applyInventoryBatch(m_dm, m_prompter, *m_batchExceptions, m_reports,
                        {[this](const QString& text) { setStatus(text); },
                         [this](int position, int maximum) {
                             m_position = position;
                             m_maximum = maximum;
                             notify();
                         }});
}

void HostFileTransfer::receiveFiles(HostLink& link)
{
    // The maximum is the count of names at the start; each name handled advances the position by
    // one.
    m_maximum = int(m_available.size());
    m_position = 0;
    setStatus(transfer_status::receiving);
    while (!m_available.isEmpty()) {
        const QString name = m_available.first();
        // Received orders are added to DVINVOrder, never replace it: no question.
        if (name == orderFileName() || !QFile::exists(reportsPath(name)) ||
            m_prompter.confirmYes(
                QStringLiteral("File \"%1\" exists!\nDo you want to replace it?").arg(name)))
            receiveFile(link, name);
        m_available.removeFirst();
        ++m_position;
        notify();
    }
}

void HostFileTransfer::receiveFile(HostLink& link, const QString& name)
{
    // Received into a temporary file of its own, which is used only when the whole file
    // came: a failed transfer leaves the reports folder as it was.
    QTemporaryFile file(m_reports + QStringLiteral(".receiving-XXXXXX"));
    if (!file.open())
        throw Error(QStringLiteral("A file to receive %1 into cannot be made in %2: %3")
                        .arg(name, m_reports, file.errorString()));
    FetchedFile fetched;
    try {
        transfer([&] { fetched = link.fetch(name, file); });
    } catch (const HostLinkError& e) {
        // An error that leaves the link usable skips only this file; the loop goes on with the
        // next name.
        if (e.endsTheLink())
            throw;
        return; // a file the host does not give is simply not received
    }
    const HostFileStamp stamp{name, fetched.size, fetched.sha256};
    const QString kind = handledKind(name);
    // A file already handled is not taken, yet it still reaches the move below, so the host stops
    // offering it.
    if (!kind.isEmpty() && isHandledHostFile(m_dm.connection(), stamp)) {
        m_alreadyHandled.append(name);
    } else {
        const QByteArray contents = receivedBytes(file, stamp);
        // A file refused is not kept, and stays on the host: it was not collected.
        if (const QString refusal = receivedFileRefusal(name, contents); !refusal.isEmpty()) {
            // The refusal is recorded in the database and returns before the move to Received/.
            m_dm.runCommand([&] { recordHostFileRefusal(m_dm.connection(), stamp, refusal); });
            noteRefusal(QStringLiteral("%1 from the host was refused: %2.").arg(name, refusal));
            return;
        }
        takeReceivedFile(stamp, contents);
        if (!m_received.contains(name))
            m_received.append(name);
        notify();
    }
    // The move's result is not checked; a failed move leaves the file listed on the host for a
    // later run.
    transfer([&] { link.moveToReceived(name); });
}

void HostFileTransfer::takeReceivedFile(const HostFileStamp& stamp, const QByteArray& contents)
{
    // Orders are added through takeReceivedOrders and never written over the local DVINVOrder.
    if (stamp.name == orderFileName()) {
        takeReceivedOrders(m_dm, stamp, contents, m_reports);
        return;
    }
    writeHostFileContents(reportsPath(stamp.name), contents);
    if (!isTitleFileName(stamp.name))
        return;
    // A refused title file has already been written, but it is neither registered nor recorded as
    // handled.
    if (const QString refusal = titleFileRefusal(stamp.name); !refusal.isEmpty()) {
        noteRefusal(refusal);
        return;
    }
    // Registering the title and recording it as handled run in one database command.
    m_dm.runCommand([&] {
        registerTitleFiles(m_dm, {stamp.name});
        recordHandledHostFile(m_dm.connection(), stamp, handledKind(stamp.name));
    });
}

} // namespace dv
