// Menus and the further widgets: progress bars, tabbers, rectangles, closers.
#include "kestrum-gui/guiwidgets.h"

#include <gtest/gtest.h>

#include "guitest.h"
#include "kestrum-gui/guilayer.h"
#include "kestrum-gui/guimenu.h"
#include "support/testsupport.h"

namespace {

using namespace kestrum::gui;
using namespace guitest;
using testsupport::Near;

class GuiWidgetsTest : public GuiTest {};

// FillWidth is the image's 100 pixels times Value over Maximum, kept between 0 and 100: 100 * 50 /
// 200 = 25, 300 caps at 100, -5 gives 0, and a maximum of 0 or below gives 0.
TEST_F(GuiWidgetsTest, ProgressBarFillTable) {
    GuiHProgressBar bar;
    bar.Bar.DrawData(0, 0)->Image = MakeImage(100, 10);
    struct Case {
        int maximum, value;
        float fill;
    } cases[] = {
        {200, 50, 25}, {200, 300, 100}, {200, -5, 0}, {200, 0, 0}, {3, 1, 100.0f / 3},  // computed in floating point
        {0, 50, 0},  // no maximum: no bar instead of a division by zero
        {-10, 50, 0},
    };
    // One bar serves every case; only Maximum and Value change.
    for (const Case& c : cases) {
        bar.Maximum = c.maximum;
        bar.Value = c.value;
        EXPECT_FLOAT_EQ(bar.FillWidth(), c.fill) << c.maximum << " " << c.value;
    }
}

// A fill of 25 on a red image 100 wide, with the handle at the origin, makes column 24 red while
// column 26 stays black.
TEST_F(GuiWidgetsTest, ProgressBarDrawsTheLeftPartOfItsBar) {
    testsupport::App();
    auto target = testsupport::MakeTarget(128, 32);
    auto bar = std::make_shared<GuiHProgressBar>();
    bar->Handle = {0, 0};
    bar->Bar.DrawData(0, 0)->Image = MakeImage(100, 10, kRed);
    bar->Maximum = 200;
    bar->Value = 50;
    bar->Layer(layer.get());
    layer->Draw(*target.canvas);
    EXPECT_TRUE(Near(target.Pixel(24, 5), kRed));
    EXPECT_TRUE(Near(target.Pixel(26, 5), kBlack));
    // With no maximum nothing is drawn, even at the bar's left end.
    bar->Maximum = 0;
    target.canvas->Clear(kBlack);
    layer->Draw(*target.canvas);
    EXPECT_TRUE(Near(target.Pixel(2, 5), kBlack));
}

// The header is 8 high from the panel's top at y 10, so row 12 is red and row 20 black; the
// member's (20, 20) is offset by the panel's (10, 10) and shows at (30, 30).
TEST_F(GuiWidgetsTest, APanelDrawsItsHeaderThenItsMembers) {
    testsupport::App();
    auto target = testsupport::MakeTarget(64, 64);
    auto panel = std::make_shared<GuiPanel>();
    panel->Handle = {0, 0};
    panel->Width(40);
    panel->Height(40);
    panel->X(10);
    panel->Y(10);
    panel->Header.DrawData(0, 0)->Image = MakeImage(40, 8, kRed);
    panel->Layer(layer.get());
    auto member = GuiImage::New(panel, MakeImage(4, 4, {0, 1, 0, 1}));
    member->X(20);
    member->Y(20);
    layer->Draw(*target.canvas);
    EXPECT_TRUE(Near(target.Pixel(12, 12), kRed));
    EXPECT_TRUE(Near(target.Pixel(12, 20), kBlack)) << "the header keeps its own height";
    EXPECT_TRUE(Near(target.Pixel(30, 30), {0, 1, 0, 1})) << "members in the panel's content space";
}

// A 10 by 10 rectangle at (5, 5) with its handle at the origin spans 5 to 14; with the default
// border only the edges are drawn, and a BorderWidth of 0 fills it.
TEST_F(GuiWidgetsTest, RectangleOutlineAndFill) {
    testsupport::App();
    auto target = testsupport::MakeTarget(32, 32);
    auto rect = GuiRectangle::New(layer.get(), 10, 10);
    rect->Handle = {0, 0};
    rect->X(5);
    rect->Y(5);
    rect->Color = kRed;
    layer->Draw(*target.canvas);
    EXPECT_TRUE(Near(target.Pixel(5, 5), kRed));
    EXPECT_TRUE(Near(target.Pixel(14, 14), kRed));
    EXPECT_TRUE(Near(target.Pixel(5, 10), kRed)) << "left bar";
    EXPECT_TRUE(Near(target.Pixel(10, 10), kBlack)) << "hollow";
    rect->BorderWidth = 0;
    // The canvas is not cleared first; the centre was black, so red there now shows the fill.
    layer->Draw(*target.canvas);
    EXPECT_TRUE(Near(target.Pixel(10, 10), kRed));
}

// Three 40 by 20 tabs sit at x 100, 150 and 200, so a click at 150 releases tab 1; the tabber then
// enables only that document, gives the chosen tab frame 0 and the others frame 1, and puts the
// tab last with its document just before it.
TEST_F(GuiWidgetsTest, TabberShowsTheReleasedTabsDocument) {
    auto widget = std::make_shared<GuiTabber>();
    widget->Layer(layer.get());
    for (int i = 0; i < 3; ++i) {
        auto document = GuiGroup::New(widget);
        auto tab = std::make_shared<GuiTabber::Tab>();
        tab->Name = "tab" + std::to_string(i);
        tab->Images.Width(40);
        tab->Images.Height(20);
        tab->X(100.0f + 50 * i);
        tab->Y(100);
        tab->Group(widget);
        widget->Documents.push_back(document);
        widget->Tabs.push_back(tab);
    }
    widget->SetDocument(0);
    Frame(150, 100);
    Frame(150, 100, true);
    Frame(150, 100, false);  // tab 1 released; the tabber reacts in its update
    EXPECT_EQ(widget->Document(), 1);
    EXPECT_FALSE(widget->Documents[0]->Enabled());
    EXPECT_FALSE(widget->Documents[2]->Enabled());
    EXPECT_EQ(widget->Tabs[1]->Frame, 0);
    EXPECT_EQ(widget->Tabs[0]->Frame, 1);
    EXPECT_EQ(widget->Members.Data().back(), widget->Tabs[1]) << "tab on top";
    EXPECT_EQ(widget->Members[widget->Members.Length() - 2], widget->Documents[1]) << "document on top";
    widget->SetDocument(2);
    EXPECT_EQ(widget->Document(), 2);
    EXPECT_EQ(widget->GetDocumentNames(), (std::vector<std::string>{"tab0", "tab1", "tab2"}));
    // Out of range indexes give null and an empty name.
    EXPECT_EQ(widget->GetDocument(5), nullptr);
    EXPECT_EQ(widget->GetDocumentName(-1), "");
}

// Once the local pointers are reset, only the layer and the group tree hold the dialog and closer;
// a click on the closer removes the dialog, and one more frame lets it be freed.
TEST_F(GuiWidgetsTest, ADialogClosedByItsOwnCloserIsFreed) {
    auto dialog = GuiGroup::New(layer.get());
    dialog->Handle = {0, 0};
    auto closer = std::make_shared<GuiGroup::Closer>();
    closer->Images.Width(20);
    closer->Images.Height(20);
    closer->X(50);
    closer->Y(50);
    closer->Group(dialog);
    closer->Target = dialog;
    std::weak_ptr<GuiGroup> watch = dialog;
    dialog.reset();
    closer.reset();
    Frame(50, 50, true);
    Frame(50, 50, false);
    EXPECT_EQ(layer->Objects.Length(), 0);
    Frame(50, 50);
    EXPECT_TRUE(watch.expired());
}

// Without a Target a click does nothing and both objects stay; with one, the click detaches the
// dialog from the layer.
TEST_F(GuiWidgetsTest, CloserRemovesItsTarget) {
    auto dialog = GuiGroup::New(layer.get());
    auto closer = std::make_shared<GuiGroup::Closer>();
    closer->Images.Width(20);
    closer->Images.Height(20);
    closer->X(50);
    closer->Y(50);
    closer->Layer(layer.get());
    Frame(50, 50, true);
    Frame(50, 50, false);  // no target: nothing happens
    EXPECT_EQ(layer->Objects.Length(), 2);
    closer->Target = dialog;
    Frame(50, 50, true);
    Frame(50, 50, false);
    EXPECT_EQ(layer->Objects.Length(), 1);
    EXPECT_EQ(dialog->Layer(), nullptr);
}

// A menu bar outside a layer reports 0 by 0 even after Height(30); in a layer its width follows
// the layer's viewport width, 1136 and then 500, while its height stays as set.
TEST_F(GuiWidgetsTest, AMenuBarSpansItsLayersViewport) {
    GuiMenuBar loose;
    loose.Height(30);
    EXPECT_EQ(loose.Width(), 0);
    EXPECT_EQ(loose.Height(), 0);
    auto bar = std::make_shared<GuiMenuBar>();
    bar->Width(100);  // the left inset of its picture
    bar->Height(30);
    bar->Layer(layer.get());
    EXPECT_EQ(bar->Width(), 1136);
    EXPECT_EQ(bar->Height(), 30);
    layer->Viewport({0, 0, 500, 300});
    EXPECT_EQ(bar->Width(), 500);
    auto tab = std::make_shared<GuiMenuTab>();
    tab->Name = "file";
    tab->Group(bar);
    EXPECT_EQ(bar->GetTab("file"), tab);
    EXPECT_EQ(bar->GetTab("edit"), nullptr);
}

// Showing b closes a, so one menu is open at a time, and OpenMenu points at it; showing b again
// just moves it.
TEST_F(GuiWidgetsTest, MenusOpenAndCloseThroughTheGlobals) {
    auto a = std::make_shared<GuiMenu>();
    auto b = std::make_shared<GuiMenu>();
    a->Layer(layer.get());
    b->Layer(layer.get());
    a->Name = "a";
    a->Show(10, 10);
    b->Show(50, 60);
    EXPECT_FALSE(a->Enabled());
    EXPECT_TRUE(b->Enabled());
    EXPECT_EQ(b->X(), 50);
    EXPECT_EQ(OpenMenu.lock(), b);
    b->Show(70, 60);
    EXPECT_TRUE(b->Enabled());
    EXPECT_EQ(b->X(), 70);
    EXPECT_EQ(layer->GetObject("a"), a) << "a closed menu stays in its layer";

    auto plain = std::make_shared<GuiButton>();
    plain->Name = "open";
    plain->Group(b);
    auto item = std::make_shared<GuiMenuItem>();
    item->Name = "open";
    item->Group(b);
    EXPECT_EQ(b->GetItem("open"), item) << "a plain button of that name is skipped";
    EXPECT_EQ(b->GetItem("close"), nullptr);

    item->OnReleased();  // no submenu: closes the open menu, which stays named
    EXPECT_FALSE(b->Enabled());
    EXPECT_EQ(OpenMenu.lock(), b);

    auto bar = std::make_shared<GuiMenuBar>();
    bar->Layer(layer.get());
    auto tab = std::make_shared<GuiMenuTab>();
    tab->Menu = a;
    tab->Group(bar);
    // Rolling over a tab switches menus only while one is open; here OpenMenu's menu is closed, so
    // a stays closed until the tab is released.
    tab->OnRollOver();
    EXPECT_FALSE(a->Enabled()) << "no switching while the open menu is closed";
    tab->OnReleased();
    EXPECT_TRUE(a->Enabled());
    EXPECT_EQ(OpenMenu.lock(), a);
    tab->OnReleased();
    EXPECT_TRUE(a->Enabled()) << "a click always leaves its own menu open";

    // With the pointer over nothing, the context-menu update closes the open menu.
    Frame(900, 600);  // over nothing
    GuiLayerTestAccess::UpdateContextMenu_(*layer);
    EXPECT_FALSE(a->Enabled());
}

}  // namespace
