#pragma once

#include "platform/ui/Form.h"

#include <QStringList>

class QGroupBox;
class QLayout;

namespace grid {
class Grid;
}

namespace ordernav {

// What the order and requisition navigators share: the search frame
// ("Search Criteria", Frame1) across the top, the list found (Frame2) and
// the lines of its current row (Frame3, "Line Items") sharing the height
// below it; placed at the workspace's top left, 90 % of the main window
// high. The list selects rows as a list box does and sorts by a click on a
// heading; its columns stay where they are. Both lists start empty, without
// even a header, until the first search.
class NavigatorForm : public ui::Form {
    Q_OBJECT
public:
    QGroupBox* Frame1 = nullptr;
    QGroupBox* Frame2 = nullptr;
    grid::Grid* vsfgOrders = nullptr;
    QGroupBox* Frame3 = nullptr;
    grid::Grid* vsfgItems = nullptr;

    // The layouts share the height: nothing is placed by hand.
    void Form_Resize() override {}

protected:
    NavigatorForm(const QString& name, const QString& caption, const QString& listCaption, int widthTwips,
                  QWidget* parent);

    // Lays the window out: `criteria` inside the search frame.
    void layOut(QLayout* criteria);
    // Placement and the lists emptied, as every opening does.
    void openEmpty();
    // Both lists without rows or header, the line frame captioned "Line Items".
    void clearLists();
    // A list refilled from the start: no rows, its columns under a fixed header.
    static void startList(grid::Grid* list, const QStringList& headers);
    // The line frame's caption while a row's lines are shown.
    void showLinesCaption(const QString& caption);

private:
    int m_widthTwips;
};

} // namespace ordernav
