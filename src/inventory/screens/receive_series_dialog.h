#pragma once

#include "inventory/receiving_rules.h"

#include <QDialog>
#include <QList>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace dv {

struct AppContext;

// The receiving dialog: receives one series after the other under the chosen
// template, until the clerk closes the dialog; into the vault (New Vault Inventory)
// or into the title forms (New Title Inventory), see NewVaultInventoryDialog and
// NewTitleInventoryDialog. Without the agency's profile it offers the Agency
// Information screen first and opens only once the profile exists.
class ReceiveSeriesDialog : public QDialog
{
    Q_OBJECT

public:
    ReceiveSeriesDialog(AppContext& ctx, ReceivingStock stock, QWidget* parent = nullptr);
    ~ReceiveSeriesDialog() override;

    static int helpTopicFor(ReceivingStock stock) { return stock == ReceivingStock::Titles ? 480 : 1210; }

    // Shows the dialog modal once the agency has its profile; Rejected without showing it otherwise.
    int exec() override;

    // The series written by the last save (0 before any).
    int lastSeries() const { return m_lastSeries; }

private:
    void buildControls();
    void layOut();
    void connectControls();
    void chooseTemplate(int index);
    const ReceivingTemplate* currentTemplate() const;
    ReceivingEntry entry() const;
    void refresh(bool seriesChanged);
    void focusMoved(QWidget* from, QWidget* to);
    void save();
    void resetAfterSave();
    QWidget* fieldWidget(ReceivingField field) const;
    bool leavingQuantitySaves(QWidget* from, QWidget* to);

    AppContext& m_ctx;
    const ReceivingStock m_stock;
    // The template filter when the dialog opened (title forms hide retired templates while open).
    QString m_templateFilter;
    QList<ReceivingTemplate> m_templates;
    QComboBox* m_series = nullptr;
    QLineEdit* m_serialBeg = nullptr;
    QLineEdit* m_serialEnd = nullptr;
    QLineEdit* m_quantity = nullptr;
    QLabel* m_beginTemplate = nullptr;
    QLabel* m_endTemplate = nullptr;
    QLabel* m_unit = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_help = nullptr;
    QPushButton* m_exit = nullptr;
    QLabel* m_status = nullptr;
    int m_lastSeries = 0;
};

} // namespace dv
