/*
 * Menus, bar tabs and items share two weak slots, OpenMenu and OpenSubMenu, naming the menu and
 * submenu currently shown; a destroyed menu simply reads as closed. Showing or opening one
 * disables what the slots held first. A tab opens its menu on release and swaps to it on roll-over
 * while an enabled menu of the same group is open; an item closes the menu unless it owns a
 * submenu, which it opens instead. The layer closes both while no widget is current.
 */
#include "kestrum-gui/guimenu.h"

#include "kestrum-framework/gfx.h"
#include "kestrum-gui/gui.h"
#include "kestrum-gui/guilayer.h"

namespace kestrum::gui {

namespace {

// Disables an open menu, if there is one and it is enabled.
void Close(const std::shared_ptr<GuiMenu>& menu) {
    // Only disables; the slot keeps naming the menu until something overwrites or resets it.
    if (menu && menu->Enabled()) menu->Enabled(false);
}

// The first member of type T named name; null when none.
template <typename T>
std::shared_ptr<T> MemberNamed(const platform::Stack<std::shared_ptr<GuiObject>>& members, const std::string& name) {
    for (const auto& member : members) {
        // Members of other types fail the cast and are skipped.
        auto found = std::dynamic_pointer_cast<T>(member);
        if (found && found->Name == name) return found;
    }
    return nullptr;
}

}  // namespace

void GuiMenu::Show(float x, float y) {
    // A menu shown again while already open is not disabled first.
    if (auto open = OpenMenu.lock(); open && open.get() != this) Close(open);
    if (auto sub = OpenSubMenu.lock(); sub && sub.get() != this) Close(sub);
    OpenMenu = std::static_pointer_cast<GuiMenu>(Self());
    X(x);
    Y(y);
    Enabled(true);
}

std::shared_ptr<GuiMenuItem> GuiMenu::GetItem(const std::string& name) const {
    return MemberNamed<GuiMenuItem>(Members, name);
}

void GuiLayer::UpdateContextMenu_() {
    if (Current) return;
    Close(OpenMenu.lock());
    Close(OpenSubMenu.lock());
}

float GuiMenuBar::Width() const {
    GuiLayer* layer = Layer();
    // Spans the layer's viewport; without a layer the bar has no size.
    return layer ? static_cast<float>(layer->Viewport().Width()) : 0;
}

float GuiMenuBar::Height() const { return Layer() ? Height_ : 0; }

void GuiMenuBar::DrawSurface_(platform::Canvas& canvas) {
    GuiLayer* layer = Layer();
    if (Frame < 0 || !layer) return;
    const int state = RenderState();
    std::shared_ptr<platform::Image> image = Surface.DrawData(0, 0)->Image;
    // A state without its own image falls back to state 0's image.
    if (auto own = Surface.DrawData(state, 0)->Image) image = own;
    if (!image) return;
    canvas.PushMatrix();
    ApplyDrawData_(canvas, *Surface.DrawData(state, Frame));
    // The stretched surface starts at Width_ and runs to the window's right edge.
    framework::Draw9Patch(canvas, image, Surface.Borders, Width_, 0, static_cast<float>(layer->WindowWidth()) - Width_,
                          Height(), 0, ScaleX, ScaleY, 0, 0);
    canvas.PopMatrix();
}

std::shared_ptr<GuiMenuTab> GuiMenuBar::GetTab(const std::string& name) const {
    return MemberNamed<GuiMenuTab>(Members, name);
}

void GuiMenuTab::OnRollOver() {
    auto open = OpenMenu.lock();
    // Roll-over only switches when a different menu is already open, so hovering alone never opens
    // one.
    if (!open || !open->Enabled() || !Menu || open == Menu) return;
    if (open->Group() != Group()) return;
    open->Enabled(false);
    OpenMenu.reset();
    if (auto sub = OpenSubMenu.lock()) {
        sub->Enabled(false);
        OpenSubMenu.reset();
    }
    OpenMenu = Menu;
    Menu->Enabled(true);
}

void GuiMenuTab::OnReleased() {
    if (auto open = OpenMenu.lock()) {
        open->Enabled(false);
        OpenMenu.reset();
    }
    if (auto sub = OpenSubMenu.lock()) {
        sub->Enabled(false);
        OpenSubMenu.reset();
    }
    // Everything open was just disabled, this tab's own menu included, so every release leaves
    // Menu enabled.
    if (Menu && !Menu->Enabled()) {
        OpenMenu = Menu;
        Menu->Enabled(true);
    }
}

void GuiMenuItem::OnReleased() {
    // An item with a submenu leaves its parent menu open.
    if (auto open = OpenMenu.lock(); open && !SubMenu) Close(open);
    if (auto sub = OpenSubMenu.lock()) Close(sub);
    if (SubMenu && !SubMenu->Enabled()) {
        OpenSubMenu = SubMenu;
        SubMenu->Enabled(true);
    }
}

}  // namespace kestrum::gui
