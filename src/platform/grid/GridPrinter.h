#pragma once

#include "platform/ui/PrintService.h"

namespace grid {

class Grid;
struct GridPrint;

// The grid as a printed document: its shown columns (at their widths, shrunk
// to the page width when wider) and shown rows, the header repeated on every
// page, with the grid's colours, bold lines and formats.
ui::PrintDocument gridDocument(const Grid& grid, const GridPrint& options);
// Prints it after the print dialog.
bool printGrid(const Grid& grid, const GridPrint& options);

} // namespace grid
