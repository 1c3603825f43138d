/*
 * Loads, scales, encodes and writes item pictures and works out their folder and file names.
 * Pictures bound for JPEG pass through onWhite first, whether they go to bytes or to a file. The
 * path functions work on text alone and do not look at the disk.
 */
#include "items/ItemPicture.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>

using namespace Qt::StringLiterals;

namespace items {

namespace {

// JPEG has no transparency: transparent parts become white, not black.
QImage onWhite(const QImage& picture)
{
    // A null picture has no alpha channel either, so it comes back unchanged.
    if (!picture.hasAlphaChannel())
        return picture;
    QImage flat(picture.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    QPainter p(&flat);
    p.drawImage(0, 0, picture);
    return flat;
}

} // namespace

QImage loadPicture(const QString& path)
{
    // A file written under a name whose format Qt cannot write holds JPEG,
    // so the content decides, not the name.
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    return reader.read();
}

QImage resizedToWidth(const QImage& picture, int width)
{
    // The height follows the width: 1200 x 800 at width 300 becomes 300 x 200. A narrower picture
    // is enlarged.
    if (picture.isNull() || width <= 0)
        return picture;
    return picture.scaledToWidth(width, Qt::SmoothTransformation);
}

QByteArray pictureBytes(const QImage& picture)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // A null picture cannot be saved, so the result is then an empty array.
    onWhite(picture).save(&buffer, "JPEG", PictureQuality);
    return bytes;
}

QByteArray thumbnailBytes(const QImage& picture)
{
    return pictureBytes(resizedToWidth(picture, ThumbnailWidth));
}

QString pictureFolder(const std::optional<QString>& imageDirectory)
{
    if (!imageDirectory)
        return {};
    QString dir = imageDirectory->trimmed();
    // Every trailing separator goes, so "D:/img//" gives "D:/img/items". The size test keeps a
    // lone separator from being cut to nothing.
    while (dir.size() > 1 && (dir.endsWith(u'\\') || dir.endsWith(u'/')))
        dir.chop(1);
    if (dir.isEmpty())
        return {};
    return dir + u"/items"_s;
}

QString ownFileName(const QString& path)
{
    // Both separators count, whatever the platform. With neither present the cut is -1, and mid(0)
    // returns the whole text.
    const qsizetype cut = std::max(path.lastIndexOf(u'\\'), path.lastIndexOf(u'/'));
    return path.mid(cut + 1);
}

bool writePicture(const QImage& picture, const QString& path)
{
    if (picture.isNull())
        return false;
    const QByteArray suffix = QFileInfo(path).suffix().toLower().toLatin1();
    // The suffix jpg becomes jpeg so that the last line needs to compare one name only. A missing
    // suffix or one Qt cannot write also means JPEG content, while the path keeps its name.
    QByteArray format = suffix == "jpg" ? QByteArray("jpeg") : suffix;
    if (format.isEmpty() || !QImageWriter::supportedImageFormats().contains(format))
        format = "jpeg";
    QImageWriter writer(path, format);
    writer.setQuality(PictureQuality);
    return writer.write(format == "jpeg" ? onWhite(picture) : picture);
}

} // namespace items
