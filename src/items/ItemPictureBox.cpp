/*
 * Holds one picture at its own size and paints it shrunk to fit the frame. Loading, resizing and
 * clearing end in setPicture, which asks for the repaint; painting leaves the held picture as it
 * is.
 */
#include "items/ItemPictureBox.h"

#include "items/ItemPicture.h"

#include <QPainter>

namespace items {

ItemPictureBox::ItemPictureBox(QWidget* parent) : QFrame(parent)
{
    setFrameShape(QFrame::StyledPanel);
    setMinimumSize(120, 90);
}

bool ItemPictureBox::loadFile(const QString& path)
{
    QImage picture = loadPicture(path);
    if (picture.isNull())
        return false;
    setPicture(picture);
    return true;
}

void ItemPictureBox::setPicture(const QImage& picture)
{
    m_picture = picture;
    update();
}

void ItemPictureBox::resizeToWidth(int width)
{
    setPicture(resizedToWidth(m_picture, width));
}

void ItemPictureBox::clear()
{
    setPicture(QImage());
}

void ItemPictureBox::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    if (m_picture.isNull())
        return;
    const QRect area = contentsRect().adjusted(2, 2, -2, -2);
    QSize size = m_picture.size();
    // Only shrinks: a 280 x 200 picture in a 140 x 150 area is drawn 140 x 100, 25 pixels down,
    // while a smaller one keeps its size and is centred.
    if (size.width() > area.width() || size.height() > area.height())
        size.scale(area.size(), Qt::KeepAspectRatio);
    const QRect target(area.x() + (area.width() - size.width()) / 2, area.y() + (area.height() - size.height()) / 2,
                       size.width(), size.height());
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(target, m_picture);
}

} // namespace items
