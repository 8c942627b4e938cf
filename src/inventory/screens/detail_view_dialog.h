#pragma once

#include <QDialog>

class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace dv {

struct AppContext;
struct ItemDetail;

// Detail View: one dealer item, read-only (dealer, series, serial, status, police
// report, reason code and its activity dates). Save and Cancel stay disabled as
// nothing on it can be edited. Opened by the dealer inventory screen:
//   DetailViewDialog(ctx, detailId, this).exec();
class DetailViewDialog : public QDialog
{
    Q_OBJECT

public:
    DetailViewDialog(AppContext& ctx, int detailId, QWidget* parent = nullptr);

    static constexpr int helpTopic = 613;

    // The text shown for the field of that caption ("Dealer", "Issued", ...).
    QString shown(const QString& caption) const;

private:
    QLineEdit* addField(QGridLayout* grid, int row, int column, const QString& caption, int chars);
    void load(const ItemDetail& item);

    QList<QLineEdit*> m_fields;
    QPushButton* m_save = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_help = nullptr;
    QPushButton* m_exit = nullptr;
    QLabel* m_status = nullptr;
};

} // namespace dv
