/*
 * Turns item rows into runs of consecutive serials for reports. SerialSuccessor computes the
 * serial expected after another from its template, and SerialRunFolder keeps one open run and
 * closes it when a row does not continue it. SerialRunSource pulls input rows forward on demand,
 * feeds them to the folder and keeps only the last window runs as its own numbered rows. The
 * folder refers to the source's own successor member, which is why m_successor is declared before
 * m_folder.
 */
#include "dealers/serial_runs.h"

#include "database/db_connection.h"
#include "database/field_names.h"
#include "inventory/serial_advance.h"
#include "inventory/vault_sql.h"

#include <QSqlQuery>

namespace dv {

namespace {

// Reads every template once into a hash keyed by TemplateIdCode; a repeated key replaces the
// earlier entry.
QHash<int, SerialTemplate> readTemplates(const DbConnection& db)
{
    QSqlQuery q =
        db.exec(QStringLiteral("SELECT t.TemplateIdCode, t.IvDescription, t.IvTagType, t.IvBeginTemplate, "
                               "t.IvEndTemplate FROM %1 t")
                    .arg(vaultTable("IvTplate")));
    QHash<int, SerialTemplate> out;
    while (q.next())
        out.insert(q.value(0).toInt(), {q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                                        q.value(4).toString()});
    return out;
}

} // namespace

SerialSuccessor::SerialSuccessor(const DbConnection& db, Mask mask) : SerialSuccessor(readTemplates(db), mask)
{
}

SerialSuccessor::SerialSuccessor(QHash<int, SerialTemplate> templates, Mask mask)
    : m_templates(std::move(templates)), m_mask(mask)
{
}

QString SerialSuccessor::next(const QString& serial, int templateId) const
{
    const auto found = m_templates.constFind(templateId);
    // An unknown template or an empty serial gives an empty successor, which continues() treats as
    // a run that cannot grow.
    if (found == m_templates.cend() || serial.isEmpty())
        return {};
    const SerialTemplate& tpl = *found;
    // Series derives the mask from the serial itself; BeginTemplate uses the template's stored
    // mask.
    const QString mask = m_mask == Mask::Series ? seriesMask(serial, tpl) : tpl.beginTemplate;
    const SerialAdvance next = advanceSerial(serial, mask, tpl.description, tpl.tagType, 1);
    // Advances one step; a failed advance yields an empty string rather than an error.
    return next.ok() ? next.serial : QString();
}

QString SerialRun::serials() const
{
    // A run of one shows just its serial; for example, count 3 from A100 to A102 shows "A100 -
    // A102".
    return count > 1 ? QStringLiteral("%1 - %2").arg(firstSerial, lastSerial) : firstSerial;
}

SerialRunFolder::SerialRunFolder(const SerialSuccessor& successor, bool statusSplits)
    : m_successor(successor), m_statusSplits(statusSplits)
{
}

bool SerialRunFolder::continues(const QVariantMap& row) const
{
    // A row continues only when a run is open with a known next serial, the row's serial equals
    // it, and its dealer matches the run's first row, plus its status too when statusSplits is
    // set. Rows out of serial order therefore start new runs.
    return m_run && !m_run->expected.isEmpty() && row.value(field::IvSerial).toString() == m_run->expected &&
           row.value(field::IvDealerID) == m_run->first.value(field::IvDealerID) &&
           (!m_statusSplits || row.value(field::IvStat) == m_run->first.value(field::IvStat));
}

void SerialRunFolder::start(const QVariantMap& row)
{
    const QString serial = row.value(field::IvSerial).toString();
    // A new run takes this row as its first, with count 1 and the serial expected next.
    m_run = SerialRun{row, serial, serial, 1, m_successor.next(serial, row.value(field::TemplateID).toInt())};
}

std::optional<SerialRun> SerialRunFolder::add(const QVariantMap& row)
{
    if (continues(row)) {
        m_run->lastSerial = row.value(field::IvSerial).toString();
        // The next expected serial is computed from the row's own TemplateID.
        m_run->expected = m_successor.next(m_run->lastSerial, row.value(field::TemplateID).toInt());
        ++m_run->count;
        return std::nullopt;
    }
    // Before the first row no run is open, so the first add returns nullopt.
    std::optional<SerialRun> ended = std::move(m_run);
    start(row);
    return ended;
}

std::optional<SerialRun> SerialRunFolder::finish()
{
    // exchange leaves no run open, so a second finish returns nothing.
    return std::exchange(m_run, std::nullopt);
}

SerialRunSource::SerialRunSource(std::shared_ptr<const report::RowSource> rows, QStringList fields,
                                 SerialSuccessor successor, bool statusSplits)
    : m_rows(std::move(rows)), m_fields(std::move(fields)), m_successor(std::move(successor)),
      m_folder(m_successor, statusSplits)
{
}

bool SerialRunSource::hasRow(int row) const
{
    // Pulls runs until the asked row is made or the input ends; rows already made need no pulling.
    while (m_made <= row && pull()) {
    }
    return row >= 0 && row < m_made;
}

QVariant SerialRunSource::value(int row, const QString& field) const
{
    // Maps the run number to its place among the kept runs: with 10 made and 3 kept, rows 7 to 9
    // sit at 0 to 2, and row 5 gives -2 and an empty value, so rows can be read only near the
    // front.
    const int at = row - (m_made - int(m_recent.size()));
    return hasRow(row) && at >= 0 && at < m_recent.size() ? m_recent.at(at).value(field) : QVariant();
}

void SerialRunSource::rewind() const
{
    // Resets the input and drops any open run, so the next hasRow folds from the first input row
    // again.
    m_rows->rewind();
    m_folder.finish();
    m_read = 0;
    m_made = 0;
    m_recent.clear();
    m_finished = false;
}

bool SerialRunSource::pull() const
{
    if (m_finished)
        return false;
    // Reads input rows, copying only the listed fields, until one ends a run; that run becomes the
    // next row.
    while (m_rows->hasRow(m_read)) {
        QVariantMap row;
        for (const QString& f : m_fields)
            row.insert(f, m_rows->value(m_read, f));
        ++m_read;
        if (std::optional<SerialRun> ended = m_folder.add(row)) {
            push(*ended);
            return true;
        }
    }
    // The input is used up: the open run, if any, becomes the last row, and later calls return
    // false without reading.
    m_finished = true;
    if (std::optional<SerialRun> last = m_folder.finish()) {
        push(*last);
        return true;
    }
    return false;
}

void SerialRunSource::push(const SerialRun& run) const
{
    QVariantMap row = run.first;
    row.insert(run_field::Count, run.count);
    row.insert(run_field::Serials, run.serials());
    m_recent.append(row);
    // Only the last window (3) runs are kept, so memory does not grow with the number of runs.
    if (m_recent.size() > window)
        m_recent.removeFirst();
    ++m_made;
}

} // namespace dv
