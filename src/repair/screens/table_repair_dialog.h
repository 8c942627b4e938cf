#pragma once

#include "repair/table_repair.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;

namespace dv {

struct AppContext;

// "Table Repair Utility": verify and rebuild of one table of the agency database, or of all.
class TableRepairDialog : public QDialog
{
    Q_OBJECT

public:
    TableRepairDialog(AppContext& ctx, QWidget* parent = nullptr);

private:
    void chooseTable();
    void verifyTable();
    void borrowStructure();
    void rebuildTable();
    void rebuildIndexes();
    void rebuildAll();
    void checkConsistency();
    void showProblems(const VerifyResult& result);
    void setButtons();

    AppContext& m_ctx;
    TableRepair m_repair;
    QComboBox* m_table;
    QLabel *m_records, *m_fields, *m_recordSize, *m_password, *m_auxPasswords;
    QPushButton *m_verify, *m_rebuildTable, *m_rebuildIndexes, *m_borrow;
    int m_status = -1; // last verify status; -1 none
    bool m_borrowed = false;
};

} // namespace dv
