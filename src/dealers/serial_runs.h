#pragma once

#include "inventory/serial_mask.h"
#include "report/row_source.h"

#include <QHash>
#include <QStringList>
#include <QVariantMap>

#include <memory>
#include <optional>

namespace dv {

class DbConnection;

// The serial that follows another in its template's series. The templates are
// read once, when the object is made, so that folding many rows costs no query.
class SerialSuccessor
{
public:
    enum class Mask {
        Series,        // the series mask of the serial (seriesMask)
        BeginTemplate, // the template's IvBeginTemplate as stored
    };

    SerialSuccessor(const DbConnection& db, Mask mask);
    SerialSuccessor(QHash<int, SerialTemplate> templates, Mask mask);

    // The serial one step after `serial` in the template `templateId`; empty when
    // the template is unknown or the serial cannot advance.
    QString next(const QString& serial, int templateId) const;

private:
    QHash<int, SerialTemplate> m_templates;
    Mask m_mask;
};

// Consecutive items printed as one line: the first item's fields, its first
// and last serial and how many items it holds.
struct SerialRun
{
    QVariantMap first;
    QString firstSerial;
    QString lastSerial;
    int count = 0;
    QString expected; // the serial that would continue the run; empty: none can

    // The first serial alone, or "first - last" for more than one item.
    QString serials() const;
};

// Folds rows, in their order, into runs: a row continues the run when it is at
// the same dealer (IvDealerID), with `statusSplits` also of the same status
// (IvStat), and its IvSerial is the one that follows the run's last serial.
// Rows carry IvDealerID, IvStat, IvSerial and TemplateID.
class SerialRunFolder
{
public:
    SerialRunFolder(const SerialSuccessor& successor, bool statusSplits);

    // Takes the next row; returns the run it ends, if it ends one.
    std::optional<SerialRun> add(const QVariantMap& row);
    // Ends the rows; returns the last run, if any (once).
    std::optional<SerialRun> finish();

private:
    bool continues(const QVariantMap& row) const;
    void start(const QVariantMap& row);

    const SerialSuccessor& m_successor;
    bool m_statusSplits;
    std::optional<SerialRun> m_run;
};

// The fields a run adds to its first row's fields.
namespace run_field {
inline const QString Count = QStringLiteral("RunCount");
inline const QString Serials = QStringLiteral("RunSerials");
} // namespace run_field

// Report rows made of runs: reads the rows of another source forward once,
// `fields` of each, folds them and keeps only the last few runs.
class SerialRunSource : public report::RowSource
{
public:
    SerialRunSource(std::shared_ptr<const report::RowSource> rows, QStringList fields,
                    SerialSuccessor successor, bool statusSplits);

    bool hasRow(int row) const override;
    QVariant value(int row, const QString& field) const override;
    bool canRewind() const override { return m_rows->canRewind(); }
    void rewind() const override;

private:
    static constexpr int window = 3;

    bool pull() const;
    void push(const SerialRun& run) const;

    std::shared_ptr<const report::RowSource> m_rows;
    QStringList m_fields;
    SerialSuccessor m_successor;
    mutable SerialRunFolder m_folder;
    mutable int m_read = 0;              // input rows read
    mutable int m_made = 0;              // runs made
    mutable QList<QVariantMap> m_recent; // runs m_made - m_recent.size() .. m_made - 1
    mutable bool m_finished = false;
};

} // namespace dv
