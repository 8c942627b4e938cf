#pragma once

#include <QString>

namespace dv {

// What the Document Tracking screen offers, decided from its marks:
//  - changed: the record shown has edits not yet saved;
//  - shown: the window has been shown;
//  - navigating: the record navigator has the focus;
// and from the page shown, whether its tables opened, and the record shown.
class TrackingMarks
{
public:
    enum class Page { Documents, Details };

    // What is enabled.
    struct Enabled
    {
        bool save = false;
        bool cancel = false;
        bool newRecord = false;
        bool remove = false;
        bool print = false;
        bool view = false;
        bool navigator = false;
        // The entry fields of the Details page.
        bool fields = false;
    };

    // The record the screen shows.
    struct Record
    {
        bool stored = false; // a stored record (not a new one)
        bool isNew = false;  // a new record not yet saved
        bool dealer = false; // a dealer is current, for a new record to belong to
    };

    // Opening: the three marks cleared; without its tables the screen offers no editing.
    void open(bool tablesOpened);
    bool tablesOpen() const { return m_tablesOpen; }

    void setShown() { m_shown = true; }
    bool shown() const { return m_shown; }
    void setNavigating(bool on) { m_navigating = on; }
    bool navigating() const { return m_navigating; }
    void setPage(Page page) { m_page = page; }
    Page page() const { return m_page; }

    bool changed() const { return m_changed; }
    void setChanged(bool on) { m_changed = on; }
    // The clerk changed a field or box of the Details page: it counts as a change only
    // once the window is shown, while the Details page shows and the navigator does
    // not have the focus. Anything else is the screen loading or stepping through
    // records, which leaves the mark as it is.
    void fieldEdited();

    // Save and Cancel only while the mark is set; New, Print, View and the navigator
    // only while it is clear; Delete only for a stored record with no pending change;
    // nothing without the tables.
    Enabled enabled(const Record& record) const;

    // Switching pages with the mark set asks this (Yes saves, No drops the edits).
    static QString pageSwitchQuestion() { return QStringLiteral("Save Changes ?"); }
    // Shown when the tables cannot be opened.
    static QString openingErrorText() { return QStringLiteral("Error Opening Document Tracking Files"); }

private:
    bool m_tablesOpen = false;
    bool m_changed = false;
    bool m_shown = false;
    bool m_navigating = false;
    Page m_page = Page::Documents;
};

} // namespace dv
