#pragma once

#include <QVariantMap>

namespace dv {

class DataModule;

// The agency's one profile row: the current row of the agency view (its first row
// when none is current); empty while the agency has no profile yet.
QVariantMap agencyProfile(DataModule& dm);

// Writes the profile: `key` is its AgencyIdCode, 0 while there is none (the row is
// then added). The agency view is left on the row; returns its key.
int saveAgencyProfile(DataModule& dm, int key, const QVariantMap& values);

} // namespace dv
