#pragma once

#include "database/schema.h"

#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QVariantMap>
#include <functional>

namespace dv {

class DbConnection;

// A field a view exposes: a table field or a calculated one, with its caption.
struct ViewField
{
    QString name;
    QString label;       // empty: the field name
    bool hidden = false; // not among the default columns of a grid
    bool readOnly = false;
    int width = 0;                                             // calculated fields: characters
    std::function<QVariant(const QVariantMap& row)> calculate; // set for calculated fields

    bool isCalculated() const { return bool(calculate); }
    QString caption() const { return label.isEmpty() ? name : label; }
};

// What a save through the view stamps.
enum class StampRule { None, DateAndClerk, Clerk };
// Which history a save through the view records.
enum class HistoryRule { None, Item, TitleForm };

// A named cursor on one table: its order (an index), its link to a master view
// (only the rows whose link field equals the master's current value; all rows
// while the master is closed), its filter (SQL with bound values), the fields it
// exposes, and the record rules every save through it follows: field widths, the
// stamps, and the history rule, all in the same transaction as the save.
class TableCursor : public QObject
{
    Q_OBJECT

public:
    using ClerkSource = std::function<QString()>;

    TableCursor(DbConnection& db, const QString& name, const QString& table, QObject* parent = nullptr);

    const QString& name() const { return m_name; }
    const TableDef& table() const { return m_table; }

    // The exposed fields; without a call, every table field in table order.
    void setFields(QList<ViewField> fields) { m_fields = std::move(fields); }
    const QList<ViewField>& fields() const { return m_fields; }
    QList<ViewField> visibleFields() const;
    const ViewField* field(const QString& name) const;

    // Order by the named index of the table; empty: the primary key.
    void setOrder(const QString& indexName);
    const QString& order() const { return m_order; }
    void setMasterLink(TableCursor* master, const QString& masterField, const QString& linkField);
    TableCursor* master() const { return m_master; }
    bool linkActive() const;
    void setFilter(const QString& sql, const QVariantList& params = {});
    const QString& filterText() const { return m_filter; }
    void setFiltered(bool on);
    bool filtered() const { return m_filtered; }
    void setStampRule(StampRule rule, ClerkSource clerk);
    void setHistoryRule(HistoryRule rule) { m_history = rule; }

    // Opening: false when the table is missing from the database.
    bool open();
    void close();
    bool isOpen() const { return m_open; }

    // The current row. Moving emits currentChanged; linked views follow.
    bool first();
    bool next();
    bool prior();         // false at the first row, which stays current
    bool locate(int key); // false when the row is not among the view's rows
    // Reads the rows again and makes the row with `key` current; the first row when
    // `key` is 0 or not among the rows. Every save does this, and the data module
    // after a command was rolled back (the rows may have changed behind the view).
    void reread(int key);
    // Reads the rows again and goes back to the row that was current, when it is
    // still there.
    void reread() { reread(currentKey()); }
    bool hasCurrent() const { return !m_current.isEmpty(); }
    int currentKey() const;
    const QVariantMap& currentRow() const { return m_current; }
    // A field of the current row, calculated fields included; throws dv::Error for
    // a field that is neither the table's nor one of the view's calculated fields.
    QVariant value(const QString& field) const { return fieldValue(m_current, field); }
    QVariant fieldValue(const QVariantMap& row, const QString& field) const;

    // Reading in pages along the order (keyset): the rows after `after` (from the
    // first when null), at most `limit` of them; `backward`: the rows before
    // `after`, nearest first.
    struct Statement
    {
        QString sql;
        QVariantList params;
    };
    Statement pageStatement(const QVariantMap* after, int limit, bool backward = false) const;
    QList<QVariantMap> fetchPage(const QVariantMap* after, int limit, bool backward = false) const;
    int rowCount() const;

    // Saving through the record rules; each call is one transaction of its own or
    // joins the command's. A linked view fills its link field from the master.
    int insert(const QVariantMap& values);
    QList<int> insertMany(const QList<QVariantMap>& rows); // one statement reused
    void update(int key, const QVariantMap& changes);
    // The same changes to many rows (statements reused); the view moves once, to
    // the last of them.
    void updateMany(const QList<int>& keys, const QVariantMap& changes);
    // Deleting the current row moves to the row that followed it and returns true;
    // with none following, the view goes back to its first row and returns false.
    // Deleting another row leaves the current one and returns true.
    bool remove(int key);

signals:
    void currentChanged();
    void rowsChanged();
    void openChanged(bool open);

private:
    struct Where
    {
        QStringList conditions;
        QVariantList params;
    };
    Where viewConditions() const;
    QStringList orderFields() const; // the order's fields, without the linked one
    QString selectList() const;
    QVariantMap readRow(const class QSqlQuery& q) const;
    void setCurrent(const QVariantMap& row);
    void onMasterMoved();
    QVariantMap stamped(QVariantMap values, const QString& clerk) const;
    QString clerk() const { return m_clerk ? m_clerk() : QString(); }

    DbConnection& m_db;
    QString m_name;
    const TableDef& m_table;
    QStringList m_columns; // the fields the table has, in table order
    QList<ViewField> m_fields;
    QString m_order;
    QPointer<TableCursor> m_master;
    QString m_masterField;
    QString m_linkField;
    QString m_filter;
    QVariantList m_filterParams;
    bool m_filtered = false;
    StampRule m_stamp = StampRule::None;
    ClerkSource m_clerk;
    HistoryRule m_history = HistoryRule::None;
    bool m_open = false;
    QVariantMap m_current;
};

} // namespace dv
