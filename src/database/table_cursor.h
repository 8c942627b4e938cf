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
    QString label;          // empty: the field name
    bool hidden = false;    // not among the default columns of a grid
    bool readOnly = false;
    int width = 0;          // calculated fields: characters
    std::function<QVariant(const QVariantMap& row)> calculate; // set for calculated fields

    bool isCalculated() const { return bool(calculate); }
    QString caption() const { return label.isEmpty() ? name : label; }
};

// What a save through the view stamps.
enum class StampRule { None, DateAndClerk, DateOnly, Clerk };
// Which history a save through the view records.
enum class HistoryRule { None, Item, TitleForm };

// A named cursor on one table: its order (an index), its link to a master view
// (only the rows whose link field equals the master's current value; all rows
// while the master is closed), its filter (SQL with bound values), the fields it
// exposes, and the record rules every save through it follows: field widths, the
// stamps, and the history rule, all in the same transaction as the save.
class TableView : public QObject
{
    Q_OBJECT

public:
    using ClerkSource = std::function<QString()>;

    TableView(DbConnection& db, const QString& name, const QString& table, QObject* parent = nullptr);

    const QString& Name() const { return m_name; }
    const TableDef& Table() const { return m_table; }

    // The exposed fields; without a call, every table field in table order.
    void SetFields(QList<ViewField> fields) { m_fields = std::move(fields); }
    const QList<ViewField>& Fields() const { return m_fields; }
    QList<ViewField> VisibleFields() const;
    const ViewField* Field(const QString& name) const;

    // Order by the named index of the table; empty: the primary key.
    void SetOrder(const QString& indexName);
    const QString& Order() const { return m_order; }
    void SetMasterLink(TableView* master, const QString& masterField, const QString& linkField);
    TableView* Master() const { return m_master; }
    bool LinkActive() const;
    void SetFilter(const QString& sql, const QVariantList& params = {});
    const QString& FilterText() const { return m_filter; }
    void SetFiltered(bool on);
    bool Filtered() const { return m_filtered; }
    void SetStampRule(StampRule rule, ClerkSource clerk);
    void SetHistoryRule(HistoryRule rule) { m_history = rule; }

    // Opening: false when the table is missing from the database.
    bool Open();
    void Close();
    bool IsOpen() const { return m_open; }

    // The current row. Moving emits currentChanged; linked views follow.
    bool First();
    bool Next();
    bool Prior(); // false at the first row, which stays current
    bool Locate(int key); // false when the row is not among the view's rows
    bool HasCurrent() const { return !m_current.isEmpty(); }
    int CurrentKey() const;
    const QVariantMap& CurrentRow() const { return m_current; }
    // A field of the current row, calculated fields included.
    QVariant Value(const QString& field) const { return FieldValue(m_current, field); }
    QVariant FieldValue(const QVariantMap& row, const QString& field) const;

    // Reading in pages along the order (keyset): the rows after `after` (from the
    // first when null), at most `limit` of them; `backward`: the rows before
    // `after`, nearest first.
    struct Statement
    {
        QString sql;
        QVariantList params;
    };
    Statement PageStatement(const QVariantMap* after, int limit, bool backward = false) const;
    QList<QVariantMap> FetchPage(const QVariantMap* after, int limit, bool backward = false) const;
    int RowCount() const;

    // Saving through the record rules; each call is one transaction of its own or
    // joins the command's. A linked view fills its link field from the master.
    int Insert(const QVariantMap& values);
    QList<int> InsertMany(const QList<QVariantMap>& rows); // one statement reused
    void Update(int key, const QVariantMap& changes);
    // The same changes to many rows (statements reused); the view moves once, to
    // the last of them.
    void UpdateMany(const QList<int>& keys, const QVariantMap& changes);
    // Deleting the current row moves to the row that followed it and returns true;
    // with none following, the view goes back to its first row and returns false.
    // Deleting another row leaves the current one and returns true.
    bool Remove(int key);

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
    void afterWrite(int key);

    DbConnection& m_db;
    QString m_name;
    const TableDef& m_table;
    QStringList m_columns; // the fields the table has, in table order
    QList<ViewField> m_fields;
    QString m_order;
    QPointer<TableView> m_master;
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
