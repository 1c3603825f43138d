#include "TestGuards.h"
#include "shell/Config.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace shell;

namespace {

TEST(ReadConfig, ReadsFieldsByTheSequentialInputRules)
{
    struct Case {
        const char* name;
        const char* text;
        bool ok;
        const char* body;
        const char* printer;
    };
    const Case cases[] = {
        {"three fields on lines", "x\nDatabase\nDriver=SQLite;Database=a.db;\n", true, "Driver=SQLite;Database=a.db;", ""},
        {"four fields", "x\nDatabase\nDriver=SQLite;Database=a.db;\nPrinter\n", true, "Driver=SQLite;Database=a.db;", ""},
        {"five fields", "x\nDatabase\nDriver=SQLite;Database=a.db;\nPrinter\nzebra1\nignored\n", true, "Driver=SQLite;Database=a.db;", "zebra1"},
        {"quoted body with commas", "x,\"Data, base\",\"Driver=SQLite;Database=/a,b.db;\",Label,\"Zebra, left\"\n", true,
         "Driver=SQLite;Database=/a,b.db;", "Zebra, left"},
        {"all on one line", "x,Database,Driver=SQLite;Database=a.db;,Printer,tcp://10.0.0.5:9100", true, "Driver=SQLite;Database=a.db;",
         "tcp://10.0.0.5:9100"},
        {"blanks and empty lines before fields", "  x\r\n\r\n   Database  ,  Driver=SQLite;Database=a.db;  \r\n", true,
         "Driver=SQLite;Database=a.db;", ""},
        {"two fields only", "x\nDatabase\n", false, "", ""},
        {"empty file", "", false, "", ""},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        QString error;
        const auto v = parseConfigText(QString::fromUtf8(k.text), &error);
        ASSERT_EQ(v.has_value(), k.ok) << error.toStdString();
        if (!v)
            continue;
        EXPECT_EQ(v->connectionBody, QString::fromUtf8(k.body));
        EXPECT_EQ(v->labelPrinterName, QString::fromUtf8(k.printer));
    }
}

TEST(ReadConfig, FindsTheFileBesideTheProgramThenInTheUserFolder)
{
    QTemporaryDir program, home;
    {
        testing_support::ScopedEnv configHome("XDG_CONFIG_HOME", home.path().toUtf8());
        EXPECT_EQ(findConfigFile({}, program.path()), QString());
        QDir(home.path()).mkpath(QStringLiteral("selvage"));
        QFile user(QDir(home.path()).filePath(QStringLiteral("selvage/config.txt")));
        ASSERT_TRUE(user.open(QIODevice::WriteOnly));
        user.close();
        EXPECT_EQ(findConfigFile({}, program.path()), user.fileName());
        QFile beside(QDir(program.path()).filePath(QStringLiteral("config.txt")));
        ASSERT_TRUE(beside.open(QIODevice::WriteOnly));
        beside.close();
        EXPECT_EQ(findConfigFile({}, program.path()), beside.fileName());
        EXPECT_EQ(findConfigFile(QStringLiteral("/elsewhere/c.txt"), program.path()), QStringLiteral("/elsewhere/c.txt"));
    }

    QString error;
    EXPECT_FALSE(readConfigFile(QStringLiteral("/no/such/config.txt"), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("/no/such/config.txt")));
}

} // namespace
