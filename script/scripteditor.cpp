/*
 * Shows the script as a list with edit boxes above it and turns selections, clicks and insertions
 * into changes of table_. A changed selection reaches followSelection, which calls
 * ListView1SelectItem for the row that lost it and then for the row that gained it; that call
 * fills the boxes and sets the buttons. Edits go the other way: they change table_ and then hand
 * pushChange a record for the undo history. Handlers that insert or remove rows do so inside
 * changeRows, which holds followSelection off until the rows are in their final places.
 */
#include "script/scripteditor.h"

#include "platform/ui/paintbox.h"
#include "script/newrows.h"
#include "script/rowchange.h"

#include <QBoxLayout>
#include <QEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <algorithm>
#include <limits>

namespace {

// The boxes show a blank cell as it is, but an insertion's echo shows it as empty text.
QString echoed(const QString& cell)
{
    return cell == kBlankCell ? QString() : cell;
}

} // namespace

// The panels are built before the connections and the first row, because buildListPanel gives the
// view its model and column widths. No selectRow follows here, so the group starts with nothing
// selected.
ScriptEditor::ScriptEditor(MainState& state, EditorHost& host, QWidget* parent)
    : QGroupBox(tr("Скрипт"), parent), state_(state), host_(host)
{
    setObjectName(QStringLiteral("GroupBox1"));
    setMinimumWidth(350);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(2, 2, 2, 2);
    column->setSpacing(0);
    buildEditorPanel();
    buildListPanel();
    buildEditActions();
    column->addWidget(Panel7);
    column->addWidget(Panel5, 1);

    // rowCount follows the table, whatever changed it.
    for (auto signal : {&ScriptTable::rowsInserted, &ScriptTable::rowsRemoved})
        connect(&table_, signal, this, &ScriptEditor::countRows);
    // Connected apart from the loop because modelReset has a different signature from the two row
    // signals. Replacing the whole script emits this one and neither of the others.
    connect(&table_, &ScriptTable::modelReset, this, &ScriptEditor::countRows);
    // Marking a failed row emits dataChanged but not edited, so showRowError doesn't clear its own
    // mark through this connection.
    connect(&table_, &ScriptTable::edited, this, &ScriptEditor::clearRowError);
    // Appended after the connections, so that countRows sets state_.rowCount to 1.
    table_.appendRow(stopRow());
    setEnabled(false);
}

QSize ScriptEditor::sizeHint() const
{
    return {353, QGroupBox::sizeHint().height()};
}

QLineEdit* ScriptEditor::makeBox(const char* name, const QString& hint, const QRect& place)
{
    auto* box = new QLineEdit(Panel7);
    box->setObjectName(QString::fromLatin1(name));
    box->setToolTip(hint);
    box->setGeometry(place);
    // A cell holds any text; a length limit would cut it on the way back through ButEnter.
    box->setMaxLength(std::numeric_limits<int>::max());
    return box;
}

// The boxes are placed by fixed coordinates in Panel7, with no layout. The comment box ends at 32
// + 21 = 53 within the height of 58, and ButEnter at 309 + 33 = 342 within the group's minimum
// width of 350; a box made larger must keep to both.
void ScriptEditor::buildEditorPanel()
{
    Panel7 = new QFrame(this);
    Panel7->setObjectName(QStringLiteral("Panel7"));
    Panel7->setFixedHeight(58);

    PaintBox13 = new PaintBox(QStringLiteral("PaintBox13"), Panel7);
    PaintBox13->setToolTip(tr("Программирование"));
    PaintBox13->move(4, 4);

    Edit7 = makeBox("Edit7", tr("Номер команды"), {26, 2, 33, 21});
    Edit7->setReadOnly(true);
    Edit5 = makeBox("Edit5", tr("Команда"), {64, 2, 75, 21});
    Edit1 = makeBox("Edit1", tr("Параметр 1"), {144, 2, 38, 21});
    Edit2 = makeBox("Edit2", tr("Параметр 2"), {184, 2, 38, 21});
    Edit3 = makeBox("Edit3", tr("Параметр 3"), {224, 2, 38, 21});
    Edit4 = makeBox("Edit4", tr("Параметр 4"), {264, 2, 38, 21});
    Edit6 = makeBox("Edit6", tr("Комментарий"), {26, 32, 275, 21});
    // Tab goes through the four parameters first, then the command, the comment and the number,
    // which is not the order on screen.
    QWidget::setTabOrder(Edit1, Edit2);
    QWidget::setTabOrder(Edit2, Edit3);
    QWidget::setTabOrder(Edit3, Edit4);
    QWidget::setTabOrder(Edit4, Edit5);
    QWidget::setTabOrder(Edit5, Edit6);
    QWidget::setTabOrder(Edit6, Edit7);

    ButEnter = new QToolButton(Panel7);
    ButEnter->setObjectName(QStringLiteral("ButEnter"));
    ButEnter->setToolTip(tr("Ввести"));
    ButEnter->setAutoRaise(true);
    ButEnter->setIcon(QIcon(QStringLiteral(":/icons/ButEnter.svg")));
    ButEnter->setIconSize(QSize(24, 24));
    ButEnter->setGeometry(309, 2, 33, 50);
    // Stays off until showSelected finds a row that may be overwritten.
    ButEnter->setEnabled(false);
    connect(ButEnter, &QToolButton::clicked, this, &ScriptEditor::ButEnterClick);
}

void ScriptEditor::buildListPanel()
{
    Panel5 = new QFrame(this);
    Panel5->setObjectName(QStringLiteral("Panel5"));
    auto* row = new QHBoxLayout(Panel5);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    CoolBar2 = new QFrame(Panel5);
    CoolBar2->setObjectName(QStringLiteral("CoolBar2"));
    CoolBar2->setFixedWidth(24);
    ButDelete = new QToolButton(CoolBar2);
    ButDelete->setObjectName(QStringLiteral("ButDelete"));
    ButDelete->setToolTip(tr("Уничтожить"));
    ButDelete->setIcon(QIcon(QStringLiteral(":/icons/ButDelete.svg")));
    ButDelete->setIconSize(QSize(13, 13));
    ButDelete->setGeometry(2, 2, 19, 20);
    ButDelete->setEnabled(false);
    connect(ButDelete, &QToolButton::clicked, this, &ScriptEditor::ButDeleteClick);
    row->addWidget(CoolBar2);

    ListView1 = new QTableView(Panel5);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setModel(&table_);
    ListView1->setShowGrid(true);
    ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    // selectedRow takes the first selected row as the whole answer, which holds because the view
    // allows one at a time.
    ListView1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListView1->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    ListView1->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    ListView1->setTabKeyNavigation(false);
    ListView1->setWordWrap(false);
    ListView1->setCornerButtonEnabled(false);
    // The selected row stays marked when the focus is in the edit boxes.
    QPalette palette = ListView1->palette();
    for (QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText})
        palette.setColor(QPalette::Inactive, role, palette.color(QPalette::Active, role));
    ListView1->setPalette(palette);

    // Rows all have one height, so the view places 100,000 of them without measuring any.
    QHeaderView* rowsHeader = ListView1->verticalHeader();
    rowsHeader->hide();
    rowsHeader->setSectionResizeMode(QHeaderView::Fixed);
    rowsHeader->setDefaultSectionSize(fontMetrics().height() + 4);

    QHeaderView* header = ListView1->horizontalHeader();
    header->setSectionsClickable(false);
    header->setHighlightSections(false);
    header->setStretchLastSection(false);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // A cell's text sits between two margins of the style, left of the grid line.
    const int textMargin = ListView1->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, ListView1) + 1;
    // The padding is a margin on both sides plus one pixel for the grid line: a style margin of 2
    // gives textMargin 3 and padding 7.
    columns_ = scriptColumns(ListView1->font(), 2 * textMargin + 1);
    // The header has one minimum for all its sections, so it gets the smallest of the columns'
    // minimums. The larger ones, such as 50 for the command column, are kept by
    // keepColumnWidthsInRange.
    header->setMinimumSectionSize(std::min_element(columns_.begin(), columns_.end(), [](const auto& a, const auto& b) {
                                      return a.minWidth < b.minWidth;
                                  })->minWidth);
    for (size_t column = 0; column < columns_.size(); ++column)
        header->resizeSection(int(column), columns_[column].width);
    connect(header, &QHeaderView::sectionResized, this,
            [this](int column, int, int newWidth) { keepColumnWidthsInRange(column, newWidth); });

    // Must come after setModel, which gives the view a new selection model; a connection made
    // earlier would listen to the old one.
    connect(ListView1->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &ScriptEditor::followSelection);
    // Presses and resizes of the list area arrive at the viewport, not at the view itself.
    ListView1->viewport()->installEventFilter(this);
    row->addWidget(ListView1, 1);
}

// Corrects a width after the header has applied it. A command column dragged to 130 is set back to
// 100; that resize calls this method again, and the second call finds the width allowed and stops.
void ScriptEditor::keepColumnWidthsInRange(int column, int newWidth)
{
    const ScriptColumn& limits = columns_[size_t(column)];
    // The comment column may be as wide as the list leaves it.
    const int widest = column == int(Cell::Comment) ? std::max(limits.maxWidth, commentFillWidth()) : limits.maxWidth;
    const int allowed = std::clamp(newWidth, limits.minWidth, widest);
    if (allowed != newWidth)
        ListView1->horizontalHeader()->resizeSection(column, allowed);
}

// Leaves the comment column's own width out of the sum, so the result doesn't depend on what it is
// now. It is negative when the other columns are wider than the viewport; both callers take the
// larger of it and a designed width.
int ScriptEditor::commentFillWidth() const
{
    const QHeaderView* header = ListView1->horizontalHeader();
    int others = 0;
    for (int column = 0; column < int(Cell::Comment); ++column)
        others += header->sectionSize(column);
    return ListView1->viewport()->width() - others;
}

// Runs at each resize of the viewport, so a width the user gave the comment column lasts until the
// next one. In a narrow list the column keeps its designed 100 pixels and the list scrolls
// sideways.
void ScriptEditor::fillCommentColumn()
{
    const int comment = int(Cell::Comment);
    const int width = std::max(columns_[size_t(comment)].width, commentFillWidth());
    ListView1->horizontalHeader()->resizeSection(comment, width);
}

// Watches the events without consuming them: the base class's answer is returned, so the view
// still handles the press or resize.
bool ScriptEditor::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ListView1->viewport() && event->type() == QEvent::Resize)
        fillCommentColumn();
    // A click below the last row takes the selection away; the rule then gives it to the last row.
    if (watched == ListView1->viewport() && event->type() == QEvent::MouseButtonPress) {
        const auto* press = static_cast<QMouseEvent*>(event);
        if (!ListView1->indexAt(press->position().toPoint()).isValid()) {
            clearSelection();
            // With no row selected beforehand, clearSelection changes nothing and the selection
            // rule doesn't run, so the last row is selected here.
            if (selectedRow() < 0 && table_.rowCount() > 0)
                selectRow(table_.rowCount() - 1);
        }
    }
    return QGroupBox::eventFilter(watched, event);
}

// ---- Selection -------------------------------------------------------------------------------------------

int ScriptEditor::selectedRow() const
{
    const QModelIndexList selected = ListView1->selectionModel()->selectedRows();
    return selected.isEmpty() ? -1 : selected.first().row();
}

// Moves the current index together with the selection, so the arrow keys go on from this row. The
// selection signal arrives during the call, so unless changeRows is holding followSelection off,
// the boxes already show the row when this returns.
void ScriptEditor::selectRow(int position)
{
    const QModelIndex index = table_.index(position, 0);
    ListView1->selectionModel()->setCurrentIndex(index,
                                                 QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollIntoView(position);
}

// Moves the bar by just the hidden part of the row, which works because the view scrolls per
// pixel. In a viewport 200 high, a row whose bottom is at 210 moves the bar by 210 - 200 + 1 = 11,
// and the bottom lands on 199, the last visible line.
void ScriptEditor::scrollIntoView(int position)
{
    const QRect place = ListView1->visualRect(table_.index(position, 0));
    QScrollBar* bar = ListView1->verticalScrollBar();
    const int height = ListView1->viewport()->height();
    if (place.top() < 0)
        bar->setValue(bar->value() + place.top());
    else if (place.bottom() >= height)
        bar->setValue(bar->value() + place.bottom() - height + 1);
}

void ScriptEditor::selectLastRow()
{
    if (table_.rowCount() > 0)
        selectRow(table_.rowCount() - 1);
    ListView1->setFocus();
}

// The current index stays where it was; deleteRow uses clear() instead, which drops that too.
void ScriptEditor::clearSelection()
{
    ListView1->selectionModel()->clearSelection();
}

void ScriptEditor::markRunningRow(int position)
{
    table_.markRunningRow(position);
    if (position >= 0)
        scrollIntoView(position);
}

// Compares the row whose steps ran last with the row selected now. shownRow_ is a persistent
// index, so it moves with its row: a row inserted above leaves both equal and no steps run. If the
// row was removed or the model reset, the index turns invalid while rowShown_ stays true, which
// tells that the lost steps are still due.
void ScriptEditor::followSelection()
{
    if (changingRows_)
        return;
    const int now = selectedRow();
    if (rowShown_ && shownRow_.isValid() && shownRow_.row() == now)
        return;
    // The row that lost the selection goes first, so the row that gained it decides the final state.
    if (rowShown_) {
        const int lost = shownRow_.isValid() ? shownRow_.row() : -1;
        // Cleared before the call because ListView1SelectItem may select the last row and so
        // re-enter this method. With three rows and row 0 deselected, the inner call finds
        // rowShown_ false, shows row 2 and sets it to true, and the outer call then stops.
        rowShown_ = false;
        shownRow_ = QPersistentModelIndex();
        ListView1SelectItem(lost, false);
        if (rowShown_)
            return; // the rule selected the last row, and its steps ran
    }
    const int gained = selectedRow();
    if (gained >= 0) {
        rowShown_ = true;
        shownRow_ = table_.index(gained, 0);
        ListView1SelectItem(gained, true);
    }
}

// Selection signals sent during the change are ignored, and one followSelection at the end
// compares the final state with the row shown before. Calls must not be nested, since the inner
// one would lower the flag while the outer change is still going on.
void ScriptEditor::changeRows(const std::function<void()>& change)
{
    // The view repaints once after the handler whatever the change, since Qt gathers repaints.
    changingRows_ = true;
    change();
    changingRows_ = false;
    followSelection();
}

// For a lost row the number isn't used, so followSelection can pass -1 for a row that no longer
// exists.
void ScriptEditor::ListView1SelectItem(int row, bool selected)
{
    if (selected) {
        if (row < 0 || row >= table_.rowCount())
            return;
        host_.setStepEnabled(host_.programmingMode() && !host_.runPressed());
        host_.setStopPressed(false);
        showSelected(row);
        return;
    }
    host_.setStepEnabled(false);
    host_.setStopPressed(true);
    emptyBoxes();
    ButDelete->setEnabled(false);
    ButEnter->setEnabled(false);
    showEditActionStates();
    // The selection rule: a table with rows gets its last row selected when nothing else is. If
    // the selection merely moved to another row, selectedRow is already valid and this does
    // nothing.
    if (selectedRow() < 0 && table_.rowCount() > 0)
        selectRow(table_.rowCount() - 1);
}

// showRow has to come first, because the STOP test reads the command back from Edit5.
void ScriptEditor::showSelected(int position)
{
    showRow(position);
    // A STOP row may be neither overwritten nor deleted; only the exact word counts.
    const bool changeable = Edit5->text() != kStopWord;
    Edit5->setEnabled(changeable);
    ButDelete->setEnabled(changeable);
    ButEnter->setEnabled(changeable);
    showEditActionStates();
}

void ScriptEditor::showRow(int position)
{
    // table_.row returns a decoded copy, and the const reference keeps that copy alive to the end
    // of the method.
    const ScriptRow& row = table_.row(position);
    Edit7->setText(table_.cell(position, Cell::Number));
    Edit5->setText(row.command);
    Edit1->setText(row.par1);
    Edit2->setText(row.par2);
    Edit3->setText(row.par3);
    Edit4->setText(row.par4);
    Edit6->setText(row.comment);
}

// Fills the boxes with a newly inserted row, which need not be the selected one: an insertion
// before selected position 2 shows number 3, while the selection has moved on to position 3. The
// buttons keep the state they have for the selected row.
void ScriptEditor::showEcho(int position, const ScriptRow& row)
{
    Edit7->setText(QString::number(position + 1));
    Edit5->setText(row.command);
    Edit1->setText(echoed(row.par1));
    Edit2->setText(echoed(row.par2));
    Edit3->setText(echoed(row.par3));
    Edit4->setText(echoed(row.par4));
    Edit6->setText(echoed(row.comment));
}

void ScriptEditor::emptyBoxes()
{
    for (QLineEdit* box : {Edit7, Edit5, Edit1, Edit2, Edit3, Edit4, Edit6})
        box->clear();
}

void ScriptEditor::setCommentBoxText(const QString& text)
{
    Edit6->setText(text);
}

// The message goes into the box alone; the row's comment cell in table_ is not written.
void ScriptEditor::showRowError(const RowError& error)
{
    setCommentBoxText(error.commentText());
    table_.markFailedRow(error.row);
    emit rowErrorShown(error.sentence());
}

void ScriptEditor::clearRowError()
{
    // Runs after every edit of the table, so without this test each one would emit an empty
    // sentence.
    if (table_.failedRow() < 0)
        return;
    table_.markFailedRow(-1);
    emit rowErrorShown(QString());
}

// ---- Editing ---------------------------------------------------------------------------------------------

void ScriptEditor::ButEnterClick()
{
    const int position = selectedRow();
    if (position < 0)
        return;
    // Copied before the cells are written, since the undo record needs the old row whole.
    const ScriptRow before = table_.row(position);
    // Exactly as typed; the number is the position and is never written.
    table_.setCell(position, Cell::Command, Edit5->text());
    table_.setCell(position, Cell::Par1, Edit1->text());
    table_.setCell(position, Cell::Par2, Edit2->text());
    table_.setCell(position, Cell::Par3, Edit3->text());
    table_.setCell(position, Cell::Par4, Edit4->text());
    table_.setCell(position, Cell::Comment, Edit6->text());
    pushChange({position, {before}, {table_.row(position)}, position}, position, true);
}

void ScriptEditor::ButDeleteClick()
{
    const int position = selectedRow();
    if (position >= 0)
        deleteRow(position);
}

// Expects a valid position and doesn't test for STOP itself; for the button, showSelected keeps
// ButDelete off on such a row. The record is made after changeRows, when selectedRow gives the
// selection the rule chose, or -1 if the table is now empty.
void ScriptEditor::deleteRow(int position)
{
    const ScriptRow deleted = table_.row(position);
    changeRows([&] {
        // Let go of the row first; the view would otherwise hand the selection to the row below it.
        ListView1->selectionModel()->clear();
        table_.removeRowAt(position);
        table_.renumberRows(position);
    });
    // The deleted row was the selected one: the selection rule has moved the selection to the last row.
    pushChange({position, {deleted}, {}, selectedRow()}, position, true);
}

void ScriptEditor::countRows()
{
    state_.rowCount = table_.rowCount();
}

void ScriptEditor::ButNewClick()
{
    changeRows([&] {
        table_.setRows(std::vector<ScriptRow>{stopRow()});
        state_.loadedSectionCount = 0;
    });
    // The recorded changes hold positions in the old script and would hit the wrong rows in the
    // new one.
    undoStack_.clear();
    // Needed when no row was selected before, as the selection rule runs only after a row has been
    // lost.
    selectRow(0);
}

void ScriptEditor::setRows(RowStore rows)
{
    // A model reset clears the selection without a selection signal, so it is the followSelection
    // at the end of changeRows that notices the lost row.
    changeRows([&] { table_.setRows(std::move(rows)); });
    undoStack_.clear();
}

// ---- Insertion -------------------------------------------------------------------------------------------

int ScriptEditor::insertionPoint() const
{
    const int selected = selectedRow();
    return selected >= 0 ? selected : table_.rowCount();
}

// With position 2 selected, the row goes in at 2 and the selection moves to 3; undo gets 2 as the
// selection to return to. The shown row moves along with the selection, so its steps don't run
// again.
void ScriptEditor::insertRow(const ScriptRow& row)
{
    const int before = selectedRow();
    const int position = insertionPoint();
    // The selection stays on the row it was on, which moves down by one.
    changeRows([&] { table_.insertRowAt(position, row); });
    table_.renumberRows(position + 1);
    if (before < 0)
        selectRow(position);
    pushChange({position, {}, {row}, selectedRow()}, before, true);
    // Comes last, since selectRow fills the boxes with the cells as stored, blanks included.
    showEcho(position, row);
}

// Like the single-row insertions after it, this just builds the row; insertRow does the placing,
// the undo record and the echo.
void ScriptEditor::insertSetDataRow()
{
    insertRow(setDataRow(state_));
}

void ScriptEditor::insertSendDataRow()
{
    insertRow(sendDataRow(state_));
}

void ScriptEditor::insertTriggerRow()
{
    insertRow(triggerRow(state_));
}

void ScriptEditor::insertSetCntrlRow()
{
    insertRow(setCntrlRow(state_));
}

void ScriptEditor::insertGetStatRow()
{
    insertRow(getStatRow());
}

void ScriptEditor::insertMonitorRow()
{
    insertRow(monitorRow(state_));
}

void ScriptEditor::ButDelayClick()
{
    insertRow(waitRow(state_));
}

void ScriptEditor::ButGotoClick()
{
    insertRow(gotoRow(state_));
}

void ScriptEditor::ButIfClick()
{
    insertRow(ifRow(state_));
}

// Both rows go into one record, so a single undo takes back DO and NEXT together. With position 2
// selected, DO lands on 2, NEXT on 3 and the old row on 4; the next insertion then goes in at 3
// and pushes NEXT to 4.
void ScriptEditor::ButDoClick()
{
    const int before = selectedRow();
    const int position = insertionPoint();
    const ScriptRow loop = doRow(state_);
    const ScriptRow next = nextRow();
    changeRows([&] {
        table_.insertRowAt(position, loop);
        table_.insertRowAt(position + 1, next);
    });
    // The loop body starts empty: with NEXT selected, the next rows go in between DO and NEXT.
    selectRow(position + 1);
    table_.renumberRows(position + 1);
    pushChange({position, {}, {loop, next}, position + 1}, before, true);
    showEcho(position + 1, next);
}
