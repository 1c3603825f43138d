#include "app/AppSchema.h"
#include "platform/db/Schema.h"

#include <QFile>
#include <QMap>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// version → the fingerprint of the tables it declares, as fingerprints.txt records them.
QMap<int, QString> recordedFingerprints()
{
    QFile f(QString::fromUtf8(SELVAGE_SCHEMA_FINGERPRINTS));
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        ADD_FAILURE() << "cannot read " << f.fileName().toStdString();
    QMap<int, QString> out;
    while (!f.atEnd()) {
        const QString line = QString::fromUtf8(f.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        out.insert(line.section(u' ', 0, 0).toInt(), line.section(u' ', 1, 1));
    }
    return out;
}

// A database stamped with this version and fingerprint is taken as current
// at start and gets no schema statement: a table changed under the same
// version would never reach the databases already at it.
TEST(SchemaFingerprint, TheDeclaredTablesAreTheOnesRecordedForTheSchemaVersion)
{
    const QMap<int, QString> recorded = recordedFingerprints();
    const QString now = db::schemaFingerprint(app::schema());
    const std::string line = u"%1 %2"_s.arg(app::SchemaVersion).arg(now).toStdString();
    ASSERT_TRUE(recorded.contains(app::SchemaVersion))
        << "Schema version " << app::SchemaVersion << " has no recorded fingerprint: add the line \"" << line
        << "\" to tests/schema/fingerprints.txt.";
    EXPECT_EQ(recorded.value(app::SchemaVersion), now)
        << "The declared tables changed while the schema version stayed " << app::SchemaVersion
        << ". Raise app::SchemaVersion (src/app/AppSchema.h), with an upgrade step where adding tables, columns "
           "and indexes is not enough, and add the line for the new version to tests/schema/fingerprints.txt.";
}

} // namespace
