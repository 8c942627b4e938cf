#pragma once

#include "dealers/dealer_audit_report.h"

#include <QDialog>

class QDateEdit;
class QPushButton;
class QRadioButton;

namespace dv {

struct AppContext;
class DealerChoice;

// Shipped/On-Hand Dealer Inventory: the audit of shipped or on-hand items at
// the current dealer or at all dealers, as of a date, shown in the preview.
class ShippedOnHandDealerInventoryDialog : public QDialog
{
    Q_OBJECT

public:
    explicit ShippedOnHandDealerInventoryDialog(AppContext& ctx, QWidget* parent = nullptr);

    // The screen's choices; `allDealers` leaves the dealer out.
    DealerAuditSelection selection(bool allDealers) const;

    DealerChoice* dealer() const { return m_dealer; }
    QRadioButton* overTenDaysButton() const { return m_overTenDays; }
    QRadioButton* anyDateButton() const { return m_anyDate; }
    QRadioButton* onHandButton() const { return m_onHand; }
    QDateEdit* asOfDate() const { return m_asOf; }
    void showReport(bool allDealers);

private:
    void asOfChosen();

    AppContext& m_ctx;
    DealerChoice* m_dealer = nullptr;
    QRadioButton* m_overTenDays = nullptr;
    QRadioButton* m_anyDate = nullptr;
    QDateEdit* m_asOf = nullptr;
    QRadioButton* m_shipped = nullptr;
    QRadioButton* m_onHand = nullptr;
    QPushButton* m_selectedDealer = nullptr;
    QPushButton* m_allDealers = nullptr;
};

// The audit of shipped items over ten days old at all dealers, in the preview:
// what the clerk sees after signing in.
void previewSignInDealerReport(AppContext& ctx, QWidget* parent);

} // namespace dv
