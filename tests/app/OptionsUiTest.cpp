// The pieces the options share in the window: the grid's context menu and
// the status bar's third panel.
#include <gtest/gtest.h>

#include <QMenu>
#include <QTest>
#include <QTimer>

#include "AppTestSupport.h"
#include "app/Controls.h"
#include "app/OptionsMenu.h"
#include "display/SpotGrid.h"

namespace skimby {
namespace {

using OptionsUiTest = AppTest;

TEST_F(OptionsUiTest, TheOptionPanelIsDrawnOnlyWhileAnOptionHasSomethingToSay) {
    Start();
    TForm1& f = Form();
    const QImage plain = f.StatusBar1->grab().toImage();

    f.SetOptionStatus(TForm1::TOptionSlot::Radio, "Tuned to 14025,0");
    f.SetOptionStatus(TForm1::TOptionSlot::Filter, "Filter: 3 bands");
    EXPECT_EQ(f.OptionStatus(), "Filter: 3 bands  Tuned to 14025,0");
    const QImage shown = f.StatusBar1->grab().toImage();
    EXPECT_NE(shown, plain);
    // The two described panels are untouched.
    const QRect described = f.StatusBar1->PanelRect(0).united(f.StatusBar1->PanelRect(1));
    EXPECT_EQ(shown.copy(described), plain.copy(described));

    f.SetOptionStatus(TForm1::TOptionSlot::Filter, "");
    EXPECT_EQ(f.OptionStatus(), "Tuned to 14025,0");
    f.SetOptionStatus(TForm1::TOptionSlot::Radio, "");
    EXPECT_EQ(f.StatusBar1->grab().toImage(), plain);
}

TEST_F(OptionsUiTest, ARightClickOnTheGridOpensTheSectionsWithTheRowUnderThePointer) {
    Start();
    TForm1& f = Form();
    std::vector<int> rows;
    f.OptionsMenu->AddSection([&](QMenu& menu, int row) {
        rows.push_back(row);
        menu.addAction(QStringLiteral("First"));
    });
    f.OptionsMenu->AddSection([](QMenu& menu, int) { menu.addAction(QStringLiteral("Second")); });

    QStringList shown;
    QTimer::singleShot(0, [&] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            for (QAction* a : menu->actions()) shown << (a->isSeparator() ? "-" : a->text());
            menu->close();
        }
    });
    // The header row: not a spot row.
    const QPoint header = f.SpotGrid1->CellRect(0, 0).center();
    emit f.SpotGrid1->customContextMenuRequested(header);
    EXPECT_EQ(shown, QStringList({"First", "-", "Second"}));
    EXPECT_EQ(rows, std::vector<int>({-1}));
}

}  // namespace
}  // namespace skimby
