#pragma once

#include "repair/table_repair.h"

#include <QDialog>
#include <memory>
#include <optional>

class QComboBox;
class QLabel;
class QPushButton;

namespace dv {

struct AppContext;
class RepairProgressWindow;

// "Table Repair Utility": verify and rebuild of one table of the agency database, or of all.
class TableRepairDialog : public QDialog
{
    Q_OBJECT

public:
    TableRepairDialog(AppContext& ctx, QWidget* parent = nullptr);
    ~TableRepairDialog() override;

    QComboBox* tableBox() const { return m_table; }
    QPushButton* verifyButton() const { return m_verify; }
    QPushButton* rebuildTableButton() const { return m_rebuildTable; }
    QPushButton* rebuildIndexesButton() const { return m_rebuildIndexes; }
    QPushButton* borrowButton() const { return m_borrow; }
    QLabel* recordsLabel() const { return m_records; }
    QPushButton* serverIntegrityButton() const { return m_serverIntegrity; }
    QPushButton* vacuumButton() const { return m_vacuum; }
    // The progress window of the last verify or rebuild, kept (hidden) until the next one.
    RepairProgressWindow* progressWindow() const { return m_progressWindow.get(); }
    void rebuildAll();
    void checkConsistency();
    void checkServerIntegrity();
    void vacuumServer();

private:
    void chooseTable();
    void verifyTable();
    void borrowStructure();
    void rebuildTable();
    void rebuildIndexes();
    void showProblems(const VerifyResult& result);
    void setButtons();
    template <typename Work> auto withProgress(RepairProgressWindow* window, Work work);
    // Runs `work` on a connection of its own to the agency's database and returns the text it
    // answers; an error is shown, and nothing returned.
    template <typename Work> std::optional<QString> answerFromAgencyDatabase(Work work);
    // The same, showing the text it answers.
    template <typename Work> void onAgencyDatabase(Work work);

    AppContext& m_ctx;
    TableRepair m_repair;
    QComboBox* m_table;
    QLabel *m_records, *m_fields, *m_recordSize, *m_password, *m_auxPasswords;
    QPushButton *m_verify, *m_rebuildTable, *m_rebuildIndexes, *m_borrow;
    QPushButton *m_serverIntegrity, *m_vacuum;
    bool m_onServer;   // the agency's database is on a server: its checks replace the table repairs
    int m_status = -1; // last verify status; -1 none
    bool m_borrowed = false;
    std::unique_ptr<RepairProgressWindow> m_progressWindow;
};

} // namespace dv
