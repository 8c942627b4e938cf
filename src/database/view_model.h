#pragma once

#include "database/table_cursor.h"

#include <QAbstractTableModel>
#include <QPointer>

namespace dv {

// Shows a view's visible fields with their captions, for a QTableView. Rows are
// read in pages as the grid scrolls (keyset pages along the view's order), so a
// series of ten thousand items shows its first rows at once. The model starts
// over whenever the view's rows change.
class ViewModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit ViewModel(TableCursor& view, QObject* parent = nullptr, int pageSize = 200);
    // Shows the given fields of the view (a hidden one too) with their captions.
    ViewModel(TableCursor& view, QList<ViewField> columns, QObject* parent = nullptr, int pageSize = 200);
    // Shows the named fields of the view in that order; a name the view lacks shows
    // the stored value under the field name.
    ViewModel(TableCursor& view, const QStringList& columns, QObject* parent = nullptr, int pageSize = 200);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex& parent = {}) const override;
    void fetchMore(const QModelIndex& parent = {}) override;

    TableCursor& view() const { return *m_view; }
    // The stored row behind a grid row (key and every table field).
    const QVariantMap& rowAt(int row) const { return m_rows.at(row); }

    // Display text of a value: dates in the locale's short form, empty for NULL.
    static QString displayText(const QVariant& value);

private:
    void reload();

    QPointer<TableCursor> m_view;
    QList<ViewField> m_columns;
    QList<QVariantMap> m_rows;
    int m_pageSize;
    bool m_atEnd = false;
    bool m_fetching = false;
};

} // namespace dv
