#pragma once

#include "report/Document.h"
#include "report/Env.h"
#include "report/Layout.h"

namespace tarvo::report {

class TextMeasurer;

// Lays a report out on pages. The title band prints once at the top of the
// first page, the column header below it and again at the top of every
// further page, the detail band once per row of the driving source and the
// summary band once after the last row; a band that does not fit above the
// bottom margin starts a new page. Every band prints directly below the one
// before. Title fields of the driving source show its first row, summary
// fields its last; fields of other sources show their current row.
//
// Throws ReportError when the layout names a source or field that is not there.
class Paginator
{
public:
    static PreparedDocument run(const Layout &layout, const Env &env, const TextMeasurer &measurer);
};

} // namespace tarvo::report
