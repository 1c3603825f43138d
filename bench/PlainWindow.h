#pragma once

// The least work that shows a window of given controls: the same number and
// kinds of plain Qt widgets (captions, boxes, drop-down lists, buttons, tick
// boxes, frames, tabs, and each grid as a plain table of the same columns
// holding the rows on its first screen), made, laid out in rows, shown and
// painted once. None of our classes, no handlers, no lists behind the
// drop-down lists (each shows its one chosen text): what a window of those
// controls cannot do without, whatever it reads. A timing program takes it
// as the window's own floor, beside its queries.

#include "platform/grid/Grid.h"

#include <QAbstractItemView>
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QStringListModel>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>
#include <QVBoxLayout>
#include <algorithm>
#include <vector>

namespace bench {

class PlainWindow {
public:
    // Describes `window` as it stands: its shown controls and, in its
    // grids, the rows on screen.
    explicit PlainWindow(QWidget& window)
    {
        QWidget* frame = window.parentWidget() && qobject_cast<QMdiSubWindow*>(window.parentWidget())
            ? window.parentWidget()
            : &window;
        m_size = frame->size();
        m_inArea = frame != &window;
        m_title = window.windowTitle();
        describeChildren(window, window, m_root);
    }
    ~PlainWindow() { close(); }
    PlainWindow(const PlainWindow&) = delete;
    PlainWindow& operator=(const PlainWindow&) = delete;

    // The controls shown: made, laid out, shown (a child window of the
    // workspace when the described one was) and painted.
    void open(QMdiArea* area)
    {
        auto* form = new QDialog;
        m_form = form;
        form->setWindowTitle(m_title);
        layOut(m_root, *form);
        if (m_inArea && area) {
            QMdiSubWindow* sub = area->addSubWindow(form);
            sub->setAttribute(Qt::WA_DeleteOnClose);
            sub->resize(m_size);
            sub->show();
            m_shown = sub;
        } else {
            form->resize(m_size);
            form->show();
            m_shown = form;
        }
        QApplication::sendPostedEvents();
    }

    // Its tables (or the one at `table`, counted in the window's reading
    // order) emptied and given the described rows again, and painted: the
    // least a search shows.
    void refill(int table = -1)
    {
        for (int t = 0; t < int(m_tables.size()); ++t) {
            if (table >= 0 && t != table)
                continue;
            const auto& [model, rows] = m_tables[t];
            model->setRowCount(0);
            append(*model, rows);
            // A view lays its rows out and repaints them on a timer of its
            // own, after the round would end: at once here, so that the
            // rows are painted within the refill, as a search paints its
            // first screen within its own time.
            if (auto* view = qobject_cast<QAbstractItemView*>(model->parent())) {
                view->doItemsLayout();
                view->viewport()->repaint();
            }
        }
        QApplication::sendPostedEvents();
    }

    void close()
    {
        m_tables.clear();
        delete m_shown.data();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The window shown (open), or nullptr.
    QWidget* shown() const { return m_form.data(); }

    // How many controls it shows (the frames holding them included).
    int controls() const { return count(m_root) - 1; }

private:
    enum class Kind { Frame, Group, Tabs, Label, Edit, MultiLine, Combo, Button, Check, Radio, Table, List };

    struct Control {
        Kind kind = Kind::Frame;
        QString text;
        QRect place;
        bool editable = false;
        QStringList headers; // tables; tab captions
        QList<int> widths;
        int rowHeight = 0; // tables: the height of their rows, so as many show
        QList<QStringList> rows; // tables and lists: the rows on screen
        std::vector<Control> children;
    };

    static void append(QStandardItemModel& model, const QList<QStringList>& rows)
    {
        for (const QStringList& row : rows) {
            QList<QStandardItem*> cells;
            for (const QString& text : row)
                cells.append(new QStandardItem(text));
            model.appendRow(cells);
        }
    }

    static int count(const Control& c)
    {
        int n = 1;
        for (const Control& child : c.children)
            n += count(child);
        return n;
    }

    static QList<QStringList> rowsOnScreen(const QAbstractItemView& view, const QList<int>& columns)
    {
        QList<QStringList> rows;
        const QAbstractItemModel* model = view.model();
        if (!model)
            return rows;
        const int bottom = view.viewport()->height();
        for (int r = 0; r < model->rowCount(); ++r) {
            const QRect at = view.visualRect(model->index(r, columns.isEmpty() ? 0 : columns.first()));
            if (at.isValid() && at.top() >= bottom)
                break;
            if (at.isValid() && at.bottom() < 0)
                continue;
            QStringList row;
            for (int c : columns)
                row << model->index(r, c).data().toString();
            rows << row;
        }
        return rows;
    }

    static void describeTable(const QTableView& view, Control& c)
    {
        c.kind = Kind::Table;
        QList<int> columns;
        const QAbstractItemModel* model = view.model();
        for (int col = 0; model && col < model->columnCount(); ++col) {
            if (view.isColumnHidden(col))
                continue;
            columns << col;
            c.headers << model->headerData(col, Qt::Horizontal).toString();
            c.widths << view.columnWidth(col);
        }
        if (view.horizontalHeader()->isHidden())
            c.headers.clear();
        c.rows = rowsOnScreen(view, columns);
        const int top = view.rowAt(0);
        c.rowHeight = top >= 0 ? view.rowHeight(top) : view.verticalHeader()->defaultSectionSize();
    }

    void describeChildren(const QWidget& top, const QWidget& parent, Control& into)
    {
        for (QObject* o : parent.children()) {
            auto* w = qobject_cast<QWidget*>(o);
            if (!w || w->isWindow() || !w->isVisibleTo(&top))
                continue;
            Control c;
            c.place = QRect(w->mapTo(&top, QPoint(0, 0)), w->size());
            if (auto* g = qobject_cast<grid::Grid*>(w)) {
                describeTable(*g->view(), c);
            } else if (auto* t = qobject_cast<QTableView*>(w)) {
                describeTable(*t, c);
            } else if (auto* v = qobject_cast<QAbstractItemView*>(w)) {
                c.kind = Kind::List;
                c.rows = rowsOnScreen(*v, {0});
            } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
                c.kind = Kind::Combo;
                c.text = combo->currentText();
                c.editable = combo->isEditable();
            } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
                c.kind = Kind::Edit;
                c.text = edit->text();
            } else if (qobject_cast<QTextEdit*>(w) || qobject_cast<QPlainTextEdit*>(w)) {
                c.kind = Kind::MultiLine;
            } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
                c.kind = qobject_cast<QCheckBox*>(w)      ? Kind::Check
                    : qobject_cast<QRadioButton*>(w) ? Kind::Radio
                                                     : Kind::Button;
                c.text = button->text();
            } else if (auto* label = qobject_cast<QLabel*>(w)) {
                c.kind = Kind::Label;
                c.text = label->text();
            } else if (auto* tabs = qobject_cast<QTabWidget*>(w)) {
                c.kind = Kind::Tabs;
                for (int i = 0; i < tabs->count(); ++i)
                    c.headers << tabs->tabText(i);
                if (QWidget* page = tabs->currentWidget()) {
                    Control shown;
                    shown.place = QRect(page->mapTo(&top, QPoint(0, 0)), page->size());
                    describeChildren(top, *page, shown);
                    c.children.push_back(std::move(shown));
                }
            } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
                c.kind = Kind::Group;
                c.text = group->title();
                describeChildren(top, *w, c);
            } else {
                describeChildren(top, *w, c);
                if (c.children.empty())
                    continue;
            }
            into.children.push_back(std::move(c));
        }
    }

    // Lays `c`'s children out in rows, as they stood: those whose tops are
    // near one another side by side, the rows one under another; tables
    // and frames take the room left.
    void layOut(const Control& c, QWidget& parent)
    {
        std::vector<const Control*> order;
        for (const Control& child : c.children)
            order.push_back(&child);
        std::stable_sort(order.begin(), order.end(), [](const Control* a, const Control* b) {
            return a->place.top() != b->place.top() ? a->place.top() < b->place.top()
                                                    : a->place.left() < b->place.left();
        });
        auto* rows = new QVBoxLayout(&parent);
        QHBoxLayout* row = nullptr;
        int rowTop = -1000000;
        for (const Control* child : order) {
            if (!row || child->place.top() > rowTop + 8) {
                row = new QHBoxLayout;
                rows->addLayout(row, child->kind == Kind::Table || !child->children.empty() ? 1 : 0);
                rowTop = child->place.top();
            }
            QWidget* made = make(*child, parent);
            const bool grows = child->kind == Kind::Table || child->kind == Kind::List || !child->children.empty();
            row->addWidget(made, grows ? 1 : 0);
        }
    }

    QWidget* make(const Control& c, QWidget& parent)
    {
        switch (c.kind) {
        case Kind::Label:
            return new QLabel(c.text, &parent);
        case Kind::Edit:
            return new QLineEdit(c.text, &parent);
        case Kind::MultiLine:
            return new QPlainTextEdit(&parent);
        case Kind::Combo: {
            auto* combo = new QComboBox(&parent);
            combo->setEditable(c.editable);
            if (!c.text.isEmpty())
                combo->addItem(c.text);
            return combo;
        }
        case Kind::Button:
            return new QPushButton(c.text, &parent);
        case Kind::Check:
            return new QCheckBox(c.text, &parent);
        case Kind::Radio:
            return new QRadioButton(c.text, &parent);
        case Kind::Table: {
            auto* view = new QTableView(&parent);
            auto* model = new QStandardItemModel(0, int(c.widths.size()), view);
            if (c.headers.isEmpty())
                view->horizontalHeader()->hide();
            else
                model->setHorizontalHeaderLabels(c.headers);
            view->verticalHeader()->hide();
            view->verticalHeader()->setMinimumSectionSize(std::min(c.rowHeight, view->verticalHeader()->minimumSectionSize()));
            view->verticalHeader()->setDefaultSectionSize(c.rowHeight);
            view->setModel(model);
            for (int col = 0; col < c.widths.size(); ++col)
                view->setColumnWidth(col, c.widths[col]);
            m_tables.emplace_back(model, c.rows);
            append(*model, c.rows);
            return view;
        }
        case Kind::List: {
            auto* view = new QListView(&parent);
            QStringList texts;
            for (const QStringList& row : c.rows)
                texts << row.value(0);
            view->setModel(new QStringListModel(texts, view));
            return view;
        }
        case Kind::Tabs: {
            auto* tabs = new QTabWidget(&parent);
            for (int i = 0; i < c.headers.size(); ++i) {
                auto* page = new QWidget;
                if (i == 0 && !c.children.empty())
                    layOut(c.children.front(), *page);
                tabs->addTab(page, c.headers[i]);
            }
            return tabs;
        }
        case Kind::Group: {
            auto* group = new QGroupBox(c.text, &parent);
            layOut(c, *group);
            return group;
        }
        case Kind::Frame: {
            auto* frame = new QWidget(&parent);
            layOut(c, *frame);
            return frame;
        }
        }
        return new QWidget(&parent);
    }

    Control m_root;
    QSize m_size;
    bool m_inArea = false;
    QString m_title;
    QPointer<QWidget> m_shown, m_form;
    std::vector<std::pair<QStandardItemModel*, QList<QStringList>>> m_tables;
};

} // namespace bench
