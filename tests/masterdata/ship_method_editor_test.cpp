/*
 * Exercises the editor of shipping methods and the effect of its changes on the documents that use
 * them. Orders and shipments hold the method's name as text, so a rename or a deletion has to
 * reach the ShipMethod table, Orders and Shipment together. A test chooses or types a name,
 * presses a button through its handler and then counts the documents by name. Whether a method is
 * selected in the list decides if a save renames that method or adds a new one.
 */
#include "EditorFixture.h"
#include "Text.h"
#include "masterdata/frmShipMethodEntry.h"
#include "platform/db/Query.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Workspace.h"
#include "shell/PermissionNames.h"

#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace testing_support;
using namespace masterdata;
using namespace Qt::StringLiterals;

namespace {

// "UPS" and "FedEx", UPS on two orders (one of them shipped) and FedEx on a third.
class ShipMethodEditor : public EditorTest {
protected:
    void SetUp() override
    {
        MasterDataTest::SetUp();
        for (const QString& name : {u"UPS"_s, u"FedEx"_s})
            addRow(u"ShipMethod"_s, {{u"Name"_s, name}});
        addCustomer(conn(), u"ACME"_s);
        const int item = addItem(conn(), u"Velvet"_s);
        // The order's key is kept for the shipment made from it below.
        const int ups = addOrder(conn(), u"ACME"_s, {{.item = item, .quantity = 5}}, {{u"ShipMethod"_s, u"UPS"_s}});
        // Spelled in lower case on purpose: names are compared without regard to case, so this
        // order belongs to UPS as well and must follow its rename and deletion.
        addOrder(conn(), u"ACME"_s, {{.item = item, .quantity = 5}}, {{u"ShipMethod"_s, u"ups"_s}});
        addOrder(conn(), u"ACME"_s, {{.item = item, .quantity = 5}}, {{u"ShipMethod"_s, u"FedEx"_s}});
        addShipment(conn(), ups, {{.orderLine = 1, .quantity = 5}}, {{u"ShipMethod"_s, u"UPS"_s}});
    }
    frmShipMethodEntry* open(const QStringList& permissions) { return openEditor<frmShipMethodEntry>(permissions); }
    // How many orders and shipments carry the name (by the comparison of names).
    int orders(const QString& name) { return number(u"SELECT COUNT(*) FROM Orders WHERE ShipMethod = ?"_s, {name}); }
    int shipments(const QString& name)
    {
        return number(u"SELECT COUNT(*) FROM Shipment WHERE ShipMethod = ?"_s, {name});
    }
    QStringList methods()
    {
        QStringList out;
        // Ordered by name, so the tests can compare the whole list: FedEx, then UPS.
        db::Query q(conn(), u"SELECT Name FROM ShipMethod ORDER BY Name"_s);
        q.exec();
        while (q.next())
            out << q.value(0).toString();
        return out;
    }

};

TEST_F(ShipMethodEditor, TheWindowListsTheMethodsAndNewStartsAnAddition)
{
    frmShipMethodEntry* f = open({});
    EXPECT_EQ(f->windowTitle(), u"Shipping Method  Entry"_s);
    EXPECT_TRUE(f->btnNew->isDefault());
    EXPECT_EQ(f->cmbName->count(), 2);
    EXPECT_EQ(f->cmbName->itemText(0), u"FedEx"_s);
    // The window opens with nothing selected, which means that a save would add a method.
    EXPECT_EQ(f->cmbName->currentIndex(), -1);

    f->cmbName->choose(u"UPS"_s);
    EXPECT_EQ(f->txtName->text(), u"UPS"_s);
    // New drops the selection as well as the text; with the selection kept, the next save would be
    // a rename.
    f->btnNew_Click();
    EXPECT_EQ(f->cmbName->currentIndex(), -1);
    EXPECT_TRUE(f->txtName->text().isEmpty());
}

TEST_F(ShipMethodEditor, TheSaveRefusesWithoutPermissionThenWithoutAName)
{
    frmShipMethodEntry* f = open({});
    f->txtName->setText(u"DHL"_s);
    messages.answerOk(u"You do not have permission to save this record."_s);
    f->btnSave_Click();
    EXPECT_EQ(messages.last().title, u"Invalid Permission"_s);
    // A refusal leaves the typed name in place.
    EXPECT_EQ(f->txtName->text(), u"DHL"_s);

    f = open({qs(perm::ShipmethodEntry)});
    f->cmbName->choose(u"UPS"_s);
    // A name of blanks alone counts as missing, because the name is trimmed before it is tested.
    f->txtName->setText(u"   "_s);
    messages.answerOk(u"Shipping Name is Required."_s);
    f->btnSave_Click();
    EXPECT_EQ(messages.last().title, u"Required Fields"_s);
    // The selection survives the refusal, so a corrected name would still rename UPS.
    EXPECT_EQ(f->cmbName->currentText(), u"UPS"_s);
    EXPECT_EQ(methods(), (QStringList{u"FedEx"_s, u"UPS"_s}));
}

TEST_F(ShipMethodEditor, AddingStoresTheTrimmedNameAndChangesNoDocument)
{
    frmShipMethodEntry* f = open({qs(perm::ShipmethodEntry)});
    // With no method selected, this save is an addition. The outer blanks go and the one inside
    // the name stays.
    f->txtName->setText(u"  DHL Express "_s);
    f->btnSave_Click();
    EXPECT_EQ(methods(), (QStringList{u"DHL Express"_s, u"FedEx"_s, u"UPS"_s}));
    EXPECT_EQ(f->cmbName->count(), 3);
    EXPECT_TRUE(f->txtName->text().isEmpty());
    // Both UPS orders are as before, since an addition has no old name to replace.
    EXPECT_EQ(orders(u"UPS"_s), 2);
}

TEST_F(ShipMethodEditor, ARenameCarriesTheNewNameToEveryOrderAndShipment)
{
    frmShipMethodEntry* f = open({qs(perm::ShipmethodEntry)});
    f->cmbName->choose(u"UPS"_s);
    // Saving with UPS selected renames it, and this name is trimmed just as in an addition.
    f->txtName->setText(u" UPS Ground "_s);
    f->btnSave_Click();
    EXPECT_EQ(methods(), (QStringList{u"FedEx"_s, u"UPS Ground"_s}));
    // Both orders moved to the new name, including the one stored as "ups"; none is left under the
    // old name.
    EXPECT_EQ(orders(u"UPS Ground"_s), 2);
    EXPECT_EQ(shipments(u"UPS Ground"_s), 1);
    EXPECT_EQ(orders(u"UPS"_s), 0);
    EXPECT_EQ(orders(u"FedEx"_s), 1);
    EXPECT_EQ(f->cmbName->currentIndex(), -1);
    EXPECT_TRUE(f->txtName->text().isEmpty());

    // A change of letter case is a rename of the same method.
    f->cmbName->choose(u"UPS Ground"_s);
    // The new name equals the old one when case is ignored, so the test for duplicates must leave
    // out the method being renamed.
    f->txtName->setText(u"UPS GROUND"_s);
    f->btnSave_Click();
    EXPECT_EQ(methods(), (QStringList{u"FedEx"_s, u"UPS GROUND"_s}));
    // Reads the stored text itself. A count by name could not tell "UPS GROUND" from "UPS Ground".
    EXPECT_EQ(text(u"SELECT MIN(ShipMethod) FROM Shipment"_s), u"UPS GROUND"_s);
}

TEST_F(ShipMethodEditor, ASaveCannotTakeAnotherMethodsName)
{
    frmShipMethodEntry* f = open({qs(perm::ShipmethodEntry)});
    f->cmbName->choose(u"UPS"_s);
    // Trimmed and compared without case, this is FedEx, which is another method than the one
    // selected.
    f->txtName->setText(u"fedex "_s);
    messages.answerOk(u"A Shipping Method with this name already exists."_s);
    f->btnSave_Click();
    EXPECT_EQ(methods(), (QStringList{u"FedEx"_s, u"UPS"_s}));
    EXPECT_EQ(orders(u"UPS"_s), 2);
    // Shown exactly as typed, blank included: the trimming does not reach the text box when the
    // save is refused.
    EXPECT_EQ(f->txtName->text(), u"fedex "_s);

    // The refused name is work of the clerk's: New asks before it goes.
    messages.answerDiscard(u"Save the changes to ship method UPS?"_s);
    // Discarding drops the selection, so the save below is an addition. It shows that the name
    // test covers additions too, as "Ups" meets the existing UPS.
    f->btnNew_Click();
    f->txtName->setText(u"Ups"_s);
    messages.answerOk(u"A Shipping Method with this name already exists."_s);
    f->btnSave_Click();
    EXPECT_EQ(methods().size(), 2);
}

TEST_F(ShipMethodEditor, AFailedRenameLeavesTheMethodAndItsDocumentsAsTheyWere)
{
    frmShipMethodEntry* f = open({qs(perm::ShipmethodEntry)});
    f->cmbName->choose(u"UPS"_s);
    f->txtName->setText(u"UPS Ground"_s);
    {
        // The update of Shipment fails, while the method's own row and the orders could be
        // changed. The checks after the block show that these are not changed either, so the
        // rename takes effect as a whole or not at all.
        FailingTable failing(conn(), u"Shipment"_s, u"UPDATE"_s);
        messages.answerOk(u"injected failure"_s);
        f->btnSave_Click();
    }
    EXPECT_EQ(messages.last().title, u"Database Error"_s);
    EXPECT_EQ(methods(), (QStringList{u"FedEx"_s, u"UPS"_s}));
    EXPECT_EQ(orders(u"UPS"_s), 2);
    EXPECT_EQ(shipments(u"UPS"_s), 1);
    // The new name stays typed, ready for another attempt.
    EXPECT_EQ(f->txtName->text(), u"UPS Ground"_s);
}

TEST_F(ShipMethodEditor, TheDeleteNeedsTheEditorsPermissionAndBlanksTheDocuments)
{
    frmShipMethodEntry* f = open({});
    // Without a selection the handler stops before the permission test: this user has no
    // permission, yet no message appears.
    f->btnDelete_Click(); // nothing selected: nothing happens
    EXPECT_TRUE(messages.shown().empty());

    f->cmbName->choose(u"UPS"_s);
    messages.answerOk(u"You do not have permission to delete this record."_s);
    f->btnDelete_Click();
    EXPECT_EQ(messages.last().title, u"Invalid Permission"_s);
    EXPECT_EQ(methods().size(), 2);

    f = open({qs(perm::ShipmethodEntry)});
    f->cmbName->choose(u"UPS"_s);
    const QString question = u"Are you sure you want to delete the selected Shipping Method? It will remove it from "
                             "all existing Orders and Shipments."_s;
    // The question is put after the permission test, and answering No leaves the orders with their
    // method.
    messages.answerNo(question);
    f->btnDelete_Click();
    EXPECT_EQ(orders(u"UPS"_s), 2);

    messages.answerYes(question);
    f->btnDelete_Click();
    EXPECT_EQ(messages.last().title, u"Delete Confirmation"_s);
    EXPECT_EQ(methods(), QStringList{u"FedEx"_s});
    // In SQL a NULL would not match this comparison, so the count of 2 proves that the column
    // holds empty text.
    EXPECT_EQ(orders(u""_s), 2) << "the empty text, not NULL";
    EXPECT_EQ(shipments(u""_s), 1);
    EXPECT_EQ(orders(u"FedEx"_s), 1);
    // The selection is gone but the name stays in the text box, so a save at this point is an
    // addition and not a rename.
    EXPECT_EQ(f->cmbName->currentIndex(), -1);
    EXPECT_EQ(f->txtName->text(), u"UPS"_s) << "Save next adds the name again";
}

} // namespace
