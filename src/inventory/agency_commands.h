#pragma once

#include <QVariantMap>

namespace dv {

class TDM1;

// The agency's one profile row: the current row of the agency view (its first row
// when none is current); empty while the agency has no profile yet.
QVariantMap AgencyProfile(TDM1& dm);

// Writes the profile: `key` is its AgencyIdCode, 0 while there is none (the row is
// then added). The agency view is left on the row; returns its key.
int SaveAgencyProfile(TDM1& dm, int key, const QVariantMap& values);

} // namespace dv
