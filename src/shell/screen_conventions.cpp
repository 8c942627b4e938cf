/*
 * Applies the shared keyboard, focus, status-hint, close and modified-flag behaviour to one screen
 * widget through a single event filter. The filter is installed on the screen and on each child
 * that sits inside it rather than inside a window of its own. Key presses go through handleKey,
 * Close events ask allowClose, and Show installs the filter on children again and shrinks the
 * window to fit. The modified flag, set by watchEdits connections or by setModified, drives which
 * of the given buttons are enabled and is cleared by save() and cancel(), which call the screen's
 * own callbacks. A screen is expected to set its buttons, actions and status line before
 * watchEdits, and only after its widgets exist.
 */
#include "shell/screen_conventions.h"

#include "core/help_library.h"
#include "core/prompter.h"
#include "shell/command_connection.h"
#include "shell/help_window.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDoubleSpinBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QSpinBox>
#include <QStatusTipEvent>
#include <QTextEdit>

namespace dv {

namespace {

bool isMultiLine(const QWidget* widget)
{
    // Handles both text-box classes, since QPlainTextEdit does not derive from QTextEdit.
    return qobject_cast<const QTextEdit*>(widget) || qobject_cast<const QPlainTextEdit*>(widget);
}

// A control whose Enter belongs to it rather than to the screen.
bool keepsItsEnter(const QWidget* widget)
{
    // Controls matched here are left out of Enter-moves-focus in handleKey.
    return qobject_cast<const QAbstractButton*>(widget) || qobject_cast<const QAbstractItemView*>(widget) ||
           isMultiLine(widget);
}

void setEnabled(QAbstractButton* button, bool enabled)
{
    // Accepts null so that updateButtons can pass members of Buttons that were never set.
    if (button)
        button->setEnabled(enabled);
}

// The first control inside `box` that the keyboard can reach.
QWidget* firstControlIn(QWidget* box)
{
    // The focus chain runs past the end of the box, so each widget is tested for being inside it;
    // the loop ends on null or when the chain comes back to the box.
    for (QWidget* w = box->nextInFocusChain(); w && w != box; w = w->nextInFocusChain()) {
        if (box->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisible())
            return w;
    }
    return nullptr;
}

// The control that a label's or a box's mnemonic `keys` moves the focus to, if any.
QWidget* mnemonicTarget(QWidget* widget, const QKeySequence& keys)
{
    // For "&Name" mnemonic() gives Alt+N; a label without a buddy yields nullptr, which
    // pressMnemonic treats as no target.
    if (auto* label = qobject_cast<QLabel*>(widget))
        return QKeySequence::mnemonic(label->text()) == keys ? label->buddy() : nullptr;
    if (auto* box = qobject_cast<QGroupBox*>(widget))
        return QKeySequence::mnemonic(box->title()) == keys ? firstControlIn(box) : nullptr;
    return nullptr;
}

// Qt selects a field's text when Tab or a mnemonic brings the focus; the program
// moving the focus (after a save, back to a refused entry) selects it here too.
void selectOnEntry(QObject* watched, const QFocusEvent* event)
{
    auto* edit = qobject_cast<QLineEdit*>(watched);
    // Tab and shortcut focus already select in Qt, so only program focus (OtherFocusReason) is
    // handled; the line edit inside a spin box is skipped.
    if (edit && event->reason() == Qt::OtherFocusReason && !qobject_cast<QAbstractSpinBox*>(edit->parent()))
        edit->selectAll();
}

} // namespace

ScreenConventions::ScreenConventions(QWidget* screen, Prompter& prompter, Kind kind)
    : QObject(screen), m_screen(screen), m_prompter(prompter), m_kind(kind)
{
    // On the screen itself the filter also receives Close, Show and StatusTip events.
    m_screen->installEventFilter(this);
    installOnChildren();
}

void ScreenConventions::installOnChildren()
{
    // findChildren is recursive, so nested controls are covered; widgets created later are covered
    // when Show calls this again.
    const QList<QWidget*> children = m_screen->findChildren<QWidget*>();
    for (QWidget* child : children) {
        if (belongsToScreen(child))
            child->installEventFilter(this);
    }
}

bool ScreenConventions::belongsToScreen(const QWidget* widget) const
{
    // The screen is tested before isWindow so that a screen which is itself a dialog still counts;
    // any other window met on the way up, such as a dialog owned by the screen, excludes the
    // widget.
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (w == m_screen)
            return true;
        if (w->isWindow())
            return false;
    }
    return false;
}

void ScreenConventions::setButtons(const Buttons& buttons)
{
    m_buttons = buttons;
    if (QAbstractButton* exit = m_buttons.exit) {
        exit->setShortcut(QKeySequence(Qt::ALT | Qt::Key_X));
        // Closing with close() raises a Close event, so Exit also goes through the "Save changes
        // ?" check.
        connectCommand(exit, &QAbstractButton::clicked, m_screen, &QWidget::close);
    }
    if (m_buttons.save)
        connectCommand(m_buttons.save, &QAbstractButton::clicked, this, &ScreenConventions::save);
    if (m_buttons.cancel)
        connectCommand(m_buttons.cancel, &QAbstractButton::clicked, this, &ScreenConventions::cancel);
    // Applies the current flag to the newly given buttons at once.
    updateButtons();
}

void ScreenConventions::setActions(std::function<bool()> save, std::function<void()> cancel)
{
    m_save = std::move(save);
    m_cancel = std::move(cancel);
}

void ScreenConventions::setStatusLine(QLabel* line)
{
    m_statusLine = line;
    // The label's text at this moment becomes the resting text that showStatusTip goes back to.
    m_statusText = line ? line->text() : QString();
}

void ScreenConventions::setStatusText(const QString& text)
{
    m_statusText = text;
    if (m_statusLine)
        m_statusLine->setText(text);
}

ScreenConventions* ScreenConventions::adopt(QWidget* screen, Prompter& prompter, Kind kind,
                                            const Buttons& buttons, QLabel* statusLine, int helpTopic,
                                            QAbstractButton* helpButton)
{
    // Parented to the screen by the constructor, so the caller never deletes it.
    auto* conventions = new ScreenConventions(screen, prompter, kind);
    conventions->setButtons(buttons);
    conventions->setStatusLine(statusLine);
    conventions->setHelpTopic(helpTopic, helpButton);
    return conventions;
}

void ScreenConventions::setHelpTopic(int topic, QAbstractButton* helpButton)
{
    setHelpPage(HelpLibrary::urlForTopic(topic), helpButton);
}

void ScreenConventions::setHelpPage(const QUrl& page, QAbstractButton* helpButton)
{
    m_helpPage = page;
    // The lambda reads m_helpPage when clicked, so a later setHelpPage changes the page; each call
    // with a button adds another connection.
    if (helpButton)
        connectCommand(helpButton, &QAbstractButton::clicked, this, [this] { showHelpPage(m_helpPage); });
}

void ScreenConventions::watchEdits()
{
    const auto mark = [this] { setModified(true); };
    const QList<QWidget*> children = m_screen->findChildren<QWidget*>();
    for (QWidget* child : children) {
        if (!belongsToScreen(child))
            continue;
        // Only the clerk's changes count: programmatic loads happen without the
        // user signals, or while the field has no focus.
        const auto markWhenFocused = [this, child] {
            if (child->hasFocus())
                setModified(true);
        };
        // Line edits inside spin boxes and combo boxes are skipped because their owners' signals
        // are watched instead; the else-if chain gives each widget at most one connection.
        if (auto* edit = qobject_cast<QLineEdit*>(child); edit &&
                                                          !qobject_cast<QAbstractSpinBox*>(edit->parent()) &&
                                                          !qobject_cast<QComboBox*>(edit->parent()))
            connectCommand(edit, &QLineEdit::textEdited, this, mark);
        else if (auto* combo = qobject_cast<QComboBox*>(child))
            connectCommand(combo, &QComboBox::activated, this, mark);
        else if (auto* dateTime = qobject_cast<QDateTimeEdit*>(child))
            connectCommand(dateTime, &QDateTimeEdit::dateTimeChanged, this, markWhenFocused);
        else if (auto* spin = qobject_cast<QSpinBox*>(child))
            connectCommand(spin, &QSpinBox::valueChanged, this, markWhenFocused);
        else if (auto* doubleSpin = qobject_cast<QDoubleSpinBox*>(child))
            connectCommand(doubleSpin, &QDoubleSpinBox::valueChanged, this, markWhenFocused);
        else if (auto* text = qobject_cast<QPlainTextEdit*>(child))
            connectCommand(text, &QPlainTextEdit::textChanged, this, markWhenFocused);
        else if (auto* rich = qobject_cast<QTextEdit*>(child))
            connectCommand(rich, &QTextEdit::textChanged, this, markWhenFocused);
        else if (auto* button = qobject_cast<QAbstractButton*>(child); button && button->isCheckable())
            connectCommand(button, &QAbstractButton::clicked, this, mark);
    }
}

void ScreenConventions::setModified(bool modified)
{
    const bool changed = modified != m_modified;
    m_modified = modified;
    // Buttons are refreshed even when the flag is unchanged, but modifiedChanged is only emitted
    // on a real change.
    updateButtons();
    if (changed)
        Q_EMIT modifiedChanged(modified);
}

void ScreenConventions::updateButtons()
{
    setEnabled(m_buttons.save, m_modified);
    setEnabled(m_buttons.cancel, m_modified);
    setEnabled(m_buttons.newRecord, !m_modified);
    setEnabled(m_buttons.remove, !m_modified);
    for (QAbstractButton* button : std::as_const(m_buttons.navigation))
        setEnabled(button, !m_modified);
}

bool ScreenConventions::save()
{
    // With no save action set, saving counts as success and clears the flag.
    if (m_save && !m_save())
        return false;
    setModified(false);
    return true;
}

void ScreenConventions::cancel()
{
    if (m_cancel)
        m_cancel();
    setModified(false);
}

bool ScreenConventions::allowClose()
{
    if (!m_modified)
        return true;
    // Any answer other than Yes or No, Cancel included, keeps the screen open.
    switch (m_prompter.confirm(QStringLiteral("Save changes ?"), Prompter::Buttons::YesNoCancel)) {
    case Prompter::Answer::Yes:
        // A failed save refuses the close and leaves the flag set.
        return save();
    case Prompter::Answer::No:
        cancel();
        return true;
    default:
        return false;
    }
}

void ScreenConventions::handleEscape()
{
    // Escape on an edit screen with pending changes only cancels them; a second Escape then closes
    // it.
    if (m_kind == Kind::Edit && m_modified)
        cancel();
    else
        m_screen->close();
}

void ScreenConventions::moveFocusOn(QWidget* from)
{
    // Skips widgets that hand their focus to a proxy and widgets outside the screen; if none
    // qualifies before the chain wraps, the focus stays put.
    for (QWidget* next = from->nextInFocusChain(); next && next != from; next = next->nextInFocusChain()) {
        if ((next->focusPolicy() & Qt::TabFocus) && next->isEnabled() && next->isVisible() &&
            belongsToScreen(next) && !next->focusProxy()) {
            next->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

bool ScreenConventions::isDialogMnemonic(int key, Qt::KeyboardModifiers modifiers) const
{
    // Relies on Qt's key codes for A–Z and 0–9 being contiguous.
    const bool letterOrDigit =
        (key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9);
    // The keypad modifier is masked out, so Alt with a keypad digit counts too.
    return letterOrDigit && (modifiers & ~Qt::KeypadModifier) == Qt::AltModifier && m_screen->isWindow();
}

void ScreenConventions::pressMnemonic(const QKeySequence& keys)
{
    const QList<QWidget*> children = m_screen->findChildren<QWidget*>();
    // Children are tried in findChildren order and the first match wins.
    for (QWidget* child : children) {
        if (!belongsToScreen(child) || !child->isVisible() || !child->isEnabled())
            continue;
        if (auto* button = qobject_cast<QAbstractButton*>(child); button && button->shortcut() == keys) {
            // animateClick shows the press briefly and then emits clicked, so Alt+X on Exit runs
            // the same path as a mouse click.
            button->animateClick();
            return;
        }
        if (QWidget* target = mnemonicTarget(child, keys); target && target->isEnabled()) {
            target->setFocus(Qt::ShortcutFocusReason);
            return;
        }
    }
}

bool ScreenConventions::handleKey(QWidget* widget, int key, Qt::KeyboardModifiers modifiers)
{
    // Tested before the plain-key check because a mnemonic always carries Alt.
    if (isDialogMnemonic(key, modifiers)) {
        pressMnemonic(QKeySequence(QKeyCombination(Qt::AltModifier, Qt::Key(key))));
        return true;
    }
    const bool plain = (modifiers & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (!plain)
        return false;
    // Without a help page F1 is not taken here and passes on to the widget.
    if (key == Qt::Key_F1 && m_helpPage.isValid()) {
        showHelpPage(m_helpPage);
        return true;
    }
    if (key == Qt::Key_Escape) {
        handleEscape();
        return true;
    }
    // With m_enterLeavesMemos on, a memo is not treated as keeping Enter, so Enter moves on;
    // Shift+Enter is not plain and returns false above, leaving the memo to break the line.
    const bool keepsEnter = keepsItsEnter(widget) && !(m_enterLeavesMemos && isMultiLine(widget));
    // Enter delivered to the screen itself is left alone, so a dialog's default button can still
    // take it.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && m_enterMovesFocus && widget != m_screen &&
        !keepsEnter) {
        moveFocusOn(widget);
        return true;
    }
    return false;
}

void ScreenConventions::fitOnScreen()
{
    const QScreen* screen = m_screen->screen();
    if (!m_screen->isWindow() || !screen)
        return;
    // frame is the size the window decoration adds. Example: work area 1280×1000, frame 16×39,
    // size 1400×900 is bounded to 1264×961, giving 1264×900.
    const QSize frame = m_screen->frameGeometry().size() - m_screen->size();
    const QSize fitted = m_screen->size().boundedTo(screen->availableGeometry().size() - frame);
    if (fitted != m_screen->size())
        m_screen->resize(fitted);
}

void ScreenConventions::showStatusTip(const QString& tip)
{
    // An empty tip comes when the mouse leaves a control and restores the resting text.
    if (m_statusLine)
        m_statusLine->setText(tip.isEmpty() ? m_statusText : tip);
}

bool ScreenConventions::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto* widget = qobject_cast<QWidget*>(watched);
        const auto* key = static_cast<QKeyEvent*>(event);
        // Returning true consumes the key; keys of widgets outside the screen pass through
        // untouched.
        return widget && belongsToScreen(widget) &&
               reportFailures([&] { return handleKey(widget, key->key(), key->modifiers()); }, true);
    }
    case QEvent::ShortcutOverride: {
        // F1 belongs to the screen, not to the main window's "&Contents" around it; a
        // dialog's mnemonics belong to the dialog. Both then arrive as key presses.
        auto* widget = qobject_cast<QWidget*>(watched);
        auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_F1 && key->modifiers() == Qt::NoModifier && m_helpPage.isValid()) ||
            (widget && belongsToScreen(widget) && isDialogMnemonic(key->key(), key->modifiers()))) {
            // Accepting ShortcutOverride makes Qt deliver the key as a KeyPress to this filter
            // instead of firing a shortcut elsewhere.
            event->accept();
            return true;
        }
        break;
    }
    case QEvent::FocusIn:
        // Not consumed, so the focus change itself goes on as usual.
        selectOnEntry(watched, static_cast<QFocusEvent*>(event));
        break;
    case QEvent::StatusTip:
        if (watched == m_screen && m_statusLine) {
            showStatusTip(static_cast<QStatusTipEvent*>(event)->tip());
            // Returning true keeps the tip from travelling further up to an enclosing window's
            // status bar.
            return true;
        }
        break;
    case QEvent::Close:
        if (watched == m_screen && !reportFailures([this] { return allowClose(); }, false)) {
            // Ignoring the Close event keeps the window open.
            event->ignore();
            return true;
        }
        break;
    case QEvent::Show:
        if (watched == m_screen) {
            // Installing again covers controls added after construction, and fitting happens only
            // once the window has its real frame.
            installOnChildren();
            fitOnScreen();
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace dv
