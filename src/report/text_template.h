#pragma once

#include <QString>

namespace dv::report {

class Context;

// Fills the placeholders of a pattern: {page}, {pages}, {date} and {time}
// (of printing, in the locale's short formats), {rows}, {=Name} (the aggregate
// Name) and {Field} (a field of the current record). A brace without a closing
// brace is printed as it stands.
QString expandTemplate(const QString& pattern, const Context& context);

} // namespace dv::report
