// The pieces of every long list, driven as a user and a screen reader drive them: a paging model
// whose roles a painting delegate reads, the delegate's actions inside a row (mouse, keyboard,
// accessibility), and the list view that shows the rows without a widget per row.
#include "core/utils/paging_controller.h"
#include "presentation/componants/item_list_view.h"
#include "presentation/componants/list_item_delegate.h"
#include "presentation/componants/paged_list_view.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QPainter>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

namespace {

// Both sides share this number: open() registers the name under it and TwoActions reads it back.
// It lies above Qt::UserRole, clear of the roles Qt itself uses.
constexpr int kNameRole = Qt::UserRole + 1;

// Rows with two actions: "open" at the start edge and "delete" at the end edge (Delete presses
// it). Paints its rows from the name role only.
class TwoActions : public ListItemDelegate
{
public:
    TwoActions() : ListItemDelegate(60) { }

    // Lays the two squares out as for left to right and mirrors them afterwards. In a row 400 wide
    // and 60 high at the origin the side is 30, so "open" covers x 4 to 33 and "delete" x 366 to
    // 395, each 4 pixels from its edge.
    QList<Action> actions(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QRect row = option.rect;
        const int side = row.height() / 2;
        const QRect start(row.left() + 4, row.top() + 4, side, side);
        // QRect::right() is the last pixel inside the row (399 for a width of 400), so taking off
        // 3 leaves the same 4 pixel margin as at the start.
        const QRect end(row.right() - 3 - side, row.top() + 4, side, side);
        const QString name = index.data(kNameRole).toString();
        // visualRect() returns the rectangle unchanged for left to right and mirrors it inside the
        // row for right to left, which puts "open" on the right.
        return { { QStringLiteral("open"), QStringLiteral("فتح ") + name,
                   QStyle::visualRect(option.direction, row, start) },
                 { QStringLiteral("delete"), QStringLiteral("حذف ") + name,
                   QStyle::visualRect(option.direction, row, end), Qt::Key_Delete } };
    }

    // The actions themselves are not drawn; the tests find them by the areas that actions() gives.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        painter->drawText(option.rect, Qt::AlignCenter, index.data(kNameRole).toString());
        paintFocus(*painter, option, index, QRectF(option.rect), 8);
    }
};

// Serves pages counted from 1, where each item's value is its row number. With 50 rows in pages of
// 20, page 3 gives 40 to 49, and page 4 starts at 60, past the total, so it is empty. The
// parameters are plain values, so the coroutine holds its own copies while it is suspended.
QCoro::Task<std::vector<int>> pageOf(int page, int perPage, int total)
{
    std::vector<int> items;
    for (int i = (page - 1) * perPage; i < std::min(total, page * perPage); ++i)
        items.push_back(i);
    co_return items;
}

} // namespace

// Each test calls open() for a fresh window, drives the list through its view, and compares three
// records: the delegate's actionPressed signal, the rows in m_activated, and the part of the row
// that holds the keyboard. init() and cleanup() run around each data row as well, so nothing
// carries over from one case to the next.
class TestListRows : public QObject
{
    Q_OBJECT

    std::unique_ptr<QWidget> m_window;
    // These pointers are set anew by open() and belong to the current window's set of objects, so
    // use them only between open() and cleanup().
    PagingController<int>* m_model = nullptr;
    TwoActions* m_delegate = nullptr;
    PagedListView* m_list = nullptr;

    ItemListView* view() const { return m_list->listView(); }
    QModelIndex row(int r) const { return m_model->index(r); }

    // A window with a list of `total` rows, pages of 20, rows named "صف N"; the rows act on a
    // press when `activates`.
    void open(bool activates, int total = 50)
    {
        m_window = std::make_unique<QWidget>();
        // Child widgets inherit the direction, so a test can turn the whole list round by changing
        // the window alone.
        m_window->setLayoutDirection(Qt::RightToLeft);
        m_window->resize(400, 300);
        // The total is captured by value because the controller asks for further pages long after
        // open() has returned.
        m_model = new PagingController<int>([total](int page) { return pageOf(page, 20, total); },
                                            m_window.get());
        // The same wording is registered twice: under the name role for TwoActions, and as the
        // item texts on the next line.
        m_model->setRole(kNameRole, [](const int& i) { return QStringLiteral("صف %1").arg(i); });
        m_model->setItemTexts([](const int& i) { return QStringLiteral("صف %1").arg(i); });
        m_delegate = new TwoActions;
        m_list = new PagedListView(m_model, m_delegate, m_window.get());
        m_list->resize(m_window->size());
        // This connection is the one difference between the two kinds of list. The keyboard and
        // screen reader cases expect the row to be a stop, and to offer a press, only when
        // something listens here.
        if (activates)
            connect(view(), &ItemListView::itemActivated, this,
                    [this](const QModelIndex& i) { m_activated << i.row(); });
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        // The first page arrives through a coroutine, so the event loop has to run until the rows
        // are shown; the tests rely on them being there when open() returns.
        QTRY_COMPARE(m_list->shown(), PagedListView::Shown::list);
    }

    // Works the areas out afresh on each call, so they follow a change of direction. They are in
    // viewport coordinates, as the mouse events need, and an unknown key gives a null rectangle.
    QRect areaOf(int r, const QString& key) const
    {
        for (const ListItemDelegate::Action& a : m_delegate->actionsIn(view(), row(r)))
            if (a.key == key)
                return a.area;
        return {};
    }

    // Rows activated in the current test, in order. It stays empty when open() was told not to
    // connect the signal.
    QList<int> m_activated;

private Q_SLOTS:
    void init() { m_activated.clear(); }
    void cleanup() { m_window.reset(); }

    void rowsHaveNoWidgets()
    {
        open(true, 200);
        // The whole list, page after page, as a user scrolls to its end.
        for (int i = 0; i < 20 && m_model->status() != PagingControllerBase::Status::completed; ++i) {
            view()->verticalScrollBar()->setValue(view()->verticalScrollBar()->maximum());
            QTRY_VERIFY(!m_model->isFetching());
            // Lets pending layout work run, so the next round reads a scroll range that takes in
            // the new rows.
            QCoreApplication::processEvents();
        }
        QCOMPARE(m_model->status(), PagingControllerBase::Status::completed);
        QCOMPARE(m_model->rowCount(), 200);
        QVERIFY(view()->viewport()->findChildren<QWidget*>().isEmpty());
        for (int r = 0; r < m_model->rowCount(); ++r)
            QVERIFY(!view()->indexWidget(row(r)));
        // The delegate reads the roles: the name of the last row as the model gives it.
        QCOMPARE(row(199).data(kNameRole).toString(), QStringLiteral("صف 199"));
    }

    void clicks_data()
    {
        QTest::addColumn<QString>("pressOn"); // an action's key, or "row" for a place outside both
        QTest::addColumn<QString>("releaseOn");
        QTest::addColumn<QString>("pressed"); // the action pressed, "" for none
        QTest::addColumn<bool>("activated");
        QTest::newRow("delete") << "delete"
                                << "delete"
                                << "delete" << false;
        QTest::newRow("open") << "open"
                              << "open"
                              << "open" << false;
        QTest::newRow("the row outside its actions") << "row"
                                                     << "row"
                                                     << "" << true;
        // Both points lie in row 1, yet neither an action nor the row may fire: an action counts
        // only when press and release land on it, and a press begun on an action never becomes one
        // on the row.
        QTest::newRow("pressed on one action, let go on the other") << "open"
                                                                    << "delete"
                                                                    << "" << false;
        QTest::newRow("pressed on an action, let go on the row") << "delete"
                                                                 << "row"
                                                                 << "" << false;
    }

    void clicks()
    {
        QFETCH(QString, pressOn);
        QFETCH(QString, releaseOn);
        QFETCH(QString, pressed);
        QFETCH(bool, activated);
        open(true);
        QSignalSpy presses(m_delegate, &ListItemDelegate::actionPressed);
        // The centre of the row is clear of both actions, which sit at its edges. The point is
        // worked out when asked for, in the layout of that moment.
        auto point = [&](const QString& where) {
            return where == QLatin1String("row") ? view()->visualRect(row(1)).center()
                                                 : areaOf(1, where).center();
        };
        // Press and release are sent apart so that they can land on different parts. They go to
        // the viewport, which is where an item view receives its mouse events.
        QTest::mousePress(view()->viewport(), Qt::LeftButton, {}, point(pressOn));
        QTest::mouseRelease(view()->viewport(), Qt::LeftButton, {}, point(releaseOn));
        QCOMPARE(presses.size(), pressed.isEmpty() ? 0 : 1);
        if (!pressed.isEmpty()) {
            QCOMPARE(presses.at(0).at(0).toModelIndex().row(), 1);
            QCOMPARE(presses.at(0).at(1).toString(), pressed);
        }
        QCOMPARE(m_activated, activated ? QList<int> { 1 } : QList<int> {});
    }

    void actionsFollowTheDirection()
    {
        open(true);
        // Right to left: "open" at the start edge is on the right.
        QVERIFY(areaOf(0, QStringLiteral("open")).left() > areaOf(0, QStringLiteral("delete")).left());
        m_window->setLayoutDirection(Qt::LeftToRight);
        QVERIFY(areaOf(0, QStringLiteral("open")).left() < areaOf(0, QStringLiteral("delete")).left());
    }

    // Each case starts with the keyboard on row 0 and plays its keys in order. An empty "focused"
    // means the row itself holds the keyboard, not one of its actions. The list is right to left,
    // so Left goes forward and Right goes back.
    void keyboard_data()
    {
        QTest::addColumn<bool>("activates");
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<QString>("focused"); // the part that holds the keyboard at the end
        QTest::addColumn<int>("currentRow");
        QTest::addColumn<QStringList>("pressed");
        QTest::addColumn<QList<int>>("activated");
        using K = QList<int>;
        QTest::newRow("a list that opens rows starts on the row")
            << true << K {} << "" << 0 << QStringList {} << K {};
        QTest::newRow("Enter on the row opens it")
            << true << K { Qt::Key_Return } << "" << 0 << QStringList {} << K { 0 };
        QTest::newRow("Left walks forward in right to left")
            << true << K { Qt::Key_Left } << "open" << 0 << QStringList {} << K {};
        // The steps are row, "open", "delete"; the third Left finds nothing further and stays.
        QTest::newRow("to the last action, and no further")
            << true << K { Qt::Key_Left, Qt::Key_Left, Qt::Key_Left } << "delete" << 0 << QStringList {}
            << K {};
        QTest::newRow("and back to the row")
            << true << K { Qt::Key_Left, Qt::Key_Right } << "" << 0 << QStringList {} << K {};
        QTest::newRow("Space presses the focused action")
            << true << K { Qt::Key_Left, Qt::Key_Space } << "open" << 0 << QStringList { "open" } << K {};
        // The key presses "delete" while the keyboard stays on the row, so no walk to the action
        // is needed.
        QTest::newRow("the action's own key")
            << true << K { Qt::Key_Delete } << "" << 0 << QStringList { "delete" } << K {};
        QTest::newRow("a list of read-only rows starts on the first action")
            << false << K {} << "open" << 0 << QStringList {} << K {};
        QTest::newRow("Enter there presses it")
            << false << K { Qt::Key_Enter } << "open" << 0 << QStringList { "open" } << K {};
        QTest::newRow("and the row itself is no stop")
            << false << K { Qt::Key_Right } << "open" << 0 << QStringList {} << K {};
        // Left moves from "open" to "delete" in row 0; Down then lands on "open" in row 1, so the
        // place within a row is not carried along.
        QTest::newRow("the next row starts afresh")
            << false << K { Qt::Key_Left, Qt::Key_Down } << "open" << 1 << QStringList {} << K {};
        QTest::newRow("Delete on the next row")
            << false << K { Qt::Key_Down, Qt::Key_Delete } << "open" << 1 << QStringList { "delete" } << K {};
    }

    void keyboard()
    {
        QFETCH(bool, activates);
        QFETCH(QList<int>, keys);
        QFETCH(QString, focused);
        QFETCH(int, currentRow);
        QFETCH(QStringList, pressed);
        QFETCH(QList<int>, activated);
        open(activates);
        QStringList presses;
        QList<int> rows;
        connect(m_delegate, &ListItemDelegate::actionPressed, this,
                [&](const QModelIndex& i, const QString& key) {
                    presses << key;
                    rows << i.row();
                });
        // The window gave the list its focus when it opened; the keyboard brings it back.
        view()->clearFocus();
        // The reason matters: focus that comes by Tab counts as keyboard use, and showsFocus() is
        // checked at the end. Without the clearFocus() before it, a list that already has the
        // focus would get no new focus event.
        view()->setFocus(Qt::TabFocusReason);
        QVERIFY(view()->hasFocus());
        QCOMPARE(view()->currentIndex().row(), 0);
        for (int key : keys)
            QTest::keyClick(view(), Qt::Key(key));
        QCOMPARE(view()->currentIndex().row(), currentRow);
        QCOMPARE(m_delegate->focusedPart(view(), view()->currentIndex()), focused);
        QCOMPARE(presses, pressed);
        // Holds because no case moves to another row after pressing an action.
        for (int r : rows)
            QCOMPARE(r, currentRow);
        QCOMPARE(m_activated, activated);
        QVERIFY(view()->showsFocus());
    }

    void screenReaders_data()
    {
        QTest::addColumn<bool>("activates");
        QTest::newRow("rows that open") << true;
        QTest::newRow("read-only rows") << false;
    }

    // Walks the accessible tree from the list to row 2 and on to its two buttons, then presses and
    // focuses them through their interfaces alone. Both kinds of list must offer the same buttons;
    // they differ only in whether the row has a press of its own.
    void screenReaders()
    {
        QFETCH(bool, activates);
        open(activates);
        QSignalSpy presses(m_delegate, &ListItemDelegate::actionPressed);
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(view());
        QVERIFY(list);
        QCOMPARE(list->role(), QAccessible::List);
        QAccessibleInterface* item = list->child(2);
        QVERIFY(item);
        QCOMPARE(item->role(), QAccessible::ListItem);
        QCOMPARE(item->text(QAccessible::Name), QStringLiteral("صف 2"));
        QCOMPARE(item->childCount(), 2);
        const QStringList names { QStringLiteral("فتح صف 2"), QStringLiteral("حذف صف 2") };
        const QStringList keys { QStringLiteral("open"), QStringLiteral("delete") };
        for (int i = 0; i < 2; ++i) {
            QAccessibleInterface* button = item->child(i);
            QVERIFY(button);
            QCOMPARE(button->role(), QAccessible::Button);
            QCOMPARE(button->text(QAccessible::Name), names.at(i));
            QCOMPARE(button->parent(), item);
            QCOMPARE(item->indexOfChild(button), i);
            // Accessible rectangles are in screen coordinates and the delegate's areas in viewport
            // ones, so the latter are mapped before comparing.
            QCOMPARE(button->rect().center(),
                     view()->viewport()->mapToGlobal(areaOf(2, keys.at(i)).center()));
            QAccessibleActionInterface* actions = button->actionInterface();
            QVERIFY(actions);
            QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
            actions->doAction(QAccessibleActionInterface::pressAction());
            // The spy is never emptied, so the count goes up by one per button and last() is the
            // press just made.
            QCOMPARE(presses.size(), i + 1);
            QCOMPARE(presses.last().at(0).toModelIndex().row(), 2);
            QCOMPARE(presses.last().at(1).toString(), keys.at(i));
        }
        QCOMPARE(item->child(1)->actionInterface()->keyBindingsForAction(
                     QAccessibleActionInterface::pressAction()),
                 QStringList { QKeySequence(Qt::Key_Delete).toString() });
        // A screen reader moves the keyboard to an action; it is then the focused one.
        QAccessibleInterface* remove = item->child(1);
        // Besides taking the focus, this has to move the current row to 2 and the focused part to
        // "delete"; the checks below ask the view, the delegate and the accessible states in turn.
        remove->actionInterface()->doAction(QAccessibleActionInterface::setFocusAction());
        QVERIFY(view()->hasFocus());
        QCOMPARE(view()->currentIndex().row(), 2);
        QCOMPARE(m_delegate->focusedPart(view(), row(2)), QStringLiteral("delete"));
        QVERIFY(remove->state().focused);
        QVERIFY(!item->child(0)->state().focused);
        QCOMPARE(item->focusChild(), remove);
        // The row's own press is there only when the list opens rows.
        QCOMPARE(item->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()),
                 activates);
    }
};

// Widgets need a QApplication, which this main function creates. The moc file is included below
// because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestListRows)
#include "tst_list_rows.moc"
