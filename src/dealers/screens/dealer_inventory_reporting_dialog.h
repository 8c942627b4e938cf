/*
 * Declares the Dealer Inventory Reporting dialog, whose widgets are all built by its constructor.
 * They are exposed through accessors, so a caller can set choices on them and then call display,
 * print, exportTo or selection. Beside the widgets it keeps the dealer rows that fill the grid and
 * a map from status letter to checkbox.
 */
#pragma once

#include "dealers/dealer_report_choices.h"
#include "dealers/dealer_report_selection.h"

#include <QDialog>
#include <QMap>

class QCheckBox;
class QDateEdit;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace dv {

struct AppContext;

// Dealer Inventory Reporting: the Summary or Detail report of the chosen
// dealers, series, period, dealer state and employees, shown in the preview,
// printed, or exported to a comma-separated file.
class DealerInventoryReportingDialog : public QDialog
{
    Q_OBJECT

public:
    // Reads the dealer list through the data module's connection while it builds the controls.
    explicit DealerInventoryReportingDialog(AppContext& ctx, QWidget* parent = nullptr);

    static constexpr int helpTopic = 525;

    // Builds a fresh selection from the controls on every call.
    DealerReportSelection selection() const;

    QRadioButton* detailButton() const { return m_detail; }
    QRadioButton* selectedDealersButton() const { return m_selectedDealers; }
    QRadioButton* selectedSeriesButton() const { return m_selectedSeries; }
    QRadioButton* selectedEmployeesButton() const { return m_selectedEmployees; }
    QTableWidget* dealerGrid() const { return m_dealerGrid; }
    QLineEdit* searchBox() const { return m_search; }
    QListWidget* seriesList() const { return m_series; }
    QListWidget* employeeList() const { return m_employees; }
    QDateEdit* fromDate() const { return m_from; }
    QDateEdit* toDate() const { return m_to; }
    QGroupBox* statusBox() const { return m_statusBox; }

    void display();
    void print();
    // Exports to the file named; the save dialog's choice when run from the button.
    bool exportTo(const QString& fileName);
    // Refills the employee list from the selected dealers, or from the current one. Also run by
    // the Refresh button, the Detail toggle and choicesChanged.
    void refreshEmployees();

private:
    QWidget* makeDealerBox();
    QWidget* makeSeriesBox();
    QWidget* makeStatusBox();
    QWidget* makeEmployeeBox();
    void searchChanged(const QString& text);
    void choicesChanged();
    QList<int> chosenDealers() const;
    void runReport(bool preview);
    void exportChosen();

    AppContext& m_ctx;
    // Read once by the constructor. An entry's index equals its row number in the dealer grid.
    QList<DealerChoiceRow> m_dealerRows;
    QRadioButton* m_summary = nullptr;
    QRadioButton* m_detail = nullptr;
    QRadioButton* m_selectedDealers = nullptr;
    QTableWidget* m_dealerGrid = nullptr;
    QLineEdit* m_search = nullptr;
    QRadioButton* m_selectedSeries = nullptr;
    QListWidget* m_series = nullptr;
    QDateEdit* m_from = nullptr;
    QDateEdit* m_to = nullptr;
    QRadioButton* m_active = nullptr;
    QRadioButton* m_inactive = nullptr;
    QRadioButton* m_selectedEmployees = nullptr;
    QListWidget* m_employees = nullptr;
    QPushButton* m_refresh = nullptr;
    QGroupBox* m_statusBox = nullptr;
    // One checkbox per status letter. Iterating the map yields the letters in sorted order, which
    // becomes the order of itemStatuses.
    QMap<QChar, QCheckBox*> m_statuses;
    // True only while searchChanged moves the grid, so the grid's cell handler leaves the search
    // text alone.
    bool m_searching = false;
};

} // namespace dv
