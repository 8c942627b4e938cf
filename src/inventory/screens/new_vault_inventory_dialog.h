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

// New Vault Inventory: receives one series after the other into the vault under
// the chosen template, until the clerk closes the dialog. Opened modal from the
// vault browser:  NewVaultInventoryDialog(ctx, this).exec();
// Without the agency's profile it offers the Agency Information screen first and
// opens only once the profile exists.
class NewVaultInventoryDialog : public QDialog
{
    Q_OBJECT

public:
    explicit NewVaultInventoryDialog(AppContext& ctx, QWidget* parent = nullptr);
    ~NewVaultInventoryDialog() override;

    static constexpr int helpTopic = 1210;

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

    AppContext& m_ctx;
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
