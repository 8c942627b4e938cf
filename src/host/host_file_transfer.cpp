#include "host/host_file_transfer.h"

#include "core/atomic_file.h"
#include "core/errors.h"
#include "core/log_file.h"
#include "core/prompter.h"
#include "database/agency_lock.h"
#include "database/data_module.h"
#include "dealers/order_import.h"
#include "host/host_file_names.h"
#include "host/host_link.h"
#include "host/host_listing.h"
#include "host/inventory_batch.h"
#include "host/title_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSysInfo>
#include <QTemporaryFile>

namespace dv {

namespace {

const QString kShippedPath = QStringLiteral("Shipped/");

QByteArray readWhole(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("%1 cannot be read: %2").arg(path, file.errorString()));
    return file.readAll();
}

// The lines of a file's text (ended by CR LF or LF; a last line without its end counts).
QList<QByteArray> linesOf(const QByteArray& text)
{
    QList<QByteArray> lines = text.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (QByteArray& line : lines)
        if (line.endsWith('\r'))
            line.chop(1);
    return lines;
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

HostFileTransfer::HostFileTransfer(DataModule& dm, Prompter& prompter, QString reportsFolder,
                                   QString logsFolder)
    : m_dm(dm), m_prompter(prompter), m_reports(std::move(reportsFolder)),
      m_batchExceptions(openBatchExceptionLog(logsFolder)),
      m_runTransfer([](const std::function<void()>& transfer) { transfer(); })
{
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
    setOrdersAside();
}

void HostFileTransfer::setOrdersAside()
{
    const QString orders = reportsPath(orderFileName());
    if (!m_setAsideOrders.isEmpty() || !QFile::exists(orders))
        return;
    // A new, unused name in the reports folder: the temporary file is made (so the name
    // is ours), closed and removed, and the order file takes its name. A rename never
    // replaces a file, so a name taken meanwhile fails instead of losing it.
    QTemporaryFile name(m_reports + QStringLiteral("ORDXXXXXX"));
    name.setAutoRemove(false);
    if (!name.open())
        throw Error(QStringLiteral("Getting Temp Filename"));
    const QString setAside = name.fileName();
    name.close();
    if (!QFile::remove(setAside) || !QFile::rename(orders, setAside))
        throw Error(QStringLiteral("Getting Temp Filename"));
    m_setAsideOrders = setAside;
}

void HostFileTransfer::close()
{
    if (m_setAsideOrders.isEmpty())
        return;
    const QString orders = reportsPath(orderFileName());
    if (!QFile::exists(orders) && QFile::rename(m_setAsideOrders, orders)) {
        m_setAsideOrders.clear();
        return;
    }
    mergeOrders();
}

void HostFileTransfer::mergeOrders()
{
    if (m_setAsideOrders.isEmpty())
        return;
    // The orders set aside, then those received: written whole and flushed to disk
    // before the set-aside file goes, so that a failure at any point loses no order and
    // none reaches DVINVOrder twice.
    const QString orders = reportsPath(orderFileName());
    QList<QByteArray> lines = linesOf(readWhole(m_setAsideOrders));
    if (QFile::exists(orders))
        lines += linesOf(readWhole(orders));
    QByteArray merged;
    for (const QByteArray& line : std::as_const(lines))
        merged += line + "\r\n";
    replaceFileContents(orders, merged, 0644);
    if (!QFile::remove(m_setAsideOrders))
        throw Error(
            QStringLiteral("The orders were merged into %1, but %2 cannot be removed; remove it before "
                           "the next Get All so that its orders are not merged twice.")
                .arg(orders, m_setAsideOrders));
    m_setAsideOrders.clear();
}

QString getAllHeldText(const std::optional<LockHolder>& holder)
{
    if (!holder)
        return QStringLiteral("A Get All is running at another PC; try again when it has finished.");
    return QStringLiteral("A Get All is running at %1 (clerk %2, since %3); try again when it has finished.")
        .arg(holder->computer, holder->clerk, holder->since.toString(QStringLiteral("HH:mm")));
}

void HostFileTransfer::getAll(HostLink& link)
{
    // One PC at a time exchanges the agency's files with the host.
    AgencyLock lock(m_dm.connection(), QStringLiteral("GetAll"));
    if (!lock.take(m_dm.clerk(), QSysInfo::machineHostName()))
        throw Error(getAllHeldText(lock.holder()));
    m_alreadyHandled.clear();
    setOrdersAside(); // orders merged by an earlier Get All of this opening
    checkForFiles(link);
    sendShipments(link);
    applyWaitingBatch();
    receiveFiles(link);
    mergeOrders();
    applyWaitingBatch();
    if (!m_alreadyHandled.isEmpty())
        m_prompter.information(QStringLiteral("These files were handled before and were not taken again:\n") +
                               m_alreadyHandled.join(QLatin1Char('\n')));
    setStatus(transfer_status::complete);
}

void HostFileTransfer::checkForFiles(HostLink& link)
{
    m_available.clear();
    setStatus(transfer_status::checking);
    QStringList names;
    transfer([&] { names = link.listFiles(); });
    QStringList refusals;
    for (const QString& name : std::as_const(names)) {
        if (const QString refusal = hostNameRefusal(m_reports, name); !refusal.isEmpty())
            refusals.append(refusal);
        else
            m_available.append(name);
    }
    if (!refusals.isEmpty())
        m_prompter.warning(refusals.join(QLatin1Char('\n')));
    setStatus(QString::number(m_available.size()) + transfer_status::filesFound);
}

void HostFileTransfer::sendShipments(HostLink& link)
{
    const QString path = reportsPath(shipmentFileName());
    if (!QFile::exists(path))
        return;
    setStatus(transfer_status::sending);
    const HostFileStamp stamp = stampOf(shipmentFileName(), readWhole(path));
    // A file recorded as sent whose rename failed is not sent again.
    if (!isHandledHostFile(m_dm.connection(), stamp)) {
        try {
            transfer([&] { link.put(path, kShippedPath + shipmentFileName()); });
        } catch (const HostLinkError& e) {
            if (e.cause() == HostLinkError::Cause::Cancelled)
                throw;
            m_prompter.error(QStringLiteral("Send Failure\n\n") + e.message());
            return;
        }
        m_dm.runCommand([&] { recordHandledHostFile(m_dm.connection(), stamp, QStringLiteral("shipment")); });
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
    m_maximum = int(m_available.size());
    m_position = 0;
    setStatus(transfer_status::receiving);
    while (!m_available.isEmpty()) {
        const QString name = m_available.first();
        const QString path = reportsPath(name);
        if (!QFile::exists(path) ||
            m_prompter.confirmYes(
                QStringLiteral("File \"%1\" exists!\nDo you want to replace it?").arg(name)))
            receiveFile(link, name, path);
        m_available.removeFirst();
        ++m_position;
        notify();
    }
}

void HostFileTransfer::receiveFile(HostLink& link, const QString& name, const QString& path)
{
    // Received into a temporary file beside the target, which takes the target's place
    // only when the whole file came: a failed transfer leaves the old file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw Error(QStringLiteral("%1 cannot be written: %2").arg(path, file.errorString()));
    FetchedFile fetched;
    try {
        transfer([&] { fetched = link.fetch(name, file); });
    } catch (const HostLinkError& e) {
        file.cancelWriting();
        if (e.endsTheLink())
            throw;
        return; // a file the host does not give is simply not received
    }
    const HostFileStamp stamp{name, fetched.size, fetched.sha256};
    const QString kind = handledKind(name);
    const bool handledBefore = !kind.isEmpty() && isHandledHostFile(m_dm.connection(), stamp);
    if (handledBefore) {
        file.cancelWriting();
        m_alreadyHandled.append(name);
    } else if (!file.commit()) {
        throw Error(QStringLiteral("%1 cannot be written: %2").arg(path, file.errorString()));
    }
    if (!handledBefore) {
        m_received.append(name);
        notify();
        takeReceivedFile(stamp);
    }
    transfer([&] { link.moveToReceived(name); });
}

void HostFileTransfer::takeReceivedFile(const HostFileStamp& stamp)
{
    if (stamp.name == orderFileName()) {
        m_dm.runCommand([&] { recordHandledHostFile(m_dm.connection(), stamp, handledKind(stamp.name)); });
        return;
    }
    if (!isTitleFileName(stamp.name))
        return;
    const QString refusal = titleFileRefusal(stamp.name);
    if (!refusal.isEmpty()) {
        m_prompter.warning(refusal);
        return;
    }
    m_dm.runCommand([&] {
        registerTitleFiles(m_dm, {stamp.name});
        recordHandledHostFile(m_dm.connection(), stamp, handledKind(stamp.name));
    });
}

} // namespace dv
