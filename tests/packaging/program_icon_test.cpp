#include "app/ProgramIcon.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Icon themes are looked for only where a test says.
class ProgramIcon : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(themes.isValid());
        QIcon::setThemeSearchPaths({themes.path()});
        QIcon::setFallbackSearchPaths({});
        QIcon::setThemeName(QStringLiteral("hicolor"));
    }
    void TearDown() override
    {
        QIcon::setThemeSearchPaths(searchPaths);
        QIcon::setFallbackSearchPaths(fallbackPaths);
        QIcon::setThemeName(themeName);
    }

    QTemporaryDir themes;

private:
    const QStringList searchPaths = QIcon::themeSearchPaths();
    const QStringList fallbackPaths = QIcon::fallbackSearchPaths();
    const QString themeName = QIcon::themeName();
};

// A minimal machine has no icon theme (no hicolor-icon-theme): the windows
// still carry the program's own icon, in every size the desktop asks for,
// not Qt's generic one.
TEST_F(ProgramIcon, WithoutAnIconThemeTheBuiltInSizesAreUsed)
{
    const QIcon icon = app::programIcon();
    ASSERT_FALSE(icon.isNull());
    EXPECT_TRUE(icon.name().isEmpty()) << "taken from a theme: " << icon.name().toStdString();
    const QList<QSize> sizes = icon.availableSizes();
    for (const int side : {16, 22, 24, 32, 48, 64, 128, 256})
        EXPECT_TRUE(sizes.contains(QSize(side, side))) << side;
    // Drawn, not an empty square.
    const QImage drawn = icon.pixmap(QSize(32, 32)).toImage().convertToFormat(QImage::Format_ARGB32);
    int opaque = 0;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            opaque += qAlpha(drawn.pixel(x, y)) > 0;
    EXPECT_GT(opaque, 32 * 32 / 4);
}

// Where the desktop's theme holds the icon (the package installs it into
// hicolor), the theme's is shown.
TEST_F(ProgramIcon, TheIconThemesIconComesFirst)
{
    const QDir theme(themes.filePath(QStringLiteral("hicolor")));
    ASSERT_TRUE(theme.mkpath(QStringLiteral("48x48/apps")));
    QFile index(theme.filePath(QStringLiteral("index.theme")));
    ASSERT_TRUE(index.open(QIODevice::WriteOnly));
    index.write("[Icon Theme]\nName=Hicolor\nDirectories=48x48/apps\n\n[48x48/apps]\nSize=48\nType=Fixed\n");
    index.close();
    QImage image(48, 48, QImage::Format_ARGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(theme.filePath(QStringLiteral("48x48/apps/selvage.png"))));

    const QIcon icon = app::programIcon();
    EXPECT_EQ(icon.name(), QStringLiteral("selvage"));
    EXPECT_EQ(icon.pixmap(QSize(48, 48)).toImage().pixelColor(24, 24), QColor(Qt::red));
}

} // namespace
