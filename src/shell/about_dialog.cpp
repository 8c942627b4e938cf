/*
 * Builds both the About window and the splash window from one constructor: the product texts in a
 * sunken panel beside the program picture, the PoweredBy lines in a scroller, and an Initializing
 * label. The mode decides whether an OK button is added, or whether the Initializing label stays
 * visible under a frame with only a title bar. The size is fixed once from the layout's size hint.
 */
#include "shell/about_dialog.h"

#include "core/app_environment.h"
#include "core/product_texts.h"
#include "core/program_picture.h"
#include "shell/command_connection.h"
#include "shell/dialog_parts.h"
#include "shell/scrolling_lines.h"

#include <QFile>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextStream>
#include <QVBoxLayout>

namespace dv {

namespace {

// Labels are made without a parent and the dialog's layout takes them; pointSizeDelta is added to
// the default size, so the product name is drawn 4 points larger and bold.
QLabel* centred(const QString& text, int pointSizeDelta = 0, bool bold = false)
{
    auto* label = new QLabel(text);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    QFont font = label->font();
    font.setPointSize(font.pointSize() + pointSizeDelta);
    font.setBold(bold);
    label->setFont(font);
    return label;
}

} // namespace

QStringList AboutDialog::poweredByLines(const QString& programDirectory)
{
    // The file name is appended directly, so programDirectory must end with a separator.
    QFile file(programDirectory + QStringLiteral("PoweredBy.Txt"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {QStringLiteral("Test1"), QStringLiteral("Test2")};
    QStringList lines;
    QTextStream in(&file);
    while (!in.atEnd())
        lines.append(in.readLine());
    return lines;
}

AboutDialog::AboutDialog(const ProductTexts& product, const QString& programDirectory, Mode mode,
                         QWidget* parent)
    : QDialog(parent), m_product(centred(product.productName(), 4, true)),
      m_version(centred(product.versionText())), m_notice(centred(product.noticeText())),
      m_initializing(centred(QStringLiteral("Initializing"), 1, true)),
      m_scroller(new ScrollingLines(poweredByLines(programDirectory)))
{
    auto* picture = new QLabel;
    picture->setPixmap(programPicture(64));
    picture->setAlignment(Qt::AlignCenter);

    auto* panel = new QFrame;
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Sunken);
    auto* texts = new QVBoxLayout;
    texts->addWidget(m_product);
    texts->addWidget(m_version);
    texts->addWidget(m_notice);
    auto* panelLayout = new QHBoxLayout(panel);
    panelLayout->setContentsMargins(14, 12, 14, 12);
    panelLayout->setSpacing(14);
    panelLayout->addWidget(picture);
    panelLayout->addLayout(texts, 1);

    m_scroller->setMinimumHeight(70);
    auto* scrollFrame = new QFrame;
    scrollFrame->setFrameShape(QFrame::StyledPanel);
    scrollFrame->setFrameShadow(QFrame::Sunken);
    auto* scrollLayout = new QVBoxLayout(scrollFrame);
    scrollLayout->setContentsMargins(1, 1, 1, 1);
    scrollLayout->addWidget(m_scroller);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(10);
    layout->addWidget(panel);
    layout->addWidget(scrollFrame);
    layout->addWidget(m_initializing);

    if (mode == Mode::About) {
        setWindowTitle(QStringLiteral("About"));
        m_initializing->hide();
        m_ok = new QPushButton(QStringLiteral("OK"));
        m_ok->setDefault(true);
        connectCommand(m_ok, &QPushButton::clicked, this, &QDialog::accept);
        auto* buttons = new QHBoxLayout;
        buttons->addStretch();
        buttons->addWidget(m_ok);
        buttons->addStretch();
        layout->addLayout(buttons);
    } else {
        setWindowTitle(QStringLiteral("Loading Agency Application"));
        // Leaves only the title bar, so the splash window has no close button.
        removeBorderIcons(this);
    }
    // Fixed at the laid-out size and at least 380 pixels wide; in splash mode m_ok stays null.
    setFixedSize(sizeHint().expandedTo(QSize(380, 0)));
}

} // namespace dv
