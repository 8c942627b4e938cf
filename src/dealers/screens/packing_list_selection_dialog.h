#pragma once

#include "dealers/packing_lists.h"

#include <QDialog>
#include <functional>

class QLabel;
class QListWidget;
class QPushButton;

namespace dv {

struct AppContext;
class DataModule;

namespace report {
struct Report;
}

// Packing List Selection: the dealers with unprinted groups in two lists, those
// left out ("Exclude these shipments at this time", kept sorted) and those whose
// packing lists are made ("Print packing lists for these dealers", in the order
// added). "&View" previews the packing lists, "&Labels" the shipping labels, "&Print"
// prints two copies and, once the clerk confirms they came out, commits them (groups
// marked printed, shipment records for the host) and closes. Dealers are carried by
// their key. Opened modal from the main menu:  PackingListSelectionDialog(ctx, this).exec();
class PackingListSelectionDialog : public QDialog
{
    Q_OBJECT

public:
    explicit PackingListSelectionDialog(AppContext& ctx, QWidget* parent = nullptr);

    static constexpr int helpTopic = 500;

    QListWidget* excludeList() const { return m_exclude; }
    QListWidget* printList() const { return m_print; }
    // The dealers of the print list, in its order.
    QList<PackingDealer> printDealers() const;

    // The buttons' commands.
    void moveChosenToPrint();
    void moveAllToPrint();
    void moveChosenToExclude();
    void moveAllToExclude();
    void viewPackingLists();
    void viewLabels();
    void printAndCommit();

    // Prints a report in `copies` copies; returns whether it was printed (or saved as
    // PDF). The default prints on the default printer; tests replace it.
    using PrintAction = std::function<bool(const report::Report&, int copies)>;
    void setPrintAction(PrintAction print) { m_printAction = std::move(print); }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildControls();
    void layOut();
    void fillLists();
    void updateButtons();
    void move(QListWidget* from, QListWidget* to, bool all);
    bool hasPrintDealers();
    QList<QVariantMap> packingRows();

    AppContext& m_ctx;
    DataModule& m_dm;
    PrintAction m_printAction;
    bool m_shown = false;
    QListWidget* m_exclude = nullptr;
    QListWidget* m_print = nullptr;
    QPushButton* m_add = nullptr;
    QPushButton* m_addAll = nullptr;
    QPushButton* m_remove = nullptr;
    QPushButton* m_removeAll = nullptr;
    QPushButton* m_view = nullptr;
    QPushButton* m_labels = nullptr;
    QPushButton* m_printButton = nullptr;
    QPushButton* m_help = nullptr;
    QPushButton* m_exit = nullptr;
    QLabel* m_status = nullptr;
};

} // namespace dv
