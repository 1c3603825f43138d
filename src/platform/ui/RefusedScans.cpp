#include "platform/ui/RefusedScans.h"

#include "platform/format/Dates.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace ui {

RefusedScans::RefusedScans(QWidget* parent, const QString& name) : QWidget(parent)
{
    setObjectName(name);
    setFocusPolicy(Qt::NoFocus);

    lblLastRefused = new QLabel(this);
    lblLastRefused->setObjectName(u"lblLastRefused"_s);
    lblLastRefused->setWordWrap(true);
    QFont bold = lblLastRefused->font();
    bold.setBold(true);
    if (bold.pointSizeF() > 0)
        bold.setPointSizeF(bold.pointSizeF() * 1.25);
    lblLastRefused->setFont(bold);
    QPalette red = lblLastRefused->palette();
    red.setColor(QPalette::WindowText, QColor(Qt::darkRed));
    lblLastRefused->setPalette(red);

    lstRefused = new QTreeWidget(this);
    lstRefused->setObjectName(u"lstRefused"_s);
    lstRefused->setColumnCount(3);
    lstRefused->setHeaderLabels({u"Time"_s, u"Scan"_s, u"Reason"_s});
    lstRefused->setRootIsDecorated(false);
    lstRefused->setUniformRowHeights(true);
    lstRefused->setSelectionMode(QAbstractItemView::NoSelection);
    lstRefused->setFocusPolicy(Qt::NoFocus);
    lstRefused->header()->setStretchLastSection(true);
    lstRefused->header()->setSectionResizeMode(Time, QHeaderView::ResizeToContents);
    lstRefused->header()->setSectionResizeMode(Scan, QHeaderView::ResizeToContents);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(new QLabel(u"Refused scans:"_s, this));
    column->addWidget(lblLastRefused);
    column->addWidget(lstRefused, 1);
}

void RefusedScans::refuse(const QString& scanned, const QString& reason, const QDateTime& at)
{
    const QString time = format::shortTime(at.time());
    lblLastRefused->setText(u"%1  %2: %3"_s.arg(time, scanned, reason));
    lstRefused->insertTopLevelItem(0, new QTreeWidgetItem(QStringList{time, scanned, reason}));
    QApplication::beep();
}

int RefusedScans::count() const
{
    return lstRefused->topLevelItemCount();
}

} // namespace ui
