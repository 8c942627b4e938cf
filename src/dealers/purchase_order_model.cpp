/*
 * Shows the rows of listPurchaseOrders as a flat, read-only table of three columns. The
 * constructor and reload() replace the whole list inside a model reset, so attached views drop
 * their indexes and read everything again. data() answers only the display role, and headerData()
 * names the horizontal columns, leaving other orientations and roles to the base class.
 */
#include "dealers/purchase_order_model.h"

#include "database/field_names.h"
#include "database/view_model.h"

namespace dv {

namespace {

enum Column { DealerName, OrderNumber, Date, Columns };

} // namespace

PurchaseOrderModel::PurchaseOrderModel(const DbConnection& db, QObject* parent)
    : QAbstractTableModel(parent), m_db(db)
{
    reload();
}

int PurchaseOrderModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent is a child index, and it gets 0 rows, so views treat the model as a flat
    // list.
    return parent.isValid() ? 0 : int(m_orders.size());
}

int PurchaseOrderModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : Columns;
}

QVariant PurchaseOrderModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || role != Qt::DisplayRole)
        return {};
    const PurchaseOrder& order = m_orders.at(index.row());
    switch (index.column()) {
    case DealerName:
        return order.dealerName;
    case OrderNumber:
        return order.poNum;
    case Date:
        // An invalid date is passed on as a null QVariant, so ViewModel::displayText decides how a
        // missing date is shown.
        return ViewModel::displayText(order.orderDate.isValid() ? QVariant(order.orderDate) : QVariant());
    }
    return {};
}

QVariant PurchaseOrderModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case DealerName:
        return QStringLiteral("Dealer");
    case OrderNumber:
        return field::POnum;
    case Date:
        return field::OrderDate;
    }
    return {};
}

void PurchaseOrderModel::reload()
{
    beginResetModel();
    m_orders = listPurchaseOrders(m_db);
    endResetModel();
}

} // namespace dv
