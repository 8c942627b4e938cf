#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace dv {

class ScrollingLines;
class ProductTexts;

// The About window: the program picture, product name, version and notice line, and
// the scrolling lines of "PoweredBy.Txt" from the program directory (or two built-in
// lines). As splash window it has no OK button and shows "Initializing".
class AboutDialog : public QDialog
{
    Q_OBJECT

public:
    enum class Mode { About, Splash };

    AboutDialog(const ProductTexts& product, const QString& programDirectory, Mode mode,
                QWidget* parent = nullptr);

    QLabel* productLabel() const { return m_product; }
    QLabel* versionLabel() const { return m_version; }
    QLabel* noticeLabel() const { return m_notice; }
    QLabel* initializingLabel() const { return m_initializing; }
    ScrollingLines* scroller() const { return m_scroller; }
    QPushButton* okButton() const { return m_ok; }

    // The lines of `programDirectory`/PoweredBy.Txt, or "Test1" and "Test2" without it.
    static QStringList poweredByLines(const QString& programDirectory);

private:
    QLabel* m_product;
    QLabel* m_version;
    QLabel* m_notice;
    QLabel* m_initializing;
    ScrollingLines* m_scroller;
    QPushButton* m_ok = nullptr;
};

} // namespace dv
