#pragma once

#include "inventory/vault_reports.h"

#include <QDialog>

class QButtonGroup;
class QLabel;
class QPushButton;
class QRadioButton;

namespace dv {

struct AppContext;
class ViewGrid;

// ZEB Vault Reporting: one of the five vault reports over all active series or
// the series selected in the list, printed at once or shown in the preview.
// The list hides retired templates while the dialog is open.
class VaultReportingDialog : public QDialog
{
    Q_OBJECT

public:
    explicit VaultReportingDialog(AppContext& ctx, QWidget* parent = nullptr);
    ~VaultReportingDialog() override;

    static constexpr int helpTopic = 1233;

    VaultReportKind chosenKind() const;
    // The descriptions the report is limited to: those of the selected series
    // when " Series " is "&Selected" and some are selected, else none (all series).
    QStringList chosenDescriptions() const;
    // The chosen report over the chosen series.
    report::Report chosenReport() const;

    ViewGrid* seriesList() const { return m_series; }
    QRadioButton* reportButton(VaultReportKind kind) const;
    QRadioButton* selectedButton() const { return m_selected; }

    void print();
    void view();

private:
    QWidget* makeReportBox();
    QWidget* makeSeriesBox();

    AppContext& m_ctx;
    QButtonGroup* m_reports = nullptr;
    QRadioButton* m_all = nullptr;
    QRadioButton* m_selected = nullptr;
    ViewGrid* m_series = nullptr;
    QPushButton* m_print = nullptr;
    QPushButton* m_view = nullptr;
    QPushButton* m_help = nullptr;
    QPushButton* m_exit = nullptr;
    QLabel* m_status = nullptr;
};

} // namespace dv
