#pragma once

// The keyboard, hint and modified-flag conventions that every screen shares.
// A screen adopts them in a few lines, after its widgets are built:
//
//   auto* conventions = ScreenConventions::adopt(
//       this, *ctx.prompter, ScreenConventions::Kind::Edit,
//       {.save = m_save, .cancel = m_cancel, .newRecord = m_new, .remove = m_delete,
//        .navigation = {m_first, m_next}, .exit = m_exit},
//       m_statusLabel, 100, m_helpButton);
//   conventions->setActions([this] { return saveRecord(); }, [this] { cancelEdit(); });
//   conventions->watchEdits(); // typing into any field of the screen sets the modified flag
//
// What it then does:
//  - Enter in a field moves the focus to the next control (buttons, grids and
//    multi-line boxes keep their own Enter);
//  - Escape: on an edit screen cancels the pending edit (closes it when nothing is
//    pending); on list screens and dialogs closes the screen;
//  - Alt+X presses Exit; Exit closes the screen;
//  - in a screen that is a window of its own (a dialog), Alt with a letter or digit acts
//    on that window's own controls only (a button is pressed, a label's field or a
//    box's first field takes the focus), never on the window it was opened from: Qt
//    lets a tool window share its parent's shortcuts, which made Alt+X ambiguous
//    between the dialog's and the document window's Exit;
//  - a text field the focus enters from the keyboard or by the program selects its
//    text, so that typing replaces it (a click puts the cursor where it points);
//  - the status line shows the long hint (status tip) of the control under the mouse,
//    and its own text again when the mouse leaves;
//  - the modified flag enables Save and Cancel while set, and navigation, New and
//    Delete while clear; Save runs the save action (the flag clears when it succeeds),
//    Cancel the cancel action;
//  - closing while the flag is set asks "Save changes ?" (Yes: save, and stay open if
//    saving fails; No: cancel and close; Cancel: stay open);
//  - F1 and the "&Help" button open the screen's help topic;
//  - a screen that is a window opens no larger than the screen's work area (its
//    grids scroll sideways instead).
//
// Screens load records with setModified(false) afterwards, and add their own enabling
// rules on top by listening to modifiedChanged().

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <functional>

class QAbstractButton;
class QKeySequence;
class QLabel;
class QWidget;

namespace dv {

class Prompter;

class ScreenConventions : public QObject
{
    Q_OBJECT

public:
    enum class Kind { Edit, List, Dialog };

    struct Buttons
    {
        QAbstractButton* save = nullptr;
        QAbstractButton* cancel = nullptr;
        QAbstractButton* newRecord = nullptr;
        QAbstractButton* remove = nullptr;
        QList<QAbstractButton*> navigation = {};
        QAbstractButton* exit = nullptr;
    };

    // Installs itself on `screen` (and is freed with it).
    ScreenConventions(QWidget* screen, Prompter& prompter, Kind kind);
    // The usual adoption in one call: installs the conventions on `screen` with its
    // buttons, its status line and its help topic.
    static ScreenConventions* adopt(QWidget* screen, Prompter& prompter, Kind kind, const Buttons& buttons,
                                    QLabel* statusLine, int helpTopic, QAbstractButton* helpButton);

    void setButtons(const Buttons& buttons);
    // `save` returns false when the record could not be saved (the flag stays set).
    void setActions(std::function<bool()> save, std::function<void()> cancel);
    // The screen's status line; its current text is shown when no hint applies.
    void setStatusLine(QLabel* line);
    // Shows `text` on the status line as its own text, the one it returns to after
    // a hint.
    void setStatusText(const QString& text);
    void setHelpTopic(int topic, QAbstractButton* helpButton = nullptr);
    void setHelpPage(const QUrl& page, QAbstractButton* helpButton = nullptr);
    // Off for dialogs whose Enter presses the default button.
    void setEnterMovesFocus(bool on) { m_enterMovesFocus = on; }
    // On for screens whose memos do not take line breaks from Enter: Enter moves on
    // out of a multi-line box as out of any field (Shift+Enter still breaks the line).
    void setEnterLeavesMemos(bool on) { m_enterLeavesMemos = on; }
    // Every input field of the screen sets the modified flag when the clerk changes it.
    void watchEdits();

    bool isModified() const { return m_modified; }
    void setModified(bool modified);

    // Runs the save action; true when it succeeded (the flag is then clear).
    bool save();
    void cancel();

Q_SIGNALS:
    void modifiedChanged(bool modified);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void installOnChildren();
    bool belongsToScreen(const QWidget* widget) const;
    bool handleKey(QWidget* widget, int key, Qt::KeyboardModifiers modifiers);
    // True for Alt with a letter or digit pressed in a screen that is a window.
    bool isDialogMnemonic(int key, Qt::KeyboardModifiers modifiers) const;
    void pressMnemonic(const QKeySequence& keys);
    void handleEscape();
    void moveFocusOn(QWidget* from);
    void showStatusTip(const QString& tip);
    // Shrinks a screen that is a window to its screen's work area, if larger.
    void fitOnScreen();
    // True when the screen may close.
    bool allowClose();
    void updateButtons();

    QWidget* m_screen;
    Prompter& m_prompter;
    Kind m_kind;
    Buttons m_buttons;
    std::function<bool()> m_save;
    std::function<void()> m_cancel;
    QPointer<QLabel> m_statusLine;
    QString m_statusText;
    QUrl m_helpPage;
    bool m_enterMovesFocus = true;
    bool m_enterLeavesMemos = false;
    bool m_modified = false;
};

} // namespace dv
