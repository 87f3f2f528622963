/*
 * Builds a fresh menu from the registered sections at each right click on the grid and opens it at
 * the pointer; the menu is made in Popup and lives only while it is open.
 */
#include "app/OptionsMenu.h"

#include <QMenu>

#include "display/SpotGrid.h"

namespace skimby {

// The grid is the QObject parent, so this object is deleted with the grid. Custom policy makes a
// right click emit the request signal instead of a plain context-menu event.
TOptionsMenu::TOptionsMenu(TSpotGrid& grid) : QObject(&grid), Grid(grid) {
    Grid.setContextMenuPolicy(Qt::CustomContextMenu);
    connect(&Grid, &QWidget::customContextMenuRequested, this, &TOptionsMenu::Popup);
}

void TOptionsMenu::AddSection(TSection section) {
    Sections.push_back(std::move(section));
}

void TOptionsMenu::Build(QMenu& menu, int row) const {
    for (const TSection& section : Sections) {
        // A line goes in only after earlier sections have added items, so the menu never starts
        // with one.
        if (!menu.isEmpty()) menu.addSeparator();
        section(menu, row);
    }
}

void TOptionsMenu::Popup(const QPoint& viewportPos) {
    const auto cell = Grid.CellAt(viewportPos);
    // Only rows that hold a spot: not the header, not the empty last row.
    const int row =
        cell && cell->Row > 0 && cell->Row < Grid.Model().RowCount() - 1 ? cell->Row : -1;
    QMenu menu(&Grid);
    Build(menu, row);
    if (!menu.isEmpty()) menu.exec(Grid.viewport()->mapToGlobal(viewportPos));
}

}  // namespace skimby
