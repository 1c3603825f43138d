#pragma once

#include <QFrame>
#include <QImage>

namespace items {

// The item editor's picture control (`ImageBox1`): holds one picture at the
// size it was loaded and resized to, and shows it scaled into its frame.
class ItemPictureBox : public QFrame {
    Q_OBJECT
public:
    explicit ItemPictureBox(QWidget* parent = nullptr);

    // Loads a picture file; false, and the picture stays, when it is none.
    bool loadFile(const QString& path);
    void setPicture(const QImage& picture);
    // Resizes the held picture to `width` pixels wide, proportions kept.
    void resizeToWidth(int width);
    void clear();

    const QImage& picture() const { return m_picture; }
    bool isEmpty() const { return m_picture.isNull(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_picture;
};

} // namespace items
