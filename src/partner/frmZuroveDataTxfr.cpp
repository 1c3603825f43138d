/*
 * The partner transfer window: it exports available stock and order status as files to send, and
 * imports the partner's order file for a chosen date. Each button first asks mayAct. An export
 * fills a report and then either shows it or hands it to sendReport, which writes the file and
 * starts the upload. The import runs in a fixed order: download, wait, read, check for an earlier
 * import, store. Preview ends an export before the partner's settings and folder come into it.
 */
#include "partner/frmZuroveDataTxfr.h"

#include "partner/PartnerTransfer.h"
#include "partner/rules/OrderImport.h"
#include "partner/rules/OrderStatusFile.h"
#include "partner/rules/PartnerAccount.h"
#include "partner/rules/PartnerFiles.h"
#include "platform/core/Clock.h"
#include "platform/report/CsvWriter.h"
#include "platform/report/ReportError.h"
#include "platform/transfer/Job.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/Messages.h"
#include "platform/ui/WaitCursor.h"
#include "reports/AvailabilityFill.h"
#include "reports/Layouts.h"
#include "reports/ReportFrame.h"
#include "shell/AppState.h"
#include "shell/Viewer.h"
#include "shell/WindowAccess.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QPushButton>

using namespace Qt::StringLiterals;
using shell::AppState;

namespace partner {

namespace {

// How often the wait for a download repaints the program.
constexpr int DownloadPollMs = 100;

// Writes the report's rows as the partner file `fileName` in the partner
// folder and sends it.
void sendReport(const report::Report& report, const QString& fileName)
{
    // The settings are asked for at each transfer rather than kept by the window. Whether a
    // transfer is set up is left to sendFile, so the file is written in either case and the
    // message can say where it is.
    const PartnerSetup setup = partnerSetup();
    if (!makePartnerFolder(setup))
        return;
    const QString path = QDir(setup.folder()).filePath(fileName);
    // A file that could not be written must not reach sendFile, which would upload whatever stands
    // at that path.
    try {
        report::writeCsv(report, path, report::CsvHeading::None);
    } catch (const report::Error& e) {
        ui::Messages::exclamation(e.message(), PartnerTransferTitle);
        return;
    }
    sendFile(setup, path);
}

// Lays the status rows out as a report table. Values are matched to columns by position alone, so
// each row must hold its texts in the order of orderStatusColumns().
report::DataTable orderStatusTable(const QList<QStringList>& rows)
{
    report::DataTable t;
    t.columns = orderStatusColumns();
    for (const QStringList& row : rows) {
        QVariantList values;
        for (const QString& text : row)
            values << text;
        t.rows.push_back(values);
    }
    return t;
}

} // namespace

frmZuroveDataTxfr::frmZuroveDataTxfr(QWidget* parent) : ui::Form(parent)
{
    setObjectName(u"frmZuroveDataTxfr"_s);
    setWindowTitle(u"Zurove Data Transfer"_s);

    btnAvailInventory = ui::button(this, u"btnAvailInventory"_s, u"Transfer Available Inventory File to Zurove"_s);
    chkPreviewAvailInv = ui::checkBox(this, u"chkPreviewAvailInv"_s, u"Preview && Do Not Send"_s);
    btnExportOrderStatus = ui::button(this, u"btnExportOrderStatus"_s, u"Export && Send Order Status to Zurove"_s);
    chkPreviewOrderStatus = ui::checkBox(this, u"chkPreviewOrderStatus"_s, u"Preview && Do Not Send"_s);
    btnImportOrders = ui::button(this, u"btnImportOrders"_s, u"Import Orders From Zurove"_s);
    dtDownloadFileDate = ui::datePicker(this, u"dtDownloadFileDate"_s);

    // Each button with its companion to its right.
    auto* grid = new QGridLayout(this);
    grid->addWidget(btnAvailInventory, 0, 0);
    grid->addWidget(chkPreviewAvailInv, 0, 1);
    grid->addWidget(btnExportOrderStatus, 1, 0);
    grid->addWidget(chkPreviewOrderStatus, 1, 1);
    grid->addWidget(btnImportOrders, 2, 0);
    grid->addWidget(dtDownloadFileDate, 2, 1);
    grid->setColumnStretch(0, 1);

    // The tab order differs from the grid: from the first row it goes to the import button, then
    // through the order status row, and ends at the date.
    QWidget* order[] = {btnAvailInventory, chkPreviewAvailInv, btnImportOrders, btnExportOrderStatus, chkPreviewOrderStatus,
                        dtDownloadFileDate};
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    ui::on(btnAvailInventory, &QPushButton::clicked, this, [this] { btnAvailInventory_Click(); });
    ui::on(btnExportOrderStatus, &QPushButton::clicked, this, [this] { btnExportOrderStatus_Click(); });
    ui::on(btnImportOrders, &QPushButton::clicked, this, [this] { btnImportOrders_Click(); });
}

void frmZuroveDataTxfr::Form_Load()
{
    placeTopLeft();
    // The date picks which file the import asks for; it starts at today and the user may choose
    // another day before importing.
    dtDownloadFileDate->setValue(core::Clock::today());
}

// Asked again at every click, so a window already open does not act on the permission it was
// opened with. The permission goes by the object name, which must therefore stay as the
// constructor sets it.
bool frmZuroveDataTxfr::mayAct() const
{
    return shell::mayOpenWindow(objectName(), true);
}

void frmZuroveDataTxfr::btnAvailInventory_Click()
{
    if (!mayAct())
        return;
    // Declared outside the block so that the report outlives the wait cursor, which is gone before
    // sendReport can show a message.
    std::shared_ptr<report::Report> report;
    {
        const ui::WaitCursor wait;
        db::Connection& c = AppState.db();
        // The partner's part numbers, both of the first two required; the
        // stock and the open purchase lines of the partner's location.
        reports::fillAvailableInventory(c, {CrossReferenceCustomerId, reports::AvailabilityStockLocation, true});
        // The fill above must come first: the report's data is loaded through the same connection
        // from what it prepared.
        report = reports::loadReport(u"crptZuroveAvailInv"_s);
        report->setData(reports::loadAvailableInventory(c));
        if (chkPreviewAvailInv->isChecked()) {
            shell::Viewer::showReport(report);
            return;
        }
    }
    sendReport(*report, AvailableInventoryFileName);
}

void frmZuroveDataTxfr::btnExportOrderStatus_Click()
{
    if (!mayAct())
        return;
    std::shared_ptr<report::Report> report;
    // Taken once, so that the rows and the file name carry the same day even when the export runs
    // past midnight.
    const QDate today = core::Clock::today();
    {
        const ui::WaitCursor wait;
        report = reports::loadReport(u"crptZuroveOrderStatus"_s);
        report->setData(orderStatusTable(loadOrderStatusRows(AppState.db(), today)));
        // Written before the preview is tested, so a preview produces the field definition file
        // too.
        reports::writeFieldDefFile(*report, OrderStatusFieldDefFile);
        if (chkPreviewOrderStatus->isChecked()) {
            shell::Viewer::showReport(report);
            return;
        }
    }
    sendReport(*report, orderStatusFileName(today));
}

void frmZuroveDataTxfr::btnImportOrders_Click()
{
    if (!mayAct())
        return;
    // Unlike the exports, the import has nothing to do without a transfer, so it stops here before
    // making a folder or asking for a file.
    const PartnerSetup setup = partnerSetup();
    if (!setup.ready()) {
        ui::Messages::exclamation(setup.notSetUp + u" Nothing was downloaded."_s, PartnerTransferTitle);
        return;
    }
    if (!makePartnerFolder(setup))
        return;
    const QString name = partnerOrderFileName(dtDownloadFileDate->value());
    const QString path = QDir(setup.folder()).filePath(name);
    const transfer::Endpoint from = setup.endpoint;
    // The endpoint and names are captured by value for the job's own thread. The job is kept,
    // since its end and result are asked for below.
    const auto download = transfer::Job::start([from, name, path] { return transfer::download(from, name, path); });
    ui::Messages::ok(u"The file is downloading. Press Ok to process after file has downloaded."_s, u"File Downloading"_s);

    // The download may still run: the file is read only once it has ended,
    // so a part of it is never imported.
    {
        ui::WaitCursor wait(u"Downloading %1"_s.arg(name));
        // waitFor returns false while the download is still running after 100 ms, and each such
        // round steps the wait display. A download that ended while the message was open leaves
        // the loop at once.
        while (!download->waitFor(DownloadPollMs))
            wait.step(u"Downloading %1"_s.arg(name));
    }
    const transfer::Result got = download->result();
    // No file for the chosen date ends the import without a message; a failed download is reported
    // below.
    if (got.outcome == transfer::Outcome::NoSuchFile)
        return;
    if (got.outcome == transfer::Outcome::Failed) {
        ui::Messages::exclamation(got.message, PartnerTransferTitle);
        return;
    }

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ui::Messages::exclamation(u"%1 cannot be read: %2"_s.arg(QDir::toNativeSeparators(path), file.errorString()),
                                  PartnerTransferTitle);
        return;
    }
    // The same bytes are parsed and hashed, so the hash recorded with the import belongs to
    // exactly the content that was read.
    const QByteArray bytes = file.readAll();
    const PartnerOrderFile orders = readPartnerOrderFile(bytes);
    if (!orders.ok()) {
        ui::Messages::exclamation(faultText(orders), u"Invalid Order File"_s);
        return;
    }
    db::Connection& c = AppState.db();
    const ImportedFile imported{name, fileHash(bytes), core::Clock::now(), AppState.CurrentUserName};
    // Content is checked before the name: the same content is refused outright, even under another
    // name, while a known name with new content is left to the user to confirm.
    if (const auto earlier = loadImportOfContent(c, imported.FileHash)) {
        ui::Messages::exclamation(alreadyImportedText(*earlier), u"Already Imported"_s);
        return;
    }
    if (const auto earlier = loadImportOfName(c, name)) {
        if (!ui::Messages::yesNo(sameNameText(*earlier), u"Confirmation"_s))
            return;
    }

    OrderImportOutcome outcome;
    {
        ui::WaitCursor wait(u"Importing %1"_s.arg(name));
        // The import reports a duplicate itself, because another workstation may have stored the
        // same content since the check above, for instance while the question about the name was
        // open.
        outcome = importPartnerOrders(c, orders, imported);
        if (outcome.result == OrderImportResult::Imported)
            wait.finished(importedText(name, orders));
    }
    // Shown after the block has ended, so the wait cursor is no longer up behind the message.
    if (outcome.result == OrderImportResult::AlreadyImported)
        ui::Messages::exclamation(alreadyImportedText(outcome.earlier), u"Already Imported"_s);
}

} // namespace partner
