#pragma once

#include "database/record_edit.h"
#include "shell/record_form.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace dv {

struct AppContext;
class ScreenConventions;

// Agency Information: edits the agency's one profile row (vault number, name,
// address, county and contact); on a new database it starts a new row.
class AgencyScreen : public QDialog
{
    Q_OBJECT

public:
    explicit AgencyScreen(AppContext& ctx, QWidget* parent = nullptr);

    static constexpr int helpTopic = 100;

private:
    void buildControls();
    void layOut();
    void adoptConventions();
    void loadProfile();
    bool saveProfile();

    AppContext& m_ctx;
    RecordEdit m_profile; // the agency view's current row; none while the agency has no profile
    RecordForm m_form;
    ScreenConventions* m_conventions = nullptr;

    QLineEdit* m_zebCode = nullptr;
    QLineEdit* m_name = nullptr;
    QLineEdit* m_address1 = nullptr;
    QLineEdit* m_address2 = nullptr;
    QLineEdit* m_city = nullptr;
    QLineEdit* m_state = nullptr;
    QLineEdit* m_zip = nullptr;
    QLineEdit* m_county = nullptr;
    QLineEdit* m_contact = nullptr;
    QLineEdit* m_phone = nullptr;
    QLineEdit* m_fax = nullptr;
    QLineEdit* m_email = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_help = nullptr;
    QPushButton* m_exit = nullptr;
    QLabel* m_status = nullptr;
};

// Opens the Agency Information screen, modal.
void openAgencyScreen(AppContext& ctx, QWidget* parent);

} // namespace dv
