#pragma once

#include <QDialog>
#include <functional>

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

// Opens the title tables (creating missing ones), runs `work` and closes them again
// (tables already open are left open);
// when the tables cannot be opened: "Error opening title inventory files", and
// `work` does not run.
void withTitleTables(AppContext& ctx, const std::function<void()>& work);

// Shows Title Inventory with the title tables open; `shown` (if any) runs once the
// dialog is on the screen, to put it on a form.
void openTitleInventory(AppContext& ctx, QWidget* parent, const std::function<void()>& shown = {});

} // namespace dv
