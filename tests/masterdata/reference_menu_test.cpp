/*
 * Chooses menu actions by name and checks the windows that appear for users with and without
 * permissions. The fixture binds the actions anew for each test and gives it an empty workspace to
 * open windows in. A test then compares the object names of the open windows, or finds one window
 * by its type. Expected messages are registered before the action that shows them.
 */
#include "MasterDataFixture.h"
#include "TestWorkspace.h"
#include "Text.h"
#include "app/Wiring.h"
#include "masterdata/LookupListEditor.h"
#include "masterdata/frmCustomerPartNumber.h"
#include "platform/ui/Workspace.h"
#include "shell/MenuActions.h"
#include "shell/PermissionNames.h"

#include <QMdiSubWindow>
#include <gtest/gtest.h>

using namespace testing_support;
using namespace masterdata;
using namespace Qt::StringLiterals;

namespace {

// Actions are unbound before wiring and after the test, so no binding passes from one test to the
// next.
class ReferenceMenu : public MasterDataTest {
protected:
    void SetUp() override
    {
        MasterDataTest::SetUp();
        shell::MenuActions::unbindAll();
        app::wireProgram();
    }
    void TearDown() override
    {
        // The windows' workspace is released first, while the bindings and the base fixture are
        // still in place; left to the destructor, it would go after both.
        workspace.reset();
        shell::MenuActions::unbindAll();
        MasterDataTest::TearDown();
    }
    // The object names of the open windows.
    QStringList openWindows() const
    {
        QStringList names;
        for (QMdiSubWindow* sub : ui::Workspace::area()->subWindowList())
            names << sub->widget()->objectName();
        // Sorted, so that the comparison does not depend on the order of opening.
        names.sort();
        return names;
    }
    std::unique_ptr<TestWorkspace> workspace = std::make_unique<TestWorkspace>();
};

// The administrative editors open without a permission test; their saves test their own.
TEST_F(ReferenceMenu, TheAdministrativeItemsOpenTheirEditorsForAUserWithoutPermissions)
{
    signIn({});
    for (const char* command : {"CustomerPriceHistory", "TermsEntry", "ShipMethodEntry", "CategoryEntry",
                                "CustomerTypeEntry", "mnuOrderTypeEntry", "PaymentMethodEntry", "ProductCategory",
                                "StateEntry", "TerritoryEntry", "ZoneEntry"})
        shell::MenuActions::choose(qs(command));
    EXPECT_TRUE(messages.shown().empty());
    // Eleven commands and eleven names: one window for each command, with none opened twice and
    // none besides.
    EXPECT_EQ(openWindows(), (QStringList{u"frmCategoryEntry"_s, u"frmCustomerPriceHistory"_s,
                                          u"frmCustomerTypeEntry"_s, u"frmOrderTypeEntry"_s,
                                          u"frmPaymentMethodEntry"_s, u"frmProductCategoryForContainerEntry"_s,
                                          u"frmShipMethodEntry"_s, u"frmStateEntry"_s, u"frmTermsEntry"_s,
                                          u"frmTerritoryEntry"_s, u"frmZoneEntry"_s}));

    // Choosing an open editor again leaves it as it is.
    auto* zone = ui::Workspace::find<frmZoneEntry>();
    // The typed text, which was not saved, shows whether the window was kept: a new or reloaded
    // editor would not have it.
    zone->cmbName->setEditText(u"typed"_s);
    shell::MenuActions::choose(u"ZoneEntry"_s);
    EXPECT_EQ(ui::Workspace::find<frmZoneEntry>(), zone);
    EXPECT_EQ(zone->cmbName->currentText(), u"typed"_s);
}

TEST_F(ReferenceMenu, ThePartNumberWindowNeedsItemEntry)
{
    signIn({});
    messages.answerOk(u"You do not have permission to view this screen."_s);
    shell::MenuActions::choose(u"mnuItemCustomerCrossReference"_s);
    EXPECT_EQ(messages.last().title, u"Invalid Permission"_s);
    // The message alone would not prove the refusal, so the test also makes sure that no window
    // was left behind.
    EXPECT_EQ(ui::Workspace::find<frmCustomerPartNumber>(), nullptr);

    // The second sign-in grants the one permission the window asks for, and the same action goes
    // through.
    signIn({qs(perm::ItemEntry)});
    shell::MenuActions::choose(u"mnuItemCustomerCrossReference"_s);
    EXPECT_NE(ui::Workspace::find<frmCustomerPartNumber>(), nullptr);
}

} // namespace
