/*
 * Checks that the customer editor outlives the loss of its database server. The fixture gives the
 * test a PostgreSQL server of its own and opens the session there; the test fills the window,
 * stops the server, tries to save twice, starts it again and saves the same input.
 */
#include "EditorFixture.h"
#include "Text.h"
#include "app/AppSchema.h"
#include "masterdata/frmCustomerEntry.h"
#include "platform/db/Schema.h"
#include "platform/ui/ComboBox.h"
#include "shell/PermissionNames.h"
#include "Typing.h"

#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace testing_support;
using namespace masterdata;
using namespace Qt::StringLiterals;

namespace {

// The customer editor on a PostgreSQL server of the test's own, which the
// test stops and starts again in the middle of the session (a SQLite file
// has no server to lose).
class LostConnection : public EditorTest {
protected:
    std::unique_ptr<db::Connection> openDatabase() override
    {
        server = std::make_unique<OwnPostgresServer>();
        auto c = std::make_unique<db::Connection>();
        c->open(server->settings());
        // A new server has no tables, so the schema is created before the session uses it.
        db::ensureSchema(*c, app::schema(), app::SchemaVersion);
        return c;
    }

    void TearDown() override
    {
        // The base class goes first, because the session it ends was opened on this server.
        EditorTest::TearDown();
        server.reset();
    }

    std::unique_ptr<OwnPostgresServer> server;
};

TEST_F_ON(PostgreSQLOnly, LostConnection, ASaveWhileTheServerIsDownSaysWhyKeepsTheWindowAndTheNextSaveAfterItGoesThrough)
{
    frmCustomerEntry* f = openEditor<frmCustomerEntry>({qs(perm::CustomerEntry)});
    f->cmbCustomer->setEditText(u"Cobb"_s);
    leaveBox(f->cmbCustomer);
    f->cmbState->choose(u"TX"_s);
    f->cmbTerms->choose(u"Net 30"_s);
    f->cmbSalesRep->choose(u"Rita Rep"_s);
    f->cmbZone->choose(u"EAST"_s);
    f->cmbType->choose(u"RETAIL"_s);
    f->txtCity->setText(u"Austin"_s);

    server->halt();
    // The first save finds its connection broken; the second has to connect again and fails at
    // that, hence the different text.
    for (const QString& said : {u"The connection to the database was lost: "_s,
                                u"The connection to the database was lost and cannot be made again: "_s}) {
        messages.answerOk(said);
        f->btnSave->click();
        EXPECT_EQ(messages.last().title, u"Database Error"_s);
        EXPECT_EQ(messages.last().kind, ui::BoxKind::OkExclamation);
        EXPECT_TRUE(messages.last().text.startsWith(said)) << messages.last().text.toStdString();
        EXPECT_FALSE(f->isUnloaded());
        EXPECT_EQ(f->cmbCustomer->currentText(), u"Cobb"_s) << "the window keeps its input";
        EXPECT_EQ(f->txtCity->text(), u"Austin"_s);
    }

    server->resume();
    // Nothing is entered again: the save has to reconnect by itself and store what the window
    // kept.
    f->btnSave->click();
    EXPECT_EQ(messages.pending(), 0);
    EXPECT_EQ(text(u"SELECT City FROM Customer WHERE Name = 'Cobb'"_s), u"Austin"_s);
}

} // namespace
