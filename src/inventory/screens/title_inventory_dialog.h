#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace dv {

struct AppContext;
class DataModule;
class ViewGrid;

// Title Inventory: the title series received and the forms of the selected one,
// with the total of available forms, a form's history, receiving a new series and
// deleting one still unused. Opened modal through openTitleInventory(), which
// opens the title tables for it and closes them after.
class TitleInventoryDialog : public QDialog
{
    Q_OBJECT

public:
    explicit TitleInventoryDialog(AppContext& ctx, QWidget* parent = nullptr);

    static constexpr int helpTopic = 470;

    ViewGrid* seriesGrid() const { return m_series; }
    ViewGrid* formGrid() const { return m_forms; }

    // The buttons' commands.
    void masterTitleInventory();
    void detailStatus();
    void receive();
    void deleteSeries();

private:
    AppContext& m_ctx;
    DataModule& m_dm;
    ViewGrid* m_series = nullptr;
    ViewGrid* m_forms = nullptr;
    QPushButton* m_help = nullptr;
    QPushButton* m_exit = nullptr;
    QLabel* m_status = nullptr;
};

// Opens the title tables (creating missing ones) and shows Title Inventory; when the
// tables cannot be opened: "Error opening title inventory files".
void openTitleInventory(AppContext& ctx, QWidget* parent);

} // namespace dv
