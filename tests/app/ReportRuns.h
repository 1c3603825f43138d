#pragma once

#include "ProgramScreen.h"
#include "platform/report/Report.h"
#include "shell/MenuTree.h"

#include <QList>
#include <QPair>
#include <QString>
#include <functional>
#include <memory>

namespace ui {
class ReportDialog;
}

// Every report and document of the program run as a clerk runs it, over the
// business a ProgramScreen holds.
namespace testing_support {

// The items of the Reports menu and its submenus that show a report.
QList<const shell::MenuEntry*> reportItems();

enum class Press { Preview, Export };

// A choice a test makes in a report's dialog before it is run, after the clerk's own.
using DialogChoice = std::function<void(ui::ReportDialog*)>;

// Runs the menu item as the clerk does, pressing Preview or Export in its
// dialog; a report without a dialog runs as it is chosen, its pages kept for
// the file when exported, as a dialog's Export keeps them. `ran` tells
// whether the report was shown or written, and so whether the dialog's
// defaults were refused. A dialog runs as it opens, unless it asks which
// document, item or vendor to report on: then the first one its list offers
// is taken, and a figure it asks to be typed is given as 1. Where a
// dialog's defaults show nothing a clerk would look for, the clerk's own
// choice is made, then the test's own (`choose`).
void runMenuItem(const shell::MenuEntry& item, shell::MDI& mdi, AnswerEveryBox& boxes, Press press,
                 const std::function<bool()>& ran, const DialogChoice& choose = {});

// Runs the menu item as the clerk does and answers the report it shows
// (nothing, the failure added, when none is shown). Without a printer a
// clerk looks at a printed document in the viewer.
std::shared_ptr<const report::Report> runAsTheClerk(const shell::MenuEntry& item, shell::MDI& mdi, AnswerEveryBox& boxes,
                                                    const DialogChoice& choose = {});

// The documents of the business that documentsOfTheSample shows, by their IDs.
struct SampleDocuments {
    int order = 0, shipment = 0, invoice = 0, po = 0;
};
SampleDocuments sampleDocuments(db::Connection& c);

// A document of each kind in the business, each shown as its window shows it:
// an open order's acknowledgement and pick ticket, a shipment of the day
// (shipped roll by roll) with its invoice, packing slip and bill of lading,
// its customer's statement, and the purchase order entered today.
QList<QPair<QString, std::function<void()>>> documentsOfTheSample(db::Connection& c);

} // namespace testing_support
