#pragma once

#include <QStringList>
#include <QVariantMap>
#include <optional>

namespace dv {

class TableCursor;

// The record an edit screen works on: the current row of a table view, or a new
// row that is not written until Save. The clerk's entries stay on the screen
// until save() writes them; cancel() drops a new row, so the current row shows
// again as it is stored.
class RecordEdit
{
public:
    explicit RecordEdit(TableCursor& view) : m_view(view) {}

    TableCursor& view() const { return m_view; }
    // True while a new row is pending.
    bool isNew() const { return m_new.has_value(); }
    // True when save() adds a row: a new row is pending, or the view has no current row.
    bool addsRow() const;
    // Starts a new row with values of its own that are not on the screen.
    void startNew(const QVariantMap& initial);
    void cancel() { m_new.reset(); }

    // The values of `fields` to show: the new row's, or the current row's.
    QVariantMap shown(const QStringList& fields) const;
    // Writes the entries: inserts the new row (with its own values) or updates the
    // current one; with neither, the entries make a new row of their own. The
    // written row becomes current (and is what shown() gives, already while the view
    // moves to it); returns its key. A failed insert leaves the new row pending.
    int save(const QVariantMap& entries);

private:
    TableCursor& m_view;
    std::optional<QVariantMap> m_new;
};

} // namespace dv
