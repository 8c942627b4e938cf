#pragma once

#include "host/host_file_transfer.h"
#include "host/host_link.h"

#include <QDialog>

class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QToolButton;

namespace dv {

struct AppContext;

// "ZEB Host File Transfer": the agency's exchange with the host. "&Get All" lists the
// host folder, sends the shipments, receives every listed file and applies what came;
// the transfers run on a thread of their own with the progress bar moving and a Cancel
// button, every database step on the screen's thread. "&Properties" sets up the host link.
class HostFileTransferScreen : public QDialog
{
    Q_OBJECT

public:
    // The screen, with the title-print table open (HostFileTransfer::open). Throws
    // dv::Error when that fails; the screen then does not open.
    explicit HostFileTransferScreen(AppContext& ctx, QWidget* parent = nullptr);
    ~HostFileTransferScreen() override;

    void getAll();
    void showProperties();

    const HostFileTransfer& transfer() const { return m_transfer; }
    QPushButton* getAllButton() const { return m_getAll; }
    QPushButton* propertiesButton() const { return m_properties; }
    QPushButton* cancelButton() const { return m_cancel; }
    QListWidget* availableList() const { return m_available; }
    QListWidget* receivedList() const { return m_received; }
    QProgressBar* progressBar() const { return m_progress; }
    QLabel* statusLine() const { return m_status; }
    // The line about a refused batch that waits; hidden when none waits.
    QLabel* waitingBatchLine() const { return m_waitingBatch; }

    void done(int result) override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void showState();
    void showWaitingBatch();
    void showBytes();
    void setBusy(bool busy);

    AppContext& m_ctx;
    HostFileTransfer m_transfer;
    TransferControl m_control;
    bool m_busy = false;
    QPushButton* m_properties = nullptr;
    QPushButton* m_getAll = nullptr;
    QPushButton* m_help = nullptr;
    QPushButton* m_cancel = nullptr;
    QToolButton* m_close = nullptr;
    QPushButton* m_updateDealers = nullptr;
    QListWidget* m_available = nullptr;
    QListWidget* m_received = nullptr;
    QProgressBar* m_progress = nullptr;
    QLabel* m_status = nullptr;
    QLabel* m_waitingBatch = nullptr;
};

// At sign-in: tells the clerk of a refused INVBatch.dv that waits, with the next step.
void showWaitingBatchAtSignIn(AppContext& ctx);

// Opens the screen modally; an opening that fails is reported and shows nothing.
void openHostFileTransfer(AppContext& ctx, QWidget* parent);

} // namespace dv
