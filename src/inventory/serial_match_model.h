#pragma once

#include "inventory/serial_finder.h"

#include <QAbstractTableModel>

namespace dv {

// The finder's matches for a grid, one row each: serial, kind, template, series,
// status, its last change and where it is. Read-only; setFinding() replaces them.
class SerialMatchModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit SerialMatchModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    void setFinding(SerialFinding finding);
    const SerialFinding& finding() const { return m_finding; }
    const SerialMatch& matchAt(int row) const { return m_finding.matches.at(row); }

private:
    SerialFinding m_finding;
};

} // namespace dv
