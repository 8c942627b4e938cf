#pragma once

#include "core/site_settings.h"
#include "database/agency_lock.h"
#include "host/handled_host_files.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

namespace dv {

class DataModule;
class HostLink;
class LogFile;
class Prompter;

// The status texts of the host file transfer.
namespace transfer_status {
inline const QString checking = QStringLiteral("Checking for files at ZEB");
inline const QString filesFound = QStringLiteral(" Files Found"); // after the number of names
inline const QString sending = QStringLiteral("Sending Orders to ZEB");
inline const QString receiving = QStringLiteral("Receiving Files");
inline const QString complete = QStringLiteral("Processing Complete");
inline const QString cancelled = QStringLiteral("Cancelled");
inline const QString stopped = QStringLiteral("Get All stopped: see the message");
} // namespace transfer_status

// The status after a Get All that refused `refused` files: never "Processing Complete".
QString refusedStatus(int refused);

// The refusal of a Get All while another PC runs one: who runs it, when there is a record.
QString getAllHeldText(const std::optional<LockHolder>& holder);

// The shipment batch the agency sends: "DVINVShip", to "Shipped/DVINVShip" on the host.
QString shipmentFileName();

// What the clerk reads when the host still holds the shipment file sent at `sentAt`
// (invalid when unknown): the new records wait for a later Get All; from a day after
// the send on, the clerk is asked to call ZEB support at `supportPhone`.
QString uncollectedShipmentText(const QDateTime& sentAt, const QDateTime& now, const QString& supportPhone);

// One opening of the host file transfer: the names the host listed and those received,
// and the exchange "Get All". Every
// database step runs on the caller's thread; the transfers run through the runner
// (setTransferRunner), which the screen points at a background thread.
class HostFileTransfer
{
public:
    // Runs one transfer; the default runs it on the spot.
    using TransferRunner = std::function<void(const std::function<void()>& transfer)>;

    HostFileTransfer(DataModule& dm, Prompter& prompter, QString reportsFolder, QString logsFolder);
    ~HostFileTransfer();
    HostFileTransfer(const HostFileTransfer&) = delete;
    HostFileTransfer& operator=(const HostFileTransfer&) = delete;

    // Called after every change of what the screen shows.
    void setObserver(std::function<void()> changed) { m_changed = std::move(changed); }
    void setTransferRunner(TransferRunner runner) { m_runTransfer = std::move(runner); }
    // The number the messages ask the clerk to call (the site's "Support Phone").
    void setSupportPhone(const QString& phone) { m_supportPhone = phone; }
    // The error log, where every refusal of a host file is written.
    void setErrorLog(const LogFile* log) { m_errorLog = log; }

    // Opening: the title-print table is opened (made when missing). Throws dv::Error
    // when it cannot be.
    void open();

    // The exchange: appends to DVINVOrder the orders an earlier Get All received but did
    // not write (finishPendingOrders), lists the host folder (names the reports folder
    // cannot take are refused and skipped, with one message), sends DVINVShip (once per
    // content: a sent file is recorded before it is renamed, and a file that cannot be
    // renamed stops the exchange; while the host has not collected the one sent before
    // from Shipped/, nothing is sent, the records wait in DVINVShip and the clerk is
    // told, uncollectedShipmentText), applies a waiting INVBatch.dv, receives every listed
    // name (a name whose file exists is received only when the clerk says Yes, except
    // DVINVOrder, whose orders are added to the local DVINVOrder (takeReceivedOrders); a
    // file received is moved on the host into Received/; an order, batch, dealer or title
    // file handled before is not taken again; title files are registered for printing; a
    // name listed twice is received once), and applies a received INVBatch.dv. A file
    // that is not text of its kind (receivedFileRefusal) is refused: not kept, left on the
    // host and recorded (a refused INVBatch.dv then waits, waitingBatchNotice). Refusals
    // are logged and shown in one warning, and the status then reads refusedStatus; a
    // Get All that stops reads transfer_status::stopped (or cancelled). Throws HostLinkError
    // when the link fails (or the clerk cancels), dv::Error for a file or database error;
    // what was done until then stays done. While another PC runs a Get All, throws
    // dv::Error naming it (getAllHeldText) and does nothing.
    void getAll(HostLink& link);

    const QStringList& filesAvailable() const { return m_available; }
    const QStringList& filesReceived() const { return m_received; }
    const QString& status() const { return m_status; }
    int progressPosition() const { return m_position; }
    int progressMaximum() const { return m_maximum; }
    // The refused INVBatch.dv that waits, with the next step; empty when none waits.
    QString waitingBatchNotice() const;
    // True while a file is sent or received (Files Available is then disabled).
    bool isTransferring() const { return m_transferring; }

private:
    QString reportsPath(const QString& name) const;
    void setStatus(const QString& text);
    void notify() const;
    void transfer(const std::function<void()>& work);
    void exchange(HostLink& link);
    void noteRefusal(const QString& refusal);
    void showRefusals();
    void checkForFiles(HostLink& link);
    void sendShipments(HostLink& link);
    void applyWaitingBatch();
    void receiveFiles(HostLink& link);
    void receiveFile(HostLink& link, const QString& name);
    void takeReceivedFile(const HostFileStamp& stamp, const QByteArray& contents);

    DataModule& m_dm;
    Prompter& m_prompter;
    QString m_reports;
    std::unique_ptr<LogFile> m_batchExceptions;
    std::function<void()> m_changed;
    TransferRunner m_runTransfer;
    QString m_supportPhone;
    const LogFile* m_errorLog = nullptr;

    QStringList m_available;
    QStringList m_received;
    QString m_status;
    int m_position = 0;
    int m_maximum = 100;
    bool m_transferring = false;
    QStringList m_alreadyHandled;
    QStringList m_refusals; // of the Get All that runs or ran last
};

} // namespace dv
