/*
 * Shows a fixed-size box with product details, an OK button that closes it and a button that
 * starts the system information program. The constructor places every control by coordinates,
 * without a layout; Form_Load then sets the window frame, the position and the texts of the title
 * and version labels, which are created empty.
 */
#include "shell/frmAbout.h"

#include "platform/ui/Guarded.h"
#include "platform/ui/Keys.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Programs.h"

#include <QFrame>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPushButton>

namespace shell {

namespace {

// The picture of the box: a bolt of cloth with its woven edge.
QPixmap boltPicture()
{
    // The size matches the 64 by 64 area given to Image1; all coordinates below are pixels within
    // it.
    QPixmap pm(64, 64);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(60, 60, 90), 2));
    p.setBrush(QColor(120, 140, 190));
    p.drawRoundedRect(QRectF(6, 14, 52, 36), 6, 6);
    p.setPen(QPen(QColor(240, 230, 200), 1.5));
    // Draws eight vertical threads, at x = 12, 18 and so on up to 54, inside the rectangle that
    // spans 6 to 58.
    for (int x = 12; x < 56; x += 6)
        p.drawLine(QPointF(x, 16), QPointF(x, 48));
    // Drawn last so that the red edge at y = 46 lies over the threads, which run down to 48.
    p.setPen(QPen(QColor(200, 60, 60), 3));
    p.drawLine(QPointF(8, 46), QPointF(56, 46));
    return pm;
}

QLabel* label(QWidget* parent, const char* name, const QString& text, const QRect& at)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    l->setGeometry(at);
    return l;
}

} // namespace

frmAbout::frmAbout(QWidget* parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmAbout"));
    setFixedSize(420, 250);

    Shape1 = new QFrame(this);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setFrameShape(QFrame::Box);
    Shape1->setGeometry(12, 12, 76, 76);
    // Centred in Shape1: the frame starts at 12 and is 76 wide, the picture starts at 18 and is 64
    // wide, which leaves 6 pixels on each side.
    Image1 = label(this, "Image1", {}, QRect(18, 18, 64, 64));
    Image1->setPixmap(boltPicture());

    lblTitle = label(this, "lblTitle", {}, QRect(104, 14, 300, 24));
    QFont title = lblTitle->font();
    // Scales the font the label already has, so the title follows the application font: 10 points
    // become 14.
    title.setPointSizeF(title.pointSizeF() * 1.4);
    title.setBold(true);
    lblTitle->setFont(title);
    lblVersion = label(this, "lblVersion", {}, QRect(104, 42, 300, 20));
    Label2 = label(this, "Label2", QStringLiteral("1200 Weavers Row"), QRect(104, 74, 300, 18));
    Label3 = label(this, "Label3", QStringLiteral("Loomhall, NC 27501"), QRect(104, 92, 300, 18));
    Label4 = label(this, "Label4", QStringLiteral("Phone: 919-555-0142"), QRect(104, 110, 300, 18));
    Label5 = label(this, "Label5", QStringLiteral("Fax: 919-555-0143"), QRect(104, 128, 300, 18));

    // The grey-and-white separator.
    for (int i = 0; i < 2; ++i) {
        Line1[i] = new QFrame(this);
        Line1[i]->setObjectName(QStringLiteral("Line1_%1").arg(i));
        // The two lines are one pixel high and lie directly below each other, at y = 162 and 163.
        Line1[i]->setGeometry(12, 162 + i, 396, 1);
        // Without this a plain child widget does not paint its own background, and the Window
        // colour set below would not show.
        Line1[i]->setAutoFillBackground(true);
        QPalette pal = Line1[i]->palette();
        pal.setColor(QPalette::Window, i == 0 ? QColor(128, 128, 128) : Qt::white);
        Line1[i]->setPalette(pal);
    }

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setGeometry(300, 176, 108, 28);
    cmdOK->setDefault(true);
    // OK is both the default and the cancel button, as the box has nothing to confirm or discard.
    setCancelButton(cmdOK);
    ui::shortcut(cmdOK, QKeySequence::Close);
    cmdSysInfo = new QPushButton(QStringLiteral("&System Info..."), this);
    cmdSysInfo->setObjectName(QStringLiteral("cmdSysInfo"));
    cmdSysInfo->setGeometry(300, 210, 108, 28);

    ui::on(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    ui::on(cmdSysInfo, &QPushButton::clicked, this, [this] { cmdSysInfo_Click(); });
}

void frmAbout::Form_Load()
{
    // There is a subwindow only when the form sits in an MDI area. The call replaces the whole set
    // of flags, so the buttons to minimize and maximize are gone while the close button stays.
    if (QMdiSubWindow* sub = subWindow())
        sub->setWindowFlags(Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    placeTopLeft();
    setWindowTitle(QStringLiteral("About Screen"));
    lblVersion->setText(QStringLiteral("Version 21.01 - 11/25/14"));
    lblTitle->setText(QStringLiteral("QUILLON Loomhall BRX"));
}

void frmAbout::cmdOK_Click()
{
    unload();
}

void frmAbout::cmdSysInfo_Click()
{
    StartSysInfo();
}

void frmAbout::StartSysInfo()
{
    // There is no registry naming the tool here: the desktop's system
    // information program is started when it is installed.
    if (ui::Programs::start({QStringLiteral("hardinfo"), {}, {}, false}))
        return;
    // Reached only when the program could not be started.
    ui::Messages::ok(QStringLiteral("System Information Is Unavailable At This Time"), QStringLiteral("System Information"));
}

} // namespace shell
