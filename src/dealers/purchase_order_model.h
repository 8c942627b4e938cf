#pragma once

#include "dealers/purchase_orders.h"

#include <QAbstractTableModel>

namespace dv {

class DbConnection;

// The purchase-order list for a grid: columns Name "Dealer", POnum "POnum" and
// OrderDate "OrderDate", read-only, read again by reload().
class PurchaseOrderModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit PurchaseOrderModel(const DbConnection& db, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    void reload();
    const PurchaseOrder& orderAt(int row) const { return m_orders.at(row); }
    const QList<PurchaseOrder>& orders() const { return m_orders; }

private:
    const DbConnection& m_db;
    QList<PurchaseOrder> m_orders;
};

} // namespace dv
