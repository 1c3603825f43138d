#include "MasterDataFixture.h"
#include "TestWorkspace.h"
#include "app/Wiring.h"
#include "masterdata/frmCustomerEntry.h"
#include "masterdata/frmLocationEntry.h"
#include "masterdata/frmVendorEntry.h"
#include "platform/ui/Workspace.h"
#include "shell/MenuActions.h"

#include <QLineEdit>
#include <gtest/gtest.h>

using namespace testing_support;
using namespace masterdata;
using namespace Qt::StringLiterals;

namespace {

class MasterDataMenu : public MasterDataTest {
protected:
    void SetUp() override
    {
        MasterDataTest::SetUp();
        shell::MenuActions::unbindAll();
        app::wireProgram();
    }
    void TearDown() override
    {
        workspace.reset();
        shell::MenuActions::unbindAll();
        MasterDataTest::TearDown();
    }
    std::unique_ptr<TestWorkspace> workspace = std::make_unique<TestWorkspace>();
};

// The editors open without a permission test; their saves and deletes test their own.
TEST_F(MasterDataMenu, TheAdministrativeItemsOpenTheEditorsForAUserWithoutPermissions)
{
    signIn({});
    shell::MenuActions::choose(u"CustomerEntry"_s);
    shell::MenuActions::choose(u"VendorEntry"_s);
    shell::MenuActions::choose(u"LocationEntry"_s);
    EXPECT_NE(ui::Workspace::find<frmCustomerEntry>(), nullptr);
    EXPECT_NE(ui::Workspace::find<frmVendorEntry>(), nullptr);
    EXPECT_NE(ui::Workspace::find<frmLocationEntry>(), nullptr);
    EXPECT_TRUE(messages.shown().empty());

    // Choosing an open editor again leaves it as it is.
    frmCustomerEntry* editor = ui::Workspace::find<frmCustomerEntry>();
    editor->txtAddress1->setText(u"typed"_s);
    shell::MenuActions::choose(u"CustomerEntry"_s);
    EXPECT_EQ(ui::Workspace::find<frmCustomerEntry>(), editor);
    EXPECT_EQ(editor->txtAddress1->text(), u"typed"_s);
}

} // namespace
