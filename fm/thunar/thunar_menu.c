/* The menu items of Thunar, the Xfce file manager, for Marbleck Sumwick, a menu provider
 * of libthunarx-3. */
#include "menu_items.h"

#include <thunarx/thunarx.h>

/* Connects Thunar to the shared menu code through a GObject type registered with Thunar's plugin.
   Initialization has to precede the listing of types, which hands out the id stored then. For a
   selection, file_menu_items collects locations and types, and the shared code answers with items
   built by new_menu_item. */
#define MKSUMW_TYPE_THUNAR_MENU (mksumw_thunar_menu_get_type())
G_DECLARE_FINAL_TYPE(MksumwThunarMenu, mksumw_thunar_menu, MKSUMW, THUNAR_MENU, GObject)

struct _MksumwThunarMenu {
    GObject parent_instance;
};

static void menu_provider_init(ThunarxMenuProviderIface* interface);

THUNARX_DEFINE_TYPE_WITH_CODE(MksumwThunarMenu, mksumw_thunar_menu, G_TYPE_OBJECT,
                              THUNARX_IMPLEMENT_INTERFACE(THUNARX_TYPE_MENU_PROVIDER,
                                                          menu_provider_init))

static void mksumw_thunar_menu_class_init(MksumwThunarMenuClass* class_) {
    (void)class_;
}

static void mksumw_thunar_menu_init(MksumwThunarMenu* menu) {
    (void)menu;
}

static GObject* new_menu_item(const char* name, const char* label, const char* tip,
                              const char* icon) {
    return G_OBJECT(thunarx_menu_item_new(name, label, tip, icon));
}

/* The type as Thunar has it already: asked of its file info, not of the file system. */
static GFileType file_type(ThunarxFileInfo* file) {
    GFileInfo* info = thunarx_file_info_get_file_info(file);
    /* Without file info the type is unknown, which fits no menu entry, so a single such file
       leaves the selection without items. The type is read before the reference to info is
       dropped. */
    const GFileType type = info != NULL ? g_file_info_get_file_type(info) : G_FILE_TYPE_UNKNOWN;
    if (info != NULL)
        g_object_unref(info);
    return type;
}

static GList* file_menu_items(ThunarxMenuProvider* provider, GtkWidget* window, GList* files) {
    (void)provider;
    (void)window;
    MksumwSelection* selection = mksumw_selection_new();
    for (GList* file = files; file != NULL; file = file->next) {
        GFile* location = thunarx_file_info_get_location(file->data);
        mksumw_selection_add(selection, location, file_type(file->data));
        g_object_unref(location);
    }
    GList* items = mksumw_menu_items(selection, new_menu_item);
    /* Drops only this function's reference; the items hold theirs, because the command is put
       together from the selection when an item is activated. */
    mksumw_selection_unref(selection);
    return items;
}

static void menu_provider_init(ThunarxMenuProviderIface* interface) {
    interface->get_file_menu_items = file_menu_items;
}

/* Static, because the list function gives out a pointer to this array that is used after it
   returns. */
static GType types[1];

G_MODULE_EXPORT void thunar_extension_initialize(ThunarxProviderPlugin* plugin) {
    /* The type id exists only from this call on, so the array is filled after it. */
    mksumw_thunar_menu_register_type(plugin);
    types[0] = MKSUMW_TYPE_THUNAR_MENU;
}

G_MODULE_EXPORT void thunar_extension_shutdown(void) {}

G_MODULE_EXPORT void thunar_extension_list_types(const GType** list, gint* count) {
    *list = types;
    *count = G_N_ELEMENTS(types);
}
