#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <optional>

namespace items {

// The widths (pixels) an item picture is kept at: as chosen, as shown for a
// stored item, and as the thumbnail kept in Item.ImageBlob. Heights follow
// the picture's proportions.
inline constexpr int ChosenPictureWidth = 800;
inline constexpr int ShownPictureWidth = 280;
inline constexpr int ThumbnailWidth = 150;
// JPEG quality of what is written.
inline constexpr int PictureQuality = 75;

// Reads a picture file, whatever its name says; a null image when it is no
// picture Qt can read.
QImage loadPicture(const QString& path);

// The picture scaled to `width` pixels wide, its proportions kept.
QImage resizedToWidth(const QImage& picture, int width);

// The picture as image bytes: JPEG (quality 75) on a white ground.
QByteArray pictureBytes(const QImage& picture);

// The thumbnail kept with the item: the picture 150 pixels wide, as bytes.
QByteArray thumbnailBytes(const QImage& picture);

// The folder of the item pictures: "items" under the company's image
// folder (which may end with "\" or "/"). Empty when no image folder is set.
QString pictureFolder(const std::optional<QString>& imageDirectory);

// The own name of a chosen file ("C:\pics\a.jpg" or "/pics/a.jpg" -> "a.jpg").
QString ownFileName(const QString& path);

// Writes the picture to `path`, in the format its name asks for when Qt can
// write that format, else as JPEG; quality 75. Overwrites an existing file.
// False when the file cannot be written.
bool writePicture(const QImage& picture, const QString& path);

} // namespace items
