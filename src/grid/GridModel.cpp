/*
 * Keeps the grid as a vector of four-cell rows, with row 0 as the header. Each mutator changes the
 * storage first and then tells every registered observer, so an observer reading the model back
 * sees the new state. Cell attributes are made on first use by AttributesOf. Removing rows pulls
 * the current row back toward the new bottom row, never below 1.
 */
#include "grid/GridModel.h"

#include <algorithm>

namespace skimby {

// Two rows: row 0 gets the header texts and row 1 is the empty current row.
TGridModel::TGridModel() : Rows(2) {
    for (int c = 0; c < ColCount; ++c) Rows[0][c].Text = HeaderTexts[c];
}

void TGridModel::AddObserver(TGridObserver* observer) {
    // The linear search keeps each observer in the list at most once.
    if (std::find(Observers.begin(), Observers.end(), observer) == Observers.end())
        Observers.push_back(observer);
}

void TGridModel::RemoveObserver(TGridObserver* observer) {
    std::erase(Observers, observer);
}

// By index, so an observer that removes itself while told does not upset
// the loop (at worst the next one misses this change).
template <typename TCall>
void TGridModel::Notify(TCall call) {
    for (std::size_t i = 0; i < Observers.size(); ++i) call(*Observers[i]);
}

void TGridModel::SetRowCount(int n) {
    // The header row is never removed, so a count below 1 becomes 1.
    n = std::max(n, 1);
    const int old = RowCount();
    if (n == old) return;
    if (n > old) {
        Rows.resize(n);
        Notify([&](TGridObserver& o) { o.RowsAppended(old, n - old); });
        return;
    }
    // Captured before the clamp below, so observers can tell the old current row from the new one.
    const int previousCurrent = CurrentRowIndex;
    Rows.resize(n);
    // For example, cutting 6 rows with current row 5 down to 3 rows makes row 2 current.
    if (CurrentRowIndex >= n) CurrentRowIndex = std::max(1, n - 1);
    Notify([&](TGridObserver& o) { o.RowsRemoved(n, old - n, previousCurrent); });
}

const std::string& TGridModel::Cells(int col, int row) const {
    return Rows.at(row).at(col).Text;
}

void TGridModel::SetCells(int col, int row, const std::string& text) {
    Rows.at(row).at(col).Text = text;
    NotifyCell(col, row);
}

TCellAttributes& TGridModel::AttributesOf(int col, int row) {
    auto& attributes = Rows.at(row).at(col).Attributes;
    // A cell without attributes gets default ones here, and later calls reuse them.
    if (!attributes) attributes.emplace();
    return *attributes;
}

void TGridModel::SetCellFontColor(int col, int row, TColor color) {
    AttributesOf(col, row).FontColor = color;
    NotifyCell(col, row);
}

void TGridModel::SetCellFontStyleBold(int col, int row, bool bold) {
    AttributesOf(col, row).Bold = bold;
    NotifyCell(col, row);
}

void TGridModel::AddCellBalloon(int col, int row, const std::string& title, const std::string& text,
                                int icon) {
    TGridCell& cell = Rows.at(row).at(col);
    // An existing balloon wins, and the call neither replaces it nor notifies.
    if (cell.Balloon) return;
    AttributesOf(col, row);
    cell.Balloon = TCellBalloon{title, text, icon};
}

void TGridModel::SetCurrentRow(int row) {
    // With 5 rows, row 0 becomes 1 and row 9 becomes 4.
    row = std::clamp(row, 1, std::max(1, RowCount() - 1));
    if (row == CurrentRowIndex) return;
    CurrentRowIndex = row;
    Notify([&](TGridObserver& o) { o.CurrentRowChanged(row); });
}

void TGridModel::DeleteRows(int first, int count) {
    if (first > RowCount() || count <= 0 || first < 1) return;
    // Clips the range at the bottom: with 6 rows, first 4 and count 10 removes rows 4 and 5.
    count = std::min(count, RowCount() - first);
    if (count <= 0) return;
    // Erasing moves every later row up with its text, attributes and
    // balloon; the freed rows at the bottom simply cease to exist.
    Rows.erase(Rows.begin() + first, Rows.begin() + first + count);
    const int previousCurrent = CurrentRowIndex;
    if (CurrentRowIndex >= RowCount()) CurrentRowIndex = std::max(1, RowCount() - 1);
    Notify([&](TGridObserver& o) { o.RowsRemoved(first, count, previousCurrent); });
}

void TGridModel::SetColWidth(int col, int width) {
    ColWidths.at(col) = width;
    Notify([&](TGridObserver& o) { o.ColWidthChanged(col); });
}

void TGridModel::NotifyCell(int col, int row) {
    Notify([&](TGridObserver& o) { o.CellChanged(col, row); });
}

}  // namespace skimby
