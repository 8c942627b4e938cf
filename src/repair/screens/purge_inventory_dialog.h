#pragma once

#include <QDateTime>
#include <QDialog>

class QDateEdit;
class QWidget;

namespace dv {

struct AppContext;

// "Purge inventory": the cut-off date and "Execute".
class PurgeInventoryDialog : public QDialog
{
    Q_OBJECT

public:
    PurgeInventoryDialog(AppContext& ctx, QWidget* parent = nullptr);

private:
    void execute();

    AppContext& m_ctx;
    QDateEdit* m_date;
    QDateTime m_opened;
};

// "&Purge": asks, clears the program's temporary files, closes the tables, keeps a safety copy
// of the database, recounts, shows the purge screen and opens the tables again.
void runPurgeCommand(AppContext& ctx, QWidget* parent);

} // namespace dv
