/*
 * Feeds a QTableView from a TableCursor by caching rows in m_rows and appending one page at a time
 * in fetchMore. Each page is asked for after the last cached row. The cursor's rowsChanged signal
 * runs reload, which empties the cache and resets the model, so the grid pulls pages again from
 * the start. m_atEnd and m_fetching together decide canFetchMore.
 */
#include "database/view_model.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QScopeGuard>

namespace dv {

ViewModel::ViewModel(TableCursor& view, QObject* parent, int pageSize)
    : ViewModel(view, view.visibleFields(), parent, pageSize)
{
}

ViewModel::ViewModel(TableCursor& view, QList<ViewField> columns, QObject* parent, int pageSize)
    : QAbstractTableModel(parent), m_view(&view), m_columns(std::move(columns)), m_pageSize(pageSize)
{
    connect(&view, &TableCursor::rowsChanged, this, &ViewModel::reload);
    // A view that is not open has nothing to fetch, so the model starts at its end.
    m_atEnd = !view.isOpen();
}

namespace {

QList<ViewField> namedFields(const TableCursor& view, const QStringList& names)
{
    QList<ViewField> fields;
    for (const QString& name : names) {
        const ViewField* field = view.field(name);
        ViewField plain;
        plain.name = name;
        // A name the view lacks gets a field holding only that name, so its column still reads
        // that key from each stored row.
        fields.append(field ? *field : plain);
    }
    return fields;
}

} // namespace

ViewModel::ViewModel(TableCursor& view, const QStringList& columns, QObject* parent, int pageSize)
    : ViewModel(view, namedFields(view, columns), parent, pageSize)
{
}

void ViewModel::reload()
{
    // Nothing is fetched while the reset is announced; the grid asks again after.
    m_fetching = true;
    beginResetModel();
    m_rows.clear();
    m_atEnd = !m_view || !m_view->isOpen();
    endResetModel();
    m_fetching = false;
}

int ViewModel::rowCount(const QModelIndex& parent) const
{
    // Only the rows fetched so far are counted; the grid learns of more through canFetchMore.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int ViewModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QString ViewModel::displayText(const QVariant& value)
{
    if (value.isNull())
        return {};
    if (value.typeId() == QMetaType::QDate)
        return QLocale().toString(value.toDate(), QLocale::ShortFormat);
    if (value.typeId() == QMetaType::QDateTime)
        return QLocale().toString(value.toDateTime(), QLocale::ShortFormat);
    return value.toString();
}

QVariant ViewModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !m_view || index.row() >= m_rows.size() || index.column() >= m_columns.size())
        return {};
    // The value is looked up by the column's field name in the cached row map, not by position.
    const QVariant value = m_view->fieldValue(m_rows.at(index.row()), m_columns.at(index.column()).name);
    if (role == Qt::DisplayRole)
        return displayText(value);
    if (role == Qt::EditRole)
        return value;
    return {};
}

QVariant ViewModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
        section < m_columns.size())
        return m_columns.at(section).caption();
    return QAbstractTableModel::headerData(section, orientation, role);
}

bool ViewModel::canFetchMore(const QModelIndex& parent) const
{
    return !parent.isValid() && !m_atEnd && !m_fetching;
}

void ViewModel::fetchMore(const QModelIndex& parent)
{
    if (!canFetchMore(parent) || !m_view)
        return;
    // Views may ask for more while the rows are being inserted; one page at a time.
    m_fetching = true;
    const auto done = qScopeGuard([this] { m_fetching = false; });
    const QList<QVariantMap> page =
        m_view->fetchPage(m_rows.isEmpty() ? nullptr : &m_rows.last(), m_pageSize);
    // A short page means the view is used up. With a pageSize of 200, a page of 150 sets m_atEnd,
    // while exactly 200 leaves it clear; the next fetch then returns an empty page, which ends it.
    m_atEnd = page.size() < m_pageSize;
    if (page.isEmpty())
        return;
    beginInsertRows({}, int(m_rows.size()), int(m_rows.size() + page.size() - 1));
    m_rows += page;
    endInsertRows();
}

} // namespace dv
