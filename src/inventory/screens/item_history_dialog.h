#pragma once

#include "inventory/screens/history_dialog_parts.h"
#include "report/screens/report_printer.h"

#include <QDialog>

class QLabel;
class QPushButton;

namespace dv {

struct AppContext;
class ViewGrid;

// Inventory Detail History: the history rows of the vault's current item, oldest
// first, with its current status, and the printed history report. The caller
// sets the caption, which is also the report's title.
class ItemHistoryDialog : public QDialog
{
    Q_OBJECT

public:
    ItemHistoryDialog(AppContext& ctx, const QString& caption, QWidget* parent = nullptr);
    ~ItemHistoryDialog() override;

    static constexpr int helpTopic = 1210;

    ViewGrid* grid() const { return m_grid; }
    // Where Print sends the report (tests replace the printer check and the PDF path).
    ReportPrinter& printer() { return m_printer; }
    // Prints the history report at once.
    void print();

private:
    AppContext& m_ctx;
    ReportPrinter m_printer;
    int m_detailId = 0;
    bool m_openedDealerLookup = false;
    ViewGrid* m_grid = nullptr;
    QLabel* m_itemStatus = nullptr;
    HistoryDialogParts m_parts;
};

// Shows the history of the vault's current item (ItemHistoryDialog, captioned with
// its serial and `description`), or "No History Available for <description>" when
// it has none.
void showCurrentItemHistory(AppContext& ctx, const QString& description, QWidget* parent);

} // namespace dv
