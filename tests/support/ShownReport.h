#pragma once

#include "platform/report/PagePainter.h"
#include "platform/report/PageModel.h"
#include "platform/report/Report.h"
#include "platform/report/ViewerControl.h"
#include "platform/ui/Workspace.h"
#include "shell/Viewer.h"

#include "TestDatabase.h"

#include <QApplication>
#include <QDir>
#include <gtest/gtest.h>
#include <memory>

// What the report viewer window shows, for the tests of the report procedures.
namespace testing_support {

// The item every program database holds for the partner's unknown items:
// active, category "OTHER", vendor "Other", no stock rows.
inline const QString UnknownPartnerItem = QStringLiteral("Zurove Item Not Found");

// The report the report viewer window shows, laid out whole for a test to
// read (the viewer itself lays out only the page it shows); nullptr when the
// window is not open or shows nothing. The pages stay until the viewer shows
// another report.
const report::Document* shownDocument();

inline std::shared_ptr<const report::Report> shownReport()
{
    auto* viewer = ui::Workspace::find<shell::Viewer>();
    return viewer ? viewer->CRViewer->reportSource() : nullptr;
}

// The texts of every item of the object in the shown report, page by page;
// "(no report shown)" when the viewer shows none.
inline QStringList shownTexts(const QString& object)
{
    const report::Document* doc = shownDocument();
    return doc ? doc->textsOf(object) : QStringList{QStringLiteral("(no report shown)")};
}

// Closes the viewer, so the next report opens it anew.
inline void closeViewer()
{
    ui::Workspace::closeAll();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Page 1 of the shown report as PNG in the test output folder, named for the layout and the engine.
inline void saveShownFirstPage()
{
    const report::Document* doc = shownDocument();
    ASSERT_NE(doc, nullptr);
    const QString file = QDir(testOutputDir()).filePath(doc->name + (onPostgres() ? QStringLiteral("-postgresql.png")
                                                                                   : QStringLiteral("-sqlite.png")));
    EXPECT_TRUE(report::pageImage(doc->pages.at(0), 110).save(file)) << file.toStdString();
}

} // namespace testing_support
