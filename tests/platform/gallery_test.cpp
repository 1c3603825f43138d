/*
 * Builds a small order window from the platform's own controls and puts it through a clerk's
 * typing, on a fixed clock and with scripted answers to its message boxes. Loading fills the
 * customer list and the grid; from then on the widgets' signals and callbacks call the form's
 * handlers, which write their results back into a label, a box or a grid row. One column map
 * carries a line between struct and grid in both directions. The test checks those results in
 * turn, then saves a picture of the workspace. Clock and type-ahead binding are shared beyond the
 * form, so they are set before it opens and put back at the end.
 */
#include "ScriptedMessages.h"
#include "TestDatabase.h"
#include "TestWorkspace.h"
#include "platform/core/Clock.h"
#include "platform/format/Conversions.h"
#include "platform/format/Rounding.h"
#include "platform/grid/Grid.h"
#include "platform/grid/RecordColumns.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/FocusChecks.h"
#include "platform/ui/Form.h"
#include "platform/ui/NumberBox.h"
#include "platform/ui/PhoneBox.h"
#include "platform/ui/TypeAhead.h"
#include "platform/ui/Workspace.h"

#include <QDir>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using testing_support::TestWorkspace;

// A line of the sample order, as the document windows keep their lines.
struct SampleLine {
    int Line = 0;
    QString Item;
    QString Description;
    // A Money too, not an int, so that part quantities such as 12.5 fit.
    Money Qty;
    Money Price;
    Money Amount;
};
// The values are the grid's column numbers, and the heading text in Form_Load has to follow the
// same order. ColCount stays last, as it gives the number of columns, 6.
enum SampleLineCol : int { ColLine, ColItem, ColDescription, ColQty, ColPrice, ColAmount, ColCount };

// The one place that ties a field to its column. Loading, reading a row back and writing it all go
// through this map, built on the first call and shared afterwards.
const grid::RecordColumns<SampleLine>& sampleLineColumns()
{
    static const grid::RecordColumns<SampleLine> columns = grid::RecordColumns<SampleLine>()
                                                               .field(ColLine, &SampleLine::Line)
                                                               .field(ColItem, &SampleLine::Item)
                                                               .field(ColDescription, &SampleLine::Description)
                                                               .field(ColQty, &SampleLine::Qty)
                                                               .field(ColPrice, &SampleLine::Price)
                                                               .field(ColAmount, &SampleLine::Amount);
    return columns;
}

// A sample screen built the way the program's screens are: a form, named
// controls, handlers as public methods that the widgets' signals call.
class frmGallery : public ui::Form {
    Q_OBJECT
public:
    // Only builds and wires the controls; customers and lines come in Form_Load. The widgets end
    // up as children of the form, directly or through the tab page, so Qt deletes them with it.
    frmGallery()
    {
        setObjectName(QStringLiteral("frmGallery"));
        setWindowTitle(QStringLiteral("Sample Order"));
        auto* outer = new QVBoxLayout(this);
        auto* SSTab1 = new QTabWidget(this);
        SSTab1->setObjectName(QStringLiteral("SSTab1"));
        // Has no parent until addTab takes it over.
        auto* page = new QWidget;
        auto* fields = new QFormLayout(page);
        SSTab1->addTab(page, QStringLiteral("Details"));
        SSTab1->addTab(new QWidget, QStringLiteral("Notes"));

        cmbCustomer = new ui::ComboBox(page);
        cmbCustomer->setObjectName(QStringLiteral("cmbCustomer"));
        cmbCustomer->setTypeAhead(true);
        txtName = new QLineEdit(page);
        txtName->setObjectName(QStringLiteral("txtName"));
        txtPhone = new ui::PhoneBox(page);
        txtPhone->setObjectName(QStringLiteral("txtPhone"));
        txtFreight = ui::NumberBox::money(page);
        txtFreight->setObjectName(QStringLiteral("txtFreight"));
        dtOrderDate = new ui::DatePicker(page);
        dtOrderDate->setObjectName(QStringLiteral("dtOrderDate"));
        lblCustomerID = new QLabel(page);
        lblCustomerID->setObjectName(QStringLiteral("lblCustomerID"));
        fields->addRow(QStringLiteral("Customer"), cmbCustomer);
        fields->addRow(QStringLiteral("Contact"), txtName);
        fields->addRow(QStringLiteral("Phone"), txtPhone);
        fields->addRow(QStringLiteral("Freight"), txtFreight);
        fields->addRow(QStringLiteral("Order Date"), dtOrderDate);
        fields->addRow(QStringLiteral("Customer ID"), lblCustomerID);
        outer->addWidget(SSTab1);

        vsfgItems = new grid::Grid(this);
        vsfgItems->setObjectName(QStringLiteral("vsfgItems"));
        outer->addWidget(vsfgItems, 1);
        btnSave = new QPushButton(QStringLiteral("&Save"), this);
        btnSave->setObjectName(QStringLiteral("btnSave"));
        btnSave->setDefault(true);
        btnExit = new QPushButton(QStringLiteral("E&xit"), this);
        btnExit->setObjectName(QStringLiteral("btnExit"));
        auto* buttons = new QHBoxLayout;
        buttons->addStretch();
        buttons->addWidget(btnSave);
        buttons->addWidget(btnExit);
        outer->addLayout(buttons);
        setCancelButton(btnExit);

        connect(cmbCustomer, &ui::ComboBox::chosen, this, [this] { cmbCustomer_Click(); });
        connect(btnExit, &QPushButton::clicked, this, [this] { unload(); });
        connect(vsfgItems, &grid::Grid::afterEdit, this, [this](int r, int c) { vsfgItems_AfterEdit(r, c); });
        // A callback and not a signal, as the grid needs an answer back through `cancel` before
        // the edit begins.
        vsfgItems->setBeforeEdit([this](int r, int c, bool& cancel) { vsfgItems_BeforeEdit(r, c, cancel); });
        ui::FocusChecks::selectAllOnFocus({txtName, txtFreight});
        ui::FocusChecks::onLeave(txtFreight, [this] { txtFreight_LostFocus(); });
    }

    void Form_Load() override
    {
        placeTopLeft();
        setSizeTwips(9600, 8400);
        // The first entry spells out std::pair to settle the list's type, which the bare braces
        // after it then take. The number is the customer's key, not the position in the list.
        for (auto [name, id] : {std::pair{"Amber Mills", 12}, {"Bayside Drapery", 31}, {"Bolton Fabrics", 7}, {"Crest Interiors", 44}})
            cmbCustomer->addItem(QString::fromLatin1(name), id);
        vsfgItems->setCols(ColCount);
        sampleLineColumns().setColKinds(*vsfgItems);
        vsfgItems->setRedraw(false);
        // The headings become row 0, so the first order line is row 1.
        vsfgItems->addRow(QStringLiteral("#\tItem\tDescription\tQty\tPrice Each\tPrice Ext."));
        // Amounts are quantity times price rounded to the cent, halves away from zero: 12.5 x 3.37
        // = 42.125 gives 42.13, and -1 x 2.005 gives -2.01.
        const QList<SampleLine> lines{
            {1, QStringLiteral("LINEN-54"), QStringLiteral("Natural linen, 54in"), Money::fromUnits(125000), Money::fromCents(337), Money::fromCents(4213)},
            {2, QStringLiteral("VELVET-BLK"), QStringLiteral("Cotton velvet, black"), Money::fromWhole(40), Money::fromCents(895), Money::fromWhole(358)},
            {3, QStringLiteral("SCRIM-W"), QStringLiteral("Theatre scrim, white"), Money::fromWhole(-1), Money::fromUnits(20050), Money::fromCents(-201)}};
        vsfgItems->addRows(sampleLineColumns().cells(lines));
        vsfgItems->setColsAlignment(ColLine, ColAmount, Qt::AlignCenter);
        // The format changes what is shown, not what is stored: the cell's text stays 366.95 while
        // the screen has $366.95.
        vsfgItems->setColFormat(ColPrice, QStringLiteral("$#,###.##"));
        vsfgItems->setColFormat(ColAmount, QStringLiteral("$#,###.##"));
        // Needs the rows in place, since it shades from below the heading to the last row. The
        // shade only marks the cells; vsfgItems_BeforeEdit decides what can be edited, so the two
        // must name the same columns.
        vsfgItems->setCellBackColor(1, ColQty, vsfgItems->rows() - 1, ColPrice, grid::EditableShade);
        vsfgItems->setEditable(true);
        vsfgItems->autoSizeCols();
        vsfgItems->setRedraw(true);
    }

    void cmbCustomer_Click() { lblCustomerID->setText(cmbCustomer->chosenKey().toString()); }
    // An empty box is accepted. Anything else that is not a number is replaced by 0.00 before the
    // focus returns, so leaving again without typing raises no second message.
    void txtFreight_LostFocus()
    {
        if (!txtFreight->text().isEmpty() && !format::isNumeric(txtFreight->text())) {
            ui::Messages::ok(QStringLiteral("You must enter a numeric value."), QStringLiteral("Invalid Freight"));
            txtFreight->setText(QStringLiteral("0.00"));
            ui::FocusChecks::focusBack(txtFreight);
        }
    }
    // Sets `cancel` both ways: false for quantity and price, true for the other columns.
    void vsfgItems_BeforeEdit(int, int col, bool& cancel) { cancel = col != ColQty && col != ColPrice; }
    // The typed figure is already the cell's value; what is no number counts as 0.
    void vsfgItems_AfterEdit(int row, int)
    {
        // Reads the whole row, so the new amount uses the figure just typed together with the one
        // left alone.
        SampleLine line = sampleLineColumns().read(*vsfgItems, row);
        line.Amount = format::lineAmount(line.Qty, line.Price);
        sampleLineColumns().write(*vsfgItems, row, line);
    }

    ui::ComboBox* cmbCustomer;
    QLineEdit* txtName;
    ui::PhoneBox* txtPhone;
    ui::NumberBox* txtFreight;
    ui::DatePicker* dtOrderDate;
    QLabel* lblCustomerID;
    grid::Grid* vsfgItems;
    QPushButton* btnSave;
    QPushButton* btnExit;
};

TEST(Gallery, SampleFormDrivenAndPhotographed)
{
    // Must come before the form is made: nothing sets the order date, and the test expects the
    // picker to show this day.
    core::Clock::setFixed(QDateTime(QDate(2026, 3, 15), QTime(10, 0)));
    TestWorkspace workspace(QSize(1000, 760));
    testing_support::ScriptedMessages messages;
    ui::TypeAheadState state;
    const double delay = 1.0;
    // The binding holds pointers to the two locals above, so the earlier one is kept to be put
    // back.
    const ui::TypeAheadBinding previous = ui::bindTypeAhead(&state, &delay);

    auto* form = ui::Workspace::open<frmGallery>().first;
    ASSERT_NE(form, nullptr);
    form->cmbCustomer->setFocus();
    // Two customers start with B, and Bayside Drapery comes first; reaching Bolton Fabrics takes
    // both letters read as one prefix.
    QTest::keyClicks(form->cmbCustomer, QStringLiteral("bo"));
    EXPECT_EQ(form->cmbCustomer->currentText(), QStringLiteral("Bolton Fabrics"));
    EXPECT_EQ(form->lblCustomerID->text(), QStringLiteral("7"));

    form->txtName->setText(QStringLiteral("Dana Whitfield"));
    form->txtPhone->setValue(QStringLiteral("5551234567"));
    EXPECT_EQ(form->txtPhone->value(), QStringLiteral("(555) 123-4567"));
    EXPECT_EQ(form->dtOrderDate->shortText(), QStringLiteral("3/15/2026"));

    // Freight typed as letters: refused on leaving, set to 0.00, focus back.
    form->txtFreight->setFocus();
    QApplication::processEvents();
    QTest::keyClicks(form->txtFreight, QStringLiteral("abc"));
    // Queued before the focus moves, because leaving the box is what raises the message. The text
    // is a part of the message expected.
    messages.answerOk(QStringLiteral("numeric value"));
    form->txtName->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(form->txtFreight->text(), QStringLiteral("0.00"));
    EXPECT_TRUE(form->txtFreight->hasFocus());
    form->txtFreight->setText(QStringLiteral("1250"));
    // No answer is queued this time, as 1250 passes the check.
    form->txtName->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(form->txtFreight->shownText(), QStringLiteral("$1,250.00"));

    // A grid edit in an allowed column recomputes the line.
    form->vsfgItems->model()->setData(form->vsfgItems->model()->index(1, 3), QStringLiteral("41"));
    // The model's rows leave out the heading, so its row 1 is grid row 2, the velvet: 41 x 8.95 =
    // 366.95, up from 358.00.
    EXPECT_EQ(form->vsfgItems->text(2, 5), QStringLiteral("366.95"));
    EXPECT_EQ(form->vsfgItems->shownText(2, 5), QStringLiteral("$366.95"));
    form->vsfgItems->setCurrentCell(1, 1);

    // Lets pending layout and painting finish before the picture is taken.
    QApplication::processEvents();
    const QImage shot = workspace.window()->grab().toImage();
    ASSERT_FALSE(shot.isNull());
    const QString path = QDir(testing_support::testOutputDir()).filePath(QStringLiteral("gallery-sample-form.png"));
    // The picture is for people to look at: the test checks that it was taken and saved, not how
    // it looks.
    EXPECT_TRUE(shot.save(path));

    // `state` and `delay` end with this test, so the binding must stop pointing at them.
    ui::bindTypeAhead(previous.state, previous.keyPressDelay);
    core::Clock::set({});
}

} // namespace

#include "gallery_test.moc"
