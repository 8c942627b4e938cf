#pragma once

#include <QObject>
#include <QWidget>
#include <functional>

namespace dv {

// A sign-out that waits for the clerk's screens instead of asking anybody: the timed
// backup leaves it due. Each step closes the modal screen on top, unless it holds
// unsaved edits; the screen below follows once the top one's own loop has ended.
// A screen with edits stays, shows "Signing out when this screen closes" on its
// status line, and its closing takes the next step. The sign-out itself runs only
// from the program's main event loop, once no modal screen is open and no document
// window holds edits: no screen is ever left working on closed tables.
class PendingSignOut : public QObject
{
    Q_OBJECT

public:
    struct Hooks
    {
        std::function<QList<QWidget*>()> documents; // the open document windows
        std::function<bool()> busy;                 // true while nothing may close (a backup runs)
        std::function<void()> signOut;
    };

    PendingSignOut(Hooks hooks, QObject* parent);

    static QString noticeText() { return QStringLiteral("Signing out when this screen closes"); }
    // True when `screen` (or a screen inside it) holds unsaved edits.
    static bool holdsEdits(const QWidget* screen);

    bool isDue() const { return m_due; }
    // Makes the sign-out due; the first step follows once the current event is done.
    void request();
    // Takes another step when one is due (the clock calls it every second).
    void retry();
    // The clerk was signed out another way: nothing is due any more.
    void drop() { m_due = false; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void queueStep();
    void step();
    // Marks `screen` as waited for when it holds edits; true then.
    bool waitFor(QWidget* screen);

    Hooks m_hooks;
    bool m_due = false;
    bool m_queued = false;
};

} // namespace dv
