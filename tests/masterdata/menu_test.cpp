/*
 * Drives the menu by command name and checks which windows it opens and which it refuses. Each
 * test starts with the program's commands wired afresh, signs in a user with a given list of
 * permissions, chooses commands, and then looks the windows up by type or by object name. The
 * workspace holds the open windows and the message recorder holds what the user was told, so a
 * test reads its outcome from those two. The wiring outlives a single test and is therefore
 * withdrawn on both sides of it.
 */
#include "MasterDataFixture.h"
#include "TestWorkspace.h"
#include "app/Wiring.h"
#include "Text.h"
#include "masterdata/LookupListEditor.h"
#include "masterdata/frmCustomerEntry.h"
#include "masterdata/frmCustomerPartNumber.h"
#include "masterdata/frmLocationEntry.h"
#include "masterdata/frmVendorEntry.h"
#include "platform/ui/Workspace.h"
#include "shell/MenuCommands.h"
#include "shell/PermissionNames.h"

#include <QLineEdit>
#include <QMdiSubWindow>
#include <gtest/gtest.h>

using namespace testing_support;
using namespace masterdata;
using namespace Qt::StringLiterals;

namespace {

// The object names of the open windows, sorted.
QStringList openWindowNames()
{
    // Sorting makes the result independent of the order in which the windows were opened.
    QStringList names;
    for (QMdiSubWindow* sub : ui::Workspace::area()->subWindowList())
        names << sub->widget()->objectName();
    names.sort();
    return names;
}

// The workspace is a member initialiser, so it exists before SetUp wires the commands.
class MasterDataMenu : public MasterDataTest {
protected:
    void SetUp() override
    {
        MasterDataTest::SetUp();
        // Clears whatever an earlier test in the same process left bound, before wiring again.
        shell::withdrawMenuCommands();
        app::wireProgram();
    }
    void TearDown() override
    {
        // Released here by hand because the member's own destructor would run only after the base
        // teardown.
        workspace.reset();
        shell::withdrawMenuCommands();
        MasterDataTest::TearDown();
    }
    std::unique_ptr<TestWorkspace> workspace = std::make_unique<TestWorkspace>();
};

// The editors open without a permission test; their saves and deletes test their own.
TEST_F(MasterDataMenu, TheAdministrativeItemsOpenTheEditorsForAUserWithoutPermissions)
{
    signIn({});
    shell::chooseMenuItem(u"CustomerEntry"_s);
    shell::chooseMenuItem(u"VendorEntry"_s);
    shell::chooseMenuItem(u"LocationEntry"_s);
    EXPECT_NE(ui::Workspace::find<frmCustomerEntry>(), nullptr);
    EXPECT_NE(ui::Workspace::find<frmVendorEntry>(), nullptr);
    EXPECT_NE(ui::Workspace::find<frmLocationEntry>(), nullptr);
    EXPECT_TRUE(messages.shown().empty());

    // Choosing an open editor again leaves it as it is.
    frmCustomerEntry* editor = ui::Workspace::find<frmCustomerEntry>();
    // The typed text is the probe: a second window, or a reload of the first, would lose it.
    editor->txtAddress1->setText(u"typed"_s);
    shell::chooseMenuItem(u"CustomerEntry"_s);
    EXPECT_EQ(ui::Workspace::find<frmCustomerEntry>(), editor);
    EXPECT_EQ(editor->txtAddress1->text(), u"typed"_s);
}

// The reference-list editors, like the others, open without a permission test.
TEST_F(MasterDataMenu, TheReferenceListItemsOpenTheirEditorsForAUserWithoutPermissions)
{
    signIn({});
    for (const char* command : {"CustomerPriceHistory", "TermsEntry", "ShipMethodEntry", "CategoryEntry",
                                "CustomerTypeEntry", "mnuOrderTypeEntry", "PaymentMethodEntry", "ProductCategory",
                                "StateEntry", "TerritoryEntry", "ZoneEntry"})
        shell::chooseMenuItem(qs(command));
    EXPECT_TRUE(messages.shown().empty());
    // The comparison is exact, so a missing or an additional window fails it. The expected names
    // stand in sorted order, and not each follows from its command: ProductCategory opens
    // frmProductCategoryForContainerEntry.
    EXPECT_EQ(openWindowNames(), (QStringList{u"frmCategoryEntry"_s, u"frmCustomerPriceHistory"_s,
                                              u"frmCustomerTypeEntry"_s, u"frmOrderTypeEntry"_s,
                                              u"frmPaymentMethodEntry"_s, u"frmProductCategoryForContainerEntry"_s,
                                              u"frmShipMethodEntry"_s, u"frmStateEntry"_s, u"frmTermsEntry"_s,
                                              u"frmTerritoryEntry"_s, u"frmZoneEntry"_s}));
}

TEST_F(MasterDataMenu, ThePartNumberWindowNeedsItemEntry)
{
    signIn({});
    // The expected message is registered before the command that shows it.
    messages.answerOk(u"You do not have permission to view this screen."_s);
    shell::chooseMenuItem(u"mnuItemCustomerCrossReference"_s);
    EXPECT_EQ(messages.last().title, u"Invalid Permission"_s);
    EXPECT_EQ(ui::Workspace::find<frmCustomerPartNumber>(), nullptr);

    // Signing in again replaces the empty permission list; the same command now opens the window
    // without new wiring.
    signIn({qs(perm::ItemEntry)});
    shell::chooseMenuItem(u"mnuItemCustomerCrossReference"_s);
    EXPECT_NE(ui::Workspace::find<frmCustomerPartNumber>(), nullptr);
}

} // namespace
