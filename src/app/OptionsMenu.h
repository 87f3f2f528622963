// The spot grid's context menu, where the operator switches Skimby's own
// options. Each option brings its items as a section; the menu is made
// afresh at every right click, so it always shows the options as they
// stand, and the window's layout does not change. Without sections a right
// click shows nothing.
#pragma once

#include <QObject>
#include <functional>
#include <vector>

class QMenu;
class QPoint;

namespace skimby {

class TSpotGrid;

class TOptionsMenu : public QObject {
  public:
    // Adds its items to the menu; row is the spot row under the pointer, or
    // -1 for the header, the empty current row or no row at all.
    using TSection = std::function<void(QMenu& menu, int row)>;

    explicit TOptionsMenu(TSpotGrid& grid);

    // Sections appear in the order they are added, with a line between them.
    void AddSection(TSection section);

    // Fills menu with every section's items for a click on row.
    void Build(QMenu& menu, int row) const;

  private:
    void Popup(const QPoint& viewportPos);

    TSpotGrid& Grid;
    std::vector<TSection> Sections;
};

}  // namespace skimby
