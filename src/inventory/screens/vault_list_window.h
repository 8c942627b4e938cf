#pragma once

#include "shell/document_window.h"

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace dv {

struct AppContext;
class DataModule;
class TableCursor;
class ViewGrid;

// Vault Inventory List: the templates, the series received under the current one
// and the items of the current series, with the vault's commands (receive,
// delete and return a series, search a serial, an item's history, change the
// status of selected items, the master total). A document window of the main
// window; retired templates stay hidden while it is open.
class VaultListWindow : public DocumentWindow
{
    Q_OBJECT

public:
    // Opens the Inventory Templates screen, modal over `parent`.
    using TemplateScreen = std::function<void(QWidget* parent)>;

    explicit VaultListWindow(AppContext& ctx, TemplateScreen templateScreen = {}, QWidget* parent = nullptr);
    ~VaultListWindow() override;

    static constexpr int helpTopic = 1210;

    void setTemplateScreen(TemplateScreen open) { m_templateScreen = std::move(open); }

    ViewGrid* templateGrid() const { return m_templates; }
    ViewGrid* seriesGrid() const { return m_series; }
    ViewGrid* itemGrid() const { return m_items; }

    // The buttons' commands.
    void typeOfInventory();
    void masterTotal();
    void showHistory();
    void receive();
    void deleteSeries();
    void returnSeries();
    void search();
    void updateDetail();
    // Reads the items of the current series again, staying on the current item.
    void rereadItems();

protected:
    void activated() override { rereadItems(); }
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void layOut();
    void connectControls();
    QPushButton* addButton(const QString& caption, const QString& hint, void (VaultListWindow::*command)());
    QString currentDescription() const;
    void showRetired();
    void updateButtons();

    AppContext& m_ctx;
    DataModule& m_dm;
    TemplateScreen m_templateScreen;
    ViewGrid* m_templates = nullptr;
    ViewGrid* m_series = nullptr;
    ViewGrid* m_items = nullptr;
    QList<QPushButton*> m_buttons;
    QPushButton* m_masterTotal = nullptr;
    QPushButton* m_detail = nullptr;
    QPushButton* m_delete = nullptr;
    QPushButton* m_return = nullptr;
    QLineEdit* m_searchText = nullptr;
    QPushButton* m_search = nullptr;
    QPushButton* m_update = nullptr;
    QPushButton* m_help = nullptr;
    QPushButton* m_exit = nullptr;
    QLabel* m_status = nullptr;
    bool m_retiredHidden = false;
};

} // namespace dv
