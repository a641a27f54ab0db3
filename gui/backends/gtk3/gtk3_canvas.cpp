// A GtkContainer subclass, registered with g_type_register_static_simple
// (no G_DEFINE_TYPE), so its instance and class structs stay plain C++.
#include "gui/backends/gtk3/gtk3_canvas.h"

#include <algorithm>
#include <new>
#include <vector>

namespace gui::gtk3 {

namespace {

struct Child {
  GtkWidget* widget;
  GdkRectangle rect;
  int rank;
};

struct State {
  std::vector<Child> children;  // in the order added
  int width = 0;
  int height = 0;
};

struct Canvas {
  GtkContainer parent;
  State* state;
};

struct CanvasClass {
  GtkContainerClass parent_class;
};

GtkContainerClass* g_parent_class = nullptr;

GType CanvasType();

State& StateOf(gpointer instance) {
  return *G_TYPE_CHECK_INSTANCE_CAST(instance, CanvasType(), Canvas)->state;
}

Child* Find(State& state, GtkWidget* widget) {
  const auto it = std::ranges::find(state.children, widget, &Child::widget);
  return it == state.children.end() ? nullptr : &*it;
}

// Children from the bottom of the stack to the top.
std::vector<GtkWidget*> BottomToTop(const State& state) {
  std::vector<const Child*> order;
  order.reserve(state.children.size());
  for (const Child& child : state.children) {
    order.push_back(&child);
  }
  std::ranges::stable_sort(order, {}, &Child::rank);
  std::vector<GtkWidget*> widgets;
  widgets.reserve(order.size());
  for (const Child* child : order) {
    widgets.push_back(child->widget);
  }
  return widgets;
}

// Input goes to the topmost native window under the pointer, and a button's
// event window is raised whenever it is mapped; so after every map the input
// windows are raised again in stacking order, the top one last.
void Restack(State& state) {
  for (GtkWidget* widget : BottomToTop(state)) {
    if (!gtk_widget_get_mapped(widget)) {
      continue;
    }
    if (GTK_IS_BUTTON(widget)) {
      if (GdkWindow* input = gtk_button_get_event_window(GTK_BUTTON(widget))) {
        gdk_window_raise(input);
      }
    } else if (gtk_widget_get_has_window(widget)) {
      gdk_window_raise(gtk_widget_get_window(widget));
    }
  }
}

void InstanceInit(GTypeInstance* instance, gpointer /*klass*/) {
  auto* canvas = G_TYPE_CHECK_INSTANCE_CAST(instance, CanvasType(), Canvas);
  canvas->state = new State();
  gtk_widget_set_has_window(GTK_WIDGET(canvas), FALSE);
}

void Finalize(GObject* object) {
  auto* canvas = G_TYPE_CHECK_INSTANCE_CAST(object, CanvasType(), Canvas);
  delete canvas->state;
  canvas->state = nullptr;
  G_OBJECT_CLASS(g_parent_class)->finalize(object);
}

void PreferredWidth(GtkWidget* widget, gint* minimum, gint* natural) {
  *minimum = *natural = StateOf(widget).width;
}

void PreferredHeight(GtkWidget* widget, gint* minimum, gint* natural) {
  *minimum = *natural = StateOf(widget).height;
}

// Every child gets exactly its rectangle; what a theme would ask for is
// measured (GTK wants that before allocating) and then ignored.
void SizeAllocate(GtkWidget* widget, GtkAllocation* allocation) {
  gtk_widget_set_allocation(widget, allocation);
  for (const Child& child : StateOf(widget).children) {
    if (!gtk_widget_get_visible(child.widget)) {
      continue;
    }
    gtk_widget_get_preferred_size(child.widget, nullptr, nullptr);
    GtkAllocation place{allocation->x + child.rect.x, allocation->y + child.rect.y, child.rect.width,
                        child.rect.height};
    gtk_widget_size_allocate(child.widget, &place);
  }
}

gboolean Draw(GtkWidget* widget, cairo_t* cr) {
  for (GtkWidget* child : BottomToTop(StateOf(widget))) {
    gtk_container_propagate_draw(GTK_CONTAINER(widget), child, cr);
  }
  return FALSE;
}

void Map(GtkWidget* widget) {
  GTK_WIDGET_CLASS(g_parent_class)->map(widget);
  Restack(StateOf(widget));
}

// Tab never gets here: the window hands it to the layer. What is left is
// GTK's own navigation (arrow keys, the window's first focus), which would
// pick a control by its place; the focus stays where the layer put it.
gboolean Focus(GtkWidget* widget, GtkDirectionType direction) {
  if (gtk_container_get_focus_child(GTK_CONTAINER(widget)) != nullptr) {
    return TRUE;
  }
  return GTK_WIDGET_CLASS(g_parent_class)->focus(widget, direction);
}

void Add(GtkContainer* container, GtkWidget* child) { CanvasPut(GTK_WIDGET(container), child, 0); }

void Remove(GtkContainer* container, GtkWidget* child) {
  State& state = StateOf(container);
  const auto it = std::ranges::find(state.children, child, &Child::widget);
  if (it == state.children.end()) {
    return;
  }
  const bool was_visible = gtk_widget_get_visible(child);
  state.children.erase(it);
  gtk_widget_unparent(child);
  if (was_visible) {
    gtk_widget_queue_resize(GTK_WIDGET(container));
  }
}

void Forall(GtkContainer* container, gboolean /*include_internals*/, GtkCallback callback, gpointer data) {
  // The callback may remove the child it is given (destroy does).
  std::vector<GtkWidget*> widgets;
  for (const Child& child : StateOf(container).children) {
    widgets.push_back(child.widget);
  }
  for (GtkWidget* widget : widgets) {
    callback(widget, data);
  }
}

GType ChildType(GtkContainer* /*container*/) { return GTK_TYPE_WIDGET; }

void ClassInit(gpointer klass, gpointer /*data*/) {
  g_parent_class = GTK_CONTAINER_CLASS(g_type_class_peek_parent(klass));
  G_OBJECT_CLASS(klass)->finalize = Finalize;
  GtkWidgetClass* widget_class = GTK_WIDGET_CLASS(klass);
  widget_class->get_preferred_width = PreferredWidth;
  widget_class->get_preferred_height = PreferredHeight;
  widget_class->size_allocate = SizeAllocate;
  widget_class->draw = Draw;
  widget_class->map = Map;
  widget_class->focus = Focus;
  gtk_widget_class_set_accessible_role(widget_class, ATK_ROLE_PANEL);
  GtkContainerClass* container_class = GTK_CONTAINER_CLASS(klass);
  container_class->add = Add;
  container_class->remove = Remove;
  container_class->forall = Forall;
  container_class->child_type = ChildType;
}

GType CanvasType() {
  static const GType type =
      g_type_register_static_simple(GTK_TYPE_CONTAINER, "GuiCanvas", sizeof(CanvasClass), ClassInit,
                                    sizeof(Canvas), InstanceInit, GTypeFlags{});
  return type;
}

}  // namespace

GtkWidget* CanvasNew() { return GTK_WIDGET(g_object_new(CanvasType(), nullptr)); }

void CanvasPut(GtkWidget* canvas, GtkWidget* child, int rank) {
  State& state = StateOf(canvas);
  state.children.push_back({child, {0, 0, 0, 0}, rank});
  gtk_widget_set_parent(child, canvas);
  if (gtk_widget_get_mapped(canvas)) {
    Restack(state);
  }
}

void CanvasMove(GtkWidget* canvas, GtkWidget* child, const GdkRectangle& rect) {
  Child* entry = Find(StateOf(canvas), child);
  if (entry == nullptr) {
    return;
  }
  entry->rect = rect;
  // Our own size does not depend on the children: a new layout pass is
  // enough, no new size request up to the window.
  gtk_widget_queue_allocate(canvas);
}

void CanvasSetSize(GtkWidget* canvas, int width, int height) {
  State& state = StateOf(canvas);
  if (state.width != width || state.height != height) {
    state.width = width;
    state.height = height;
    gtk_widget_queue_resize(canvas);
  }
}

}  // namespace gui::gtk3
