#pragma once

#include <QString>

// Phone and fax numbers as the program types and shows them.
namespace format {

// The input mask of a phone or fax box: "(555) 123-4567".
inline QString phoneMask() { return QStringLiteral("(000) 000-0000"); }

// The widest number of that form, for room on a page: its digits all nines.
inline QString widestPhone() { return phoneMask().replace(u'0', u'9'); }

} // namespace format
