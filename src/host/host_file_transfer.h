#pragma once

#include "database/agency_lock.h"
#include "host/handled_host_files.h"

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
} // namespace transfer_status

// The refusal of a Get All while another PC runs one: who runs it, when there is a record.
QString getAllHeldText(const std::optional<LockHolder>& holder);

// The shipment batch the agency sends: "DVINVShip", to "Shipped/DVINVShip" on the host.
QString shipmentFileName();

// One opening of the host file transfer: the names the host listed and those received,
// the order file set aside while the opening lasts, and the exchange "Get All". Every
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

    // Opening: DVINVOrder, when there, is moved aside under a new name in the reports
    // folder ("ORD" and six characters), so that a newly received order file does not
    // replace it. Throws dv::Error "Getting Temp Filename" when no such name can be had.
    void open();
    // Closing: the orders set aside go back into DVINVOrder: renamed back when no new
    // order file came, else merged in front of the new orders. Throws dv::Error when the
    // files cannot be written; the set-aside file then stays.
    void close();

    // The exchange: lists the host folder (names the reports folder cannot take are
    // refused and skipped, with one message), sends DVINVShip (once per content: a sent
    // file is recorded before it is renamed, and a file that cannot be renamed stops the
    // exchange), applies a waiting INVBatch.dv, receives every listed name (a name whose
    // file exists is received only when the clerk says Yes; a file received is moved on
    // the host into Received/; an order, batch, dealer or title file handled before is
    // not taken again; title files are registered for printing), merges the orders set
    // aside with the new ones, and applies a received INVBatch.dv. Throws HostLinkError
    // when the link fails (or the clerk cancels), dv::Error for a file or database error;
    // what was done until then stays done. While another PC runs a Get All, throws
    // dv::Error naming it (getAllHeldText) and does nothing.
    void getAll(HostLink& link);

    const QStringList& filesAvailable() const { return m_available; }
    const QStringList& filesReceived() const { return m_received; }
    const QString& status() const { return m_status; }
    int progressPosition() const { return m_position; }
    int progressMaximum() const { return m_maximum; }
    // True while a file is sent or received (Files Available is then disabled).
    bool isTransferring() const { return m_transferring; }
    // The full path of the order file set aside; empty when none.
    const QString& setAsideOrderFile() const { return m_setAsideOrders; }

private:
    QString reportsPath(const QString& name) const;
    void setStatus(const QString& text);
    void notify() const;
    void transfer(const std::function<void()>& work);
    void setOrdersAside();
    void mergeOrders();
    void checkForFiles(HostLink& link);
    void sendShipments(HostLink& link);
    void applyWaitingBatch();
    void receiveFiles(HostLink& link);
    void receiveFile(HostLink& link, const QString& name, const QString& path);
    void takeReceivedFile(const HostFileStamp& stamp);

    DataModule& m_dm;
    Prompter& m_prompter;
    QString m_reports;
    std::unique_ptr<LogFile> m_batchExceptions;
    std::function<void()> m_changed;
    TransferRunner m_runTransfer;

    QStringList m_available;
    QStringList m_received;
    QString m_status;
    int m_position = 0;
    int m_maximum = 100;
    bool m_transferring = false;
    QString m_setAsideOrders;
    QStringList m_alreadyHandled;
};

} // namespace dv
