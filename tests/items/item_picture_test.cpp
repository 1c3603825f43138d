/*
 * Takes pictures through a full save: a two-colour image is written to a temporary directory,
 * turned into a PictureChange, passed to saveItem, and read back both from the picture folder and
 * from the item's row. The fixture must make the folder before a test body runs, because chosen()
 * builds its target path from it. The tests cover storing, keeping and clearing a picture, the
 * formats that can be read, and a failed write that must undo the database work as well.
 */
#include "ItemsFixture.h"
#include "items/ItemPicture.h"
#include "items/ItemRecord.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace testing_support;
using namespace items;
using namespace Qt::StringLiterals;

namespace {

// A picture a test can recognise: 1000 x 500, left half red, right half blue.
QImage swatch()
{
    // A QImage made from a size alone holds uninitialised pixels, so the two fills must cover all
    // of it.
    QImage img(1000, 500, QImage::Format_RGB32);
    QPainter p(&img);
    p.fillRect(0, 0, 500, 500, Qt::red);
    p.fillRect(500, 0, 500, 500, Qt::blue);
    return img;
}

// Thresholds instead of exact colours, because scaling and encoding can shift a channel slightly.
bool reddish(QRgb c) { return qRed(c) > 200 && qBlue(c) < 60; }
bool bluish(QRgb c) { return qBlue(c) > 200 && qRed(c) < 60; }

class ItemPictures : public ItemsTest {
protected:
    void SetUp() override
    {
        ItemsTest::SetUp();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs without
        // its folder.
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(QDir(dir.path()).mkdir(u"items"_s));
        folder = dir.path() + u"/items"_s;
    }

    // Fills the five fields that checkItem reports as Required when blank.
    static ItemFields fields(const QString& name)
    {
        ItemFields f;
        f.Name = name;
        f.Category = u"OTHER"_s;
        f.Vendor = u"Other"_s;
        f.VendorPartNumber = name;
        f.Description = name;
        return f;
    }

    // Reads source at once, so the file must be on disk before the call. The picture is scaled
    // here, before saveItem sees it. Tests may change fileName or path afterwards to steer the
    // write elsewhere.
    PictureChange chosen(const QString& source)
    {
        PictureChange pc;
        pc.kind = PictureChange::Store;
        pc.picture = resizedToWidth(loadPicture(source), ChosenPictureWidth);
        pc.fileName = ownFileName(source);
        pc.path = folder + u"/"_s + pc.fileName;
        return pc;
    }

    // Removed with its contents when the fixture object is destroyed; GoogleTest builds a new one
    // for each test, so no files carry over.
    QTemporaryDir dir;
    QString folder;
};

TEST_F(ItemPictures, TheFolderIsItemsUnderTheImageDirectoryHoweverItEnds)
{
    EXPECT_EQ(pictureFolder(u"/srv/pictures\\"_s), u"/srv/pictures/items"_s);
    EXPECT_EQ(pictureFolder(u"/srv/pictures/"_s), u"/srv/pictures/items"_s);
    EXPECT_EQ(pictureFolder(u"/srv/pictures"_s), u"/srv/pictures/items"_s);
    // No directory gives an empty string, not a bare "/items" at the root.
    EXPECT_EQ(pictureFolder(u""_s), QString());
    EXPECT_EQ(pictureFolder(std::nullopt), QString());

    // Both kinds of slash end a folder part, while blanks and quotes in the name survive.
    EXPECT_EQ(ownFileName(u"C:\\pics\\blue velvet.jpg"_s), u"blue velvet.jpg"_s);
    EXPECT_EQ(ownFileName(u"/home/ann/pics/o'brien.png"_s), u"o'brien.png"_s);
    EXPECT_EQ(ownFileName(u"plain.bmp"_s), u"plain.bmp"_s);
}

TEST_F(ItemPictures, AChosenPictureIsWrittenAt800AndKeptAsA150Thumbnail)
{
    const QString source = dir.path() + u"/swatch.png"_s;
    ASSERT_TRUE(swatch().save(source));
    // A file of the same name in the folder is replaced without asking.
    ASSERT_TRUE(QImage(10, 10, QImage::Format_RGB32).save(folder + u"/swatch.png"_s));

    const int id = saveItem(conn(), std::nullopt, fields(u"Velvet Blue"_s), chosen(source));

    // 1000 x 500 scaled by 0.8 is 800 x 400. The colours now meet at x = 400, so 100 lies well
    // inside red and 700 well inside blue.
    const QImage written = loadPicture(folder + u"/swatch.png"_s);
    ASSERT_FALSE(written.isNull());
    EXPECT_EQ(written.size(), QSize(800, 400));
    EXPECT_TRUE(reddish(written.pixel(100, 200)));
    EXPECT_TRUE(bluish(written.pixel(700, 200)));

    const auto item = loadItem(conn(), id);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->Image, u"swatch.png"_s);
    ASSERT_TRUE(item->ImageBlob);
    // The column holds an encoded image, which fromData decodes. At 150 wide the factor is 0.15,
    // giving a height of 75 and a colour border at x = 75.
    const QImage thumb = QImage::fromData(*item->ImageBlob);
    ASSERT_FALSE(thumb.isNull());
    EXPECT_EQ(thumb.size(), QSize(150, 75));
    EXPECT_TRUE(reddish(thumb.pixel(20, 37)));
    EXPECT_TRUE(bluish(thumb.pixel(130, 37)));
}

TEST_F(ItemPictures, KeepWritesNothingAndClearEmptiesBothColumns)
{
    const QString source = dir.path() + u"/swatch.png"_s;
    ASSERT_TRUE(swatch().save(source));
    const int id = saveItem(conn(), std::nullopt, fields(u"Velvet Blue"_s), chosen(source));
    // With the file gone, a later save that wrote the picture again would show up as a new file.
    ASSERT_TRUE(QFile::remove(folder + u"/swatch.png"_s));

    const auto stored = loadItem(conn(), id);
    ASSERT_TRUE(stored && stored->ImageBlob);
    // The empty PictureChange stands for Keep: both picture columns stay as they were.
    saveItem(conn(), stored->loadedRow(), stored->fields, {});
    EXPECT_FALSE(QFile::exists(folder + u"/swatch.png"_s)) << "no file without a chosen picture";
    auto kept = loadItem(conn(), id);
    EXPECT_EQ(kept->Image, u"swatch.png"_s);
    EXPECT_EQ(kept->ImageBlob, stored->ImageBlob);

    PictureChange clear;
    clear.kind = PictureChange::Clear;
    // The row is loaded anew because the save above has written to it since stored was read.
    saveItem(conn(), loadItem(conn(), id)->loadedRow(), stored->fields, clear);
    auto cleared = loadItem(conn(), id);
    EXPECT_EQ(cleared->Image, QString());
    EXPECT_FALSE(cleared->ImageBlob);
    // A null QString equals an empty one, so only this query proves that the column is NULL and
    // not empty text.
    EXPECT_TRUE(db::scalar(conn(), u"SELECT Image FROM Item WHERE ID = ?"_s, {id}).isNull());
}

TEST_F(ItemPictures, ANameQtCannotWriteStillHoldsAPictureThatReadsBack)
{
    const QString source = dir.path() + u"/swatch.png"_s;
    ASSERT_TRUE(swatch().save(source));
    PictureChange pc = chosen(source);
    // Only the ending changes; the picture must still be written in a format that loadPicture
    // recognises by content.
    pc.fileName = u"swatch.pcx"_s;
    pc.path = folder + u"/swatch.pcx"_s;
    saveItem(conn(), std::nullopt, fields(u"Velvet Blue"_s), pc);
    const QImage back = loadPicture(pc.path);
    EXPECT_EQ(back.size(), QSize(800, 400));
    EXPECT_TRUE(loadPicture(dir.path() + u"/missing.png"_s).isNull());
}

// The picture dialog offers these endings; each is read by its content.
// (PCX and Photoshop files, also offered, are no format Qt reads.)
TEST_F(ItemPictures, EveryOfferedFormatQtReadsIsLoaded)
{
    const struct {
        const char* file;
        const char* format; // as Qt writes it; nullptr: the bytes below
    } offered[] = {{"a.bmp", "bmp"},  {"a.jpg", "jpeg"}, {"a.jpeg", "jpeg"}, {"a.png", "png"},  {"a.tif", "tiff"},
                   {"a.tiff", "tiff"}, {"a.wbm", "wbmp"}, {"a.wbmp", "wbmp"}, {"a.gif", nullptr}};
    // Qt writes no GIF: a 1 x 1 one, byte by byte.
    const QByteArray gif = QByteArray::fromHex("47494638396101000100800000000000ffffff21f90401000000002c00000000"
                                               "010001000002024401003b");
    for (const auto& o : offered) {
        const QString path = dir.path() + u"/"_s + QString::fromLatin1(o.file);
        if (o.format) {
            // The format is passed explicitly, so the file's ending does not decide how it is
            // encoded.
            ASSERT_TRUE(swatch().scaledToWidth(40).save(path, o.format)) << o.file;
        } else {
            // f is closed at the end of this block, which flushes the bytes before loadPicture
            // opens the path.
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(gif);
        }
        const QImage read = loadPicture(path);
        EXPECT_FALSE(read.isNull()) << o.file;
        EXPECT_EQ(read.width(), o.format ? 40 : 1) << o.file;
    }
}

TEST_F(ItemPictures, AnUnwritableFolderRollsTheWholeSaveBack)
{
    const QString source = dir.path() + u"/swatch.png"_s;
    ASSERT_TRUE(swatch().save(source));
    PictureChange pc = chosen(source);
    // The picture itself loads normally; only the write fails, because the parent folder does not
    // exist.
    pc.path = dir.path() + u"/no such folder/swatch.png"_s;
    ContinuityPeriod p;
    p.Customer = u"ACME"_s;
    EXPECT_THROW(saveItem(conn(), std::nullopt, fields(u"Velvet Blue"_s), pc, {p}), PictureWriteError);
    // Neither the item nor its period may remain, so a failed picture write must leave nothing
    // behind in either table.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Item WHERE Name = ?"_s, {u"Velvet Blue"_s}), 0);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM ItemContinuity"_s), 0);
}

} // namespace
