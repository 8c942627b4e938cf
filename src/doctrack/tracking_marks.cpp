/*
 * Holds the Document Tracking marks and turns them into the commands to enable. open clears the
 * marks and returns to the Documents page. fieldEdited sets the changed mark only under the
 * conditions its declaration states.
 */
#include "doctrack/tracking_marks.h"

namespace dv {

void TrackingMarks::open(bool tablesOpened)
{
    m_tablesOpen = tablesOpened;
    m_changed = false;
    m_shown = false;
    m_navigating = false;
    m_page = Page::Documents;
}

void TrackingMarks::fieldEdited()
{
    if (m_shown && m_page == Page::Details && !m_navigating)
        m_changed = true;
}

TrackingMarks::Enabled TrackingMarks::enabled(const Record& record) const
{
    if (!m_tablesOpen)
        return {};
    const bool clear = !m_changed;
    Enabled e;
    e.save = m_changed;
    e.cancel = m_changed;
    e.newRecord = clear && record.dealer;
    e.remove = clear && record.stored;
    e.print = clear && record.stored;
    e.view = e.print;
    e.navigator = clear;
    // The fields do not depend on the mark: a stored record with a pending change keeps its fields
    // enabled while New is disabled.
    e.fields = record.stored || record.isNew;
    return e;
}

} // namespace dv
