#pragma once

namespace dv {

class TableCursor;

// Makes the agency's one profile row current in the agency view: the current row,
// or the first when none is current. False while the agency has no profile yet; a
// RecordEdit on the view then adds it when it saves.
bool findAgencyProfile(TableCursor& agency);

} // namespace dv
