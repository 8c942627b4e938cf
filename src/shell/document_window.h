#pragma once

#include <QWidget>

class QLayout;
class QPushButton;
class QVBoxLayout;

namespace dv {

// A one-copy document window of the main window (the vault list, the dealer
// inventory): shown inside a frame of the main window's document area, or on
// its own. It hears when it becomes the active window, and closing it (Exit,
// Escape, Alt+X) closes its frame too.
class DocumentWindow : public QWidget
{
    Q_OBJECT

public:
    explicit DocumentWindow(QWidget* parent = nullptr);

protected:
    // Help and Exit at the foot of the button column, as wide as `widthOf`.
    struct FootButtons
    {
        QPushButton* help;
        QPushButton* exit;
        QPushButton* widthOf;
    };
    // Lays the window out as every document window is: its lists on the left, the
    // column of `buttons` on the right with the foot buttons below a stretch, the
    // status line below both; the window opens `height` pixels high.
    void layOutFrame(QLayout* lists, QVBoxLayout* buttons, const FootButtons& foot, QWidget* statusLine,
                     int height);

    // Runs each time the window becomes active: its frame inside the main window,
    // or the window itself when it is shown on its own.
    virtual void activated() {}

    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    bool m_watchingFrame = false;
};

} // namespace dv
