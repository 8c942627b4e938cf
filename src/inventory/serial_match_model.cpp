/*
 * Shows a SerialFinding as a read-only table with one row per match. Each column pairs a fixed
 * caption with a function that turns a match into text, mostly the text functions of the serial
 * finder. setFinding swaps the whole finding inside a model reset, so attached views read every
 * row again.
 */
#include "inventory/serial_match_model.h"

#include "core/vocabularies.h"

#include <array>
#include <functional>

namespace dv {

namespace {

struct Column
{
    const char* caption;
    std::function<QString(const SerialMatch&)> text;
};

const std::array<Column, 7>& columns()
{
    // Built once on first use. The order of entries sets both the column order and the header
    // captions.
    static const std::array<Column, 7> list{{
        {"Serial", [](const SerialMatch& m) { return m.serial; }},
        {"Kind", kindText},
        {"Template", [](const SerialMatch& m) { return m.description; }},
        {"Series", seriesText},
        {"Status", [](const SerialMatch& m) { return statusText(m.status); }},
        {"Last change", lastChangeText},
        {"Where", locationText},
    }};
    return list;
}

} // namespace

SerialMatchModel::SerialMatchModel(QObject* parent) : QAbstractTableModel(parent)
{
}

int SerialMatchModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_finding.matches.size());
}

int SerialMatchModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(columns().size());
}

QVariant SerialMatchModel::data(const QModelIndex& index, int role) const
{
    // Rows past the finding are refused here; the column comes from a valid index of this model.
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rowCount())
        return {};
    return columns().at(index.column()).text(matchAt(index.row()));
}

QVariant SerialMatchModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Anything other than horizontal display captions is left to the base class.
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return QAbstractTableModel::headerData(section, orientation, role);
    return QString::fromLatin1(columns().at(section).caption);
}

void SerialMatchModel::setFinding(SerialFinding finding)
{
    // Views drop their rows at beginResetModel and read the new finding after endResetModel.
    beginResetModel();
    m_finding = std::move(finding);
    endResetModel();
}

} // namespace dv
